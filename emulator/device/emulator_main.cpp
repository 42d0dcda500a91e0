// kiro-device-emulator: one emulated device on a Unix socket, for the tool to find through
// KIRO_EMULATOR_DIR. With --image the device's memory lives in that file: it is created
// with sample contents when missing, and every accepted write is saved back to it.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "device_socket_server.h"
#include "emulated_device.h"
#include "memory_image.h"
#include "stop_signals.h"

namespace {

using kiro::emu::DeviceProfile;
using kiro::emu::EmulatedDevice;

// CLI11 binds these members by reference and writes to them while parsing, so a default stands for
// each option left out. The profile counts only when a new device is built.
struct Options {
    std::string socketPath;
    std::string imagePath;
    DeviceProfile profile;
    long long reportDelayUs = 0;
    double awaySeconds = 0;  // after the update-end command; 0 stays on the bus
};

// Chooses between two sources: with no path, or no file at it, a new device comes from the
// profile; a present file gives a device with just its pages, whatever the profile options say.
// Returns null after printing the reason when the file cannot be loaded, and main then exits with
// 1.
std::unique_ptr<EmulatedDevice> MakeDevice(const Options& options)
{
    if (options.imagePath.empty() || !std::filesystem::exists(options.imagePath)) {
        return std::make_unique<EmulatedDevice>(options.profile);
    }
    std::string error;
    auto pages = kiro::emu::LoadMemoryImage(options.imagePath, error);
    if (!pages) {
        std::cerr << "kiro-device-emulator: " << error << "\n";
        return nullptr;
    }
    return std::make_unique<EmulatedDevice>(std::move(*pages));
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    CLI::App app{"Serves one emulated Kiro device on a SOCK_SEQPACKET Unix socket."};
    app.add_option("--socket", options.socketPath, "Socket to listen on (name it *.sock)")
        ->required();
    app.add_option("--image", options.imagePath,
                   "Memory image file; created from the options below when missing, served as "
                   "it is when present, and updated by every accepted write");
    app.add_option("--model", options.profile.model, "Model code of a new device")
        ->capture_default_str();
    app.add_option("--service-code", options.profile.serviceCode, "Service code of a new device")
        ->capture_default_str();
    app.add_option("--serial", options.profile.serial, "Serial of a new device (16 characters)")
        ->capture_default_str();
    app.add_option("--version", options.profile.systemVersion,
                   "System-data version of a new device")
        ->capture_default_str();
    app.add_option("--date", options.profile.courseDataDate,
                   "Course-data date of a new device, YYMMDD")
        ->capture_default_str();
    // The leading ! makes CLI11 store false when the flag is given; without the flag identityMark
    // keeps its default, true.
    app.add_flag("!--no-identity-mark", options.profile.identityMark,
                 "A new device whose identity block lacks its mark, as an unrelated gadget "
                 "with the same ids");
    app.add_option("--report-delay-us", options.reportDelayUs,
                   "Pause before each report, in microseconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--leave-after-update", options.awaySeconds,
                   "After the update-end command that ends a system-data update, leave the bus "
                   "for this many seconds and come back with what was written (0: stay)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    const kiro::emu::CStopSignals stopSignals;

    const std::unique_ptr<EmulatedDevice> device = MakeDevice(options);
    if (!device) {
        return 1;
    }
    kiro::emu::DeviceFaults faults;
    faults.reportDelay = std::chrono::microseconds(options.reportDelayUs);
    device->SetFaults(faults);
    // The fraction below a millisecond is dropped: 1.5 gives 1500 ms, while 0.0004 gives 0, which
    // means staying on the bus.
    device->SetAwayAfterUpdateEnd(
        std::chrono::milliseconds(static_cast<long long>(options.awaySeconds * 1000.0)));

    std::mutex saveMutex;
    std::unique_ptr<kiro::emu::CMemoryImageJournal> journal;
    if (!options.imagePath.empty()) {
        std::string error;
        journal = kiro::emu::CMemoryImageJournal::Open(options.imagePath, device->Pages(), error);
        if (!journal) {
            std::cerr << "kiro-device-emulator: " << error << "\n";
            return 1;
        }
        // Whole pages are read back from the device, not taken from the block passed in, because
        // the journal stores pages at multiples of 4096. The lambda captures by reference, so
        // journal and saveMutex are declared outside this if.
        device->SetWriteListener([&](std::uint32_t address, const kiro::emu::Block&) {
            // A block at any address touches one page, or two when it is not page-aligned.
            const std::uint32_t first = address - address % kiro::emu::BLOCK_SIZE;
            // With blocks of 4096 bytes, address 0x1800 gives first = 0x1000 and two pages, 0x1000
            // and 0x2000; address 0x1000 gives one.
            const std::uint32_t pageCount = address == first ? 1 : 2;
            // Held over both the read and the append: otherwise an older copy of a page could land
            // in the file after a newer one, and a later load keeps the last record.
            const std::lock_guard lock(saveMutex);
            for (std::uint32_t k = 0; k < pageCount; ++k) {
                // Wraps at 4 GB as the device's addresses do.
                const std::uint32_t page = first + k * kiro::emu::BLOCK_SIZE;
                std::string appendError;
                if (!journal->Append(page, device->ReadBlock(page), appendError)) {
                    std::cerr << "kiro-device-emulator: " << appendError << "\n";
                }
            }
        });
    }

    // Comes after the fault settings and the listener so that both are in place before a command
    // can arrive. Being declared last, it is also destroyed first, before the journal and the
    // device.
    const kiro::emu::DeviceSocketServer server(*device, options.socketPath);
    if (!server.IsListening()) {
        std::cerr << "kiro-device-emulator: " << server.Error() << "\n";
        return 1;
    }
    std::cout << "kiro-device-emulator: listening on " << options.socketPath << std::endl;

    stopSignals.WaitForStopSignal();
    return 0;
}
