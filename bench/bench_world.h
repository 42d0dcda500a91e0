#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "bench_device.h"
#include "bench_images.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "service_emulator.h"
#include "zip_writer.h"

namespace kiro::bench {

// A package of one entry of the given size: the largest entry is the whole package.
inline std::string OneEntryPackage(std::size_t bytes)
{
    constexpr std::uint32_t IMAGE_ADDRESS = 0x1000000;
    emu::ZipWriter writer;
    writer.Add("image.bin", CourseLikeImage(IMAGE_ADDRESS, bytes, 1));
    return writer.Finish().value_or(std::string());
}

// What the programs under measurement talk to: the emulated service on loopback and one
// emulated device without latency in a folder of its own, and the environment that points
// the programs at them.
class CBenchWorld {
public:
    CBenchWorld()
        : m_serving(m_service.Start(0)),
          m_server(m_device, Devices() / "a.sock"),
          m_vars{{"KIRO_UPDATE_URL", m_service.BaseUrl()},
                 {"KIRO_EMULATOR_DIR", Devices().string()},
                 {"XDG_CACHE_HOME", Cache().string()},
                 {"no_proxy", "127.0.0.1,localhost"},
                 {"NO_PROXY", "127.0.0.1,localhost"}}
    {
    }
    ~CBenchWorld() { m_service.Stop(); }

    bool Ready() const { return m_serving && m_server.IsListening(); }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    emu::ServiceEmulator& Service() { return m_service; }
    emu::EmulatedDevice& Device() { return m_device; }
    const std::map<std::string, std::string>& Vars() const { return m_vars; }

private:
    std::filesystem::path Devices() const
    {
        std::filesystem::create_directories(m_folder.Path() / "devices");
        return m_folder.Path() / "devices";
    }
    std::filesystem::path Cache() const
    {
        std::filesystem::create_directories(m_folder.Path() / "cache");
        return m_folder.Path() / "cache";
    }

    BenchFolder m_folder;
    emu::ServiceEmulator m_service;
    bool m_serving;
    emu::EmulatedDevice m_device;
    emu::DeviceSocketServer m_server;
    std::map<std::string, std::string> m_vars;
};

}  // namespace kiro::bench
