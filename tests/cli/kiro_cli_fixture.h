/*
 * Supplies the KiroCli fixture and the helpers that the command-line tests share. SetUp starts the
 * service and attaches one device; Kiro() points a child process at both through environment
 * variables and returns its exit code and output. Tests then compare that result with the
 * service's request log and the devices' counters, which belong to the one test.
 */
#pragma once

// Runs the kiro program itself against emulated devices on their real sockets and the
// emulated service over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "device_socket_server.h"
#include "emulated_device.h"
#include "service_emulator.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kiro::cli_test {

namespace fs = std::filesystem;
using test::ChildOptions;
using test::ChildResult;
using Args = std::vector<std::string>;

inline emu::ServiceOptions SmallPackages()
{
    emu::ServiceOptions options;
    // 262144 bytes.
    options.packageBytes = 256u << 10;
    return options;
}

// Sends the head of a reply and one chunk, then nothing for ten minutes.
inline emu::ServiceOptions StallingService()
{
    emu::ServiceOptions stalling = SmallPackages();
    stalling.slowPieceBytes = 7 + 1024 + 100;
    // Longer than the time limits of the tests that use it, so such a run ends by a signal and not
    // by a finished download.
    stalling.slowPause = std::chrono::minutes(10);
    return stalling;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Keeps the order of the log. The part may match anywhere in a line, so "md=1" also finds a
// request with md=14.
inline std::vector<std::string> RequestsWith(const std::vector<std::string>& log,
                                             const std::string& part)
{
    std::vector<std::string> found;
    for (const auto& line : log) {
        if (Contains(line, part)) {
            found.push_back(line);
        }
    }
    return found;
}

inline int CountRequests(const std::vector<std::string>& log, const std::string& part)
{
    return static_cast<int>(RequestsWith(log, part).size());
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pads with zeros: 12, 3 and 456 give "0012-003-0456". The widths are minimums, so a number with
// more digits makes the text longer.
inline std::string GcidText(unsigned n, unsigned s, unsigned g)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%03u-%04u", n, s, g);
    return text;
}

class KiroCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start(0));
        // The folder must exist before Attach() puts a socket into it.
        fs::create_directory(DevicesDir());
        Attach(emu::DeviceProfile{});
    }

    fs::path DevicesDir() const { return m_dir.Path() / "devices"; }

    // Each device attached at the same time needs its own name, which becomes its socket file. The
    // server refers to the device, which sits behind a unique_ptr so that its address holds when
    // the vector grows. The returned reference is good until DetachAll().
    emu::EmulatedDevice& Attach(const emu::DeviceProfile& profile, const std::string& name = "a")
    {
        m_devices.push_back(std::make_unique<emu::EmulatedDevice>(profile));
        m_servers.push_back(std::make_unique<emu::DeviceSocketServer>(
            *m_devices.back(), DevicesDir() / (name + ".sock")));
        EXPECT_TRUE(m_servers.back()->IsListening()) << m_servers.back()->Error();
        return *m_devices.back();
    }

    void DetachAll()
    {
        // Servers go first, since they refer to the devices.
        m_servers.clear();
        m_devices.clear();
    }

    // The device attached first. Not to be called after DetachAll(), when front() has nothing to
    // return.
    emu::EmulatedDevice& Device() { return *m_devices.front(); }

    // KIRO_UPDATE_URL names the fixture's service and the locale is C (English) unless
    // options.env names others.
    ChildResult Kiro(const Args& args, ChildOptions options = {})
    {
        Args argv = {KIRO_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        // try_emplace keeps a value that the test has set, while the emulator folder below is
        // overwritten in every run.
        options.env.try_emplace("KIRO_UPDATE_URL", m_service.BaseUrl());
        options.env.try_emplace("LC_ALL", "C");
        options.env["KIRO_EMULATOR_DIR"] = DevicesDir().string();
        return test::RunChild(argv, options);
    }

    static nlohmann::json Json(const ChildResult& result)
    {
        return nlohmann::json::parse(result.out);
    }

    std::string CourseDate() { return Json(Kiro({"--json", "info"}))["course_data_date"]; }

    // The order matters: members are destroyed in reverse, so servers go before their devices, and
    // the folder with the sockets goes last.
    test::TempDir m_dir;
    emu::ServiceEmulator m_service{SmallPackages()};
    std::vector<std::unique_ptr<emu::EmulatedDevice>> m_devices;
    std::vector<std::unique_ptr<emu::DeviceSocketServer>> m_servers;
};

}  // namespace kiro::cli_test
