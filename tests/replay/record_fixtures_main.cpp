// Makes the recordings of tests/recordings anew: runs the real kiro with --record for each
// main job against the emulated device and service, each job on a fresh device.
// Usage: kiro_record_fixtures FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "device_memory_map.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "reply_frames.h"
#include "service_emulator.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "zip_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace kiro;

struct Job {
    const char* name;
    std::vector<std::string> words;
    // Set up on the fresh device before the run.
    std::function<void(emu::EmulatedDevice&)> prepareDevice;
    // What the service answers besides its own data, for this job alone.
    std::function<void(emu::ServiceEmulator&)> prepare;
};

// The system image with zeros where the emulator puts its pattern, but for the identity
// block: a recording of the update that compresses well in the repository.
void PlainSystemPackage(emu::ServiceEmulator& service)
{
    const emu::DeviceProfile profile;
    std::vector<std::uint8_t> entry(emu::ENTRY_HEAD_SIZE + emu::SYSTEM_DATA_SIZE);
    emu::PutEntryHead(entry.data(), 0);
    const emu::Block identity =
        emu::BuildIdentityBlockM(profile.model, profile.serviceCode, service.NewestSystemVersion());
    std::copy(identity.begin(), identity.end(),
              entry.begin() + emu::ENTRY_HEAD_SIZE + emu::IDENTITY_M_ADDRESS);
    emu::ZipWriter zip;
    zip.Add("system.bin", std::move(entry));
    service.SetRawReply(3, emu::PackageReply(zip.Finish().value()));
}

std::string GcidOf(const emu::Course& course)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%03u-%04u", static_cast<unsigned>(course.n),
                  static_cast<unsigned>(course.s), static_cast<unsigned>(course.g));
    return text;
}

// One job against a fresh device; false when kiro could not be run or recorded nothing.
bool Record(const Job& job, emu::ServiceEmulator& service, const fs::path& folder)
{
    const test::TempDir dir;
    const fs::path devices = dir.Path() / "devices";
    fs::create_directory(devices);
    emu::EmulatedDevice device;
    if (job.prepareDevice) {
        job.prepareDevice(device);
    }
    const emu::DeviceSocketServer server(device, devices / "kiro.sock");
    const fs::path recording = folder / (std::string(job.name) + ".jsonl");
    service.ClearRawReplies();
    if (job.prepare) {
        job.prepare(service);
    }

    std::vector<std::string> argv = {KIRO_PROGRAM, "--record", recording.string()};
    argv.insert(argv.end(), job.words.begin(), job.words.end());
    test::ChildOptions options;
    options.env = {{"KIRO_UPDATE_URL", service.BaseUrl()},
                   {"KIRO_EMULATOR_DIR", devices.string()},
                   {"LC_ALL", "C"}};
    options.workingDirectory = dir.Path().string();
    const test::ChildResult result = test::RunChild(argv, options);
    std::error_code error;
    const auto size = fs::file_size(recording, error);
    std::cout << job.name << ": exit " << result.exitCode << ", " << (error ? 0 : size)
              << " bytes\n";
    return result.exitCode >= 0 && result.exitCode < 126 && !error && size > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kiro_record_fixtures FOLDER\n";
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    emu::ServiceOptions options;
    // The smallest course package, a header block and one block of data: small recordings.
    options.packageBytes = 2 * emu::BLOCK_SIZE;
    emu::ServiceEmulator service(options);
    if (!service.Start(0)) {
        std::cerr << "kiro_record_fixtures: the emulated service does not start\n";
        return 1;
    }
    const std::string course = GcidOf(service.GetCatalogue()->Courses().at(3));
    // Takes the first block whole, then ten reports of the next, and falls silent.
    const auto stopsMidWrite = [](emu::EmulatedDevice& device) {
        device.SetWriteListener([&device](std::uint32_t, const emu::Block&) {
            emu::DeviceFaults stops;
            stops.stopAfterDataReports = 10;
            device.SetFaults(stops);
        });
    };
    const std::vector<Job> jobs = {
        {"info", {"info"}, {}, {}},
        {"course-update", {"--yes", "update", "course", "#0"}, {}, {}},
        {"system-update", {"--yes", "update", "system"}, {}, PlainSystemPackage},
        {"favorites", {"favorites"}, {}, {}},
        {"favorites-update", {"--yes", "favorites", "update", "4=" + course}, {}, {}},
        // The emulated log is made up; redacted all the same, as a golfer's would be.
        {"log-save", {"--redact", "log", "save", "kiro.kvt"}, {}, {}},
        {"stops-mid-write", {"--yes", "update", "course", "#0"}, stopsMidWrite, {}},
    };
    bool ok = true;
    for (const Job& job : jobs) {
        ok = Record(job, service, folder) && ok;
    }
    return ok ? 0 : 1;
}
