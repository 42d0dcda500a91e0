// Figures of the update pipeline beside their peers, all from one run: the paced device's own
// time, curl, unzip, the package size. scripts/bench builds this in Release and runs it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_device.h"
#include "bench_images.h"
#include "device_memory_map.h"
#include "location_log/log_read.h"
#include "measured_child.h"
#include "reply_frames.h"
#include "service/curl_http_client.h"
#include "service_emulator.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_buffer.h"
#include "update/package_download.h"
#include "update/package_write.h"
#include "zip_bomb.h"
#include "zip_writer.h"

namespace kiro::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t IMAGE_ADDRESS = 0x1000000;
constexpr int WRITE_REPORTS_PER_BLOCK = 67;  // command, ack, 64 data, ack
constexpr int READ_REPORTS_PER_BLOCK = 66;   // command, ack, 64 data
constexpr double ENTRY_WAITS_SECONDS = 0.2;  // after the channel opens, before it closes
constexpr int PACED_WRITE_BLOCKS = 64;
constexpr int LOG_BLOCKS = 16;
constexpr int RUNS = 3;  // best of, for the timed figures

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double BestOf(int runs, const std::function<double()>& run)
{
    double best = run();
    for (int i = 1; i < runs; ++i) {
        best = std::min(best, run());
    }
    return best;
}

// A package of one entry of the given size: the largest entry is the whole package.
std::string OneEntryPackage(std::size_t bytes)
{
    emu::ZipWriter writer;
    writer.Add("image.bin", CourseLikeImage(IMAGE_ADDRESS, bytes, 1));
    return writer.Finish().value_or(std::string());
}

class NoMessages final : public IPostedMessageSink {
public:
    void Post(EPostedMessage, int) override {}
};

class NoProgress final : public IProgressSink {
public:
    void SetProgress(int) override {}
};

// A device behind its socket with a pause before every report, as a real one paces them.
class PacedDevice {
public:
    explicit PacedDevice(std::chrono::microseconds pause)
        : m_server(m_device, m_folder.Path() / "kiro.sock")
    {
        emu::DeviceFaults faults;
        faults.reportDelay = pause;
        m_device.SetFaults(faults);
        m_devices.FindDevices();
    }
    CHidDeviceList& Devices() { return m_devices; }
    emu::EmulatedDevice& Device() { return m_device; }

private:
    BenchFolder m_folder;
    emu::EmulatedDevice m_device;
    emu::DeviceSocketServer m_server;
    CEmulatedTransport m_transport{m_folder.Path()};
    CHidDeviceList m_devices{m_transport};
};

double MeasuredPauseMs(std::chrono::microseconds pause)
{
    constexpr int SAMPLES = 300;
    const auto start = Clock::now();
    for (int i = 0; i < SAMPLES; ++i) {
        std::this_thread::sleep_for(pause);
    }
    return Seconds(Clock::now() - start) * 1000.0 / SAMPLES;
}

void FillPackage(CPackageBuffer& package, const std::string& bytes)
{
    package.Start(static_cast<std::uint32_t>(bytes.size()));
    package.Append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

double WriteStageSeconds(CHidDeviceList& devices, IClock& clock, const CPackageBuffer& package)
{
    const CPackageWriteJob job{devices, clock, package, 0, clock.Now()};
    const CancelFlag cancel{0};
    NoProgress progress;
    SilentAlerts alerts;
    NoMessages messages;
    const auto start = Clock::now();
    if (PackageWriteThread(job, cancel, progress, alerts, messages) != WM_WRITE_DONE) {
        return -1;
    }
    return Seconds(Clock::now() - start);
}

void PrintPaced(const fs::path& folder)
{
    const std::chrono::microseconds pause{1000};
    std::printf(
        "Device paced at 1 ms per report; its pause as measured here just before each "
        "stage\n");
    std::printf("  %-30s %10s %12s %7s %18s %7s\n", "stage", "measured", "67/66 x 1 ms", "ratio",
                "x measured pause", "ratio");

    PacedDevice device(pause);
    CPackageBuffer package(folder);
    FillPackage(package, OneEntryPackage(PACED_WRITE_BLOCKS * 4096));
    CSteadyClock clock;
    double pauseMs = MeasuredPauseMs(pause);
    const double write = WriteStageSeconds(device.Devices(), clock, package);
    const double writeReports = PACED_WRITE_BLOCKS * WRITE_REPORTS_PER_BLOCK;
    const double writeNominal = writeReports * 1e-3 + ENTRY_WAITS_SECONDS;
    const double writePaced = writeReports * pauseMs * 1e-3 + ENTRY_WAITS_SECONDS;
    std::printf("  %-30s %8.3f s %10.3f s %7.3f %9.3f s (%.3f) %7.3f\n",
                "write, 64 blocks (+0.2 s waits)", write, writeNominal, write / writeNominal,
                writePaced, pauseMs, write / writePaced);

    std::vector<std::uint8_t> log(emu::LOG_SIZE);
    const CLogReadJob job{device.Devices(), LogBytes(log.data(), LOG_SIZE)};
    const CancelFlag cancel{0};
    NoProgress progress;
    SilentAlerts alerts;
    pauseMs = MeasuredPauseMs(pause);
    const auto start = Clock::now();
    LogReadThread(job, cancel, progress, alerts);
    const double read = Seconds(Clock::now() - start);
    const double readReports = LOG_BLOCKS * READ_REPORTS_PER_BLOCK;
    const double readNominal = readReports * 1e-3;
    const double readPaced = readReports * pauseMs * 1e-3;
    std::printf("  %-30s %8.3f s %10.3f s %7.3f %9.3f s (%.3f) %7.3f\n", "log read, 16 blocks",
                read, readNominal, read / readNominal, readPaced, pauseMs, read / readPaced);
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void PrintCpuPerBlock(const fs::path& folder)
{
    constexpr std::size_t BYTES = 32u << 20;
    BenchDevice device;
    NoWaitClock clock;
    CPackageBuffer package(folder);
    FillPackage(package, OneEntryPackage(BYTES));
    const double before = ThreadCpuSeconds();
    WriteStageSeconds(device.Devices(), clock, package);
    const double perBlock = (ThreadCpuSeconds() - before) / (BYTES / 4096);
    const double blockTime = WRITE_REPORTS_PER_BLOCK * 1e-3;
    std::printf(
        "\nTool CPU per block, 32 MB written to a device without latency (check pass "
        "included)\n");
    std::printf(
        "  %8.1f us per block   one block's time at 1 ms per report: %.0f ms   "
        "ratio %.3f %%\n",
        perBlock * 1e6, blockTime * 1e3, perBlock / blockTime * 100.0);
}

struct Env {
    std::string kiro;
    std::map<std::string, std::string> vars;
};

// The download stage in this process, from the emulated service over loopback to the file.
double DownloadSeconds(const std::string& url, const fs::path& folder)
{
    CCurlHttpClient http;
    const CancelFlag cancel{0};
    NoProgress progress;
    SilentAlerts alerts;
    return BestOf(RUNS, [&] {
        CPackageBuffer package(folder);
        const auto start = Clock::now();
        const bool done = PackageDownloadThread(CPackageDownloadJob{http, url, package}, cancel,
                                                progress, alerts) == WM_DOWNLOAD_DONE;
        return done ? Seconds(Clock::now() - start) : -1.0;
    });
}

// The whole-package check the write stage makes before the device is opened.
double CheckSeconds(const CPackageBuffer& package)
{
    return BestOf(RUNS, [&] {
        const auto start = Clock::now();
        CPackageArchive archive;
        bool sound = archive.Open(package);
        for (std::uint64_t i = 0; sound && i < archive.EntryCount(); ++i) {
            CEntryImage entry;
            sound = entry.Open(archive, i) == CEntryImage::EOpen::Ready && entry.Verify();
        }
        return sound ? Seconds(Clock::now() - start) : -1.0;
    });
}

void PrintPackages(emu::ServiceEmulator& service, const Env& env, const fs::path& folder)
{
    std::printf("\nPackages of one entry (the largest entry is the whole package)\n");
    std::printf("  %-7s %9s %9s %7s  %9s %9s %7s  %10s %9s %7s\n", "image", "download", "curl -o",
                "speed", "check", "unzip -t", "speed", "update", "ZIP", "peak/");
    std::printf("  %-7s %9s %9s %7s  %9s %9s %7s  %10s %9s %7s\n", "", "", "FILE", "ratio", "", "",
                "ratio", "peak RSS", "", "package");
    const std::string url = service.BaseUrl() + "/kiro/index2.php?md=3&mdl=STD&scode=NML";
    for (const std::size_t megabytes : {1u, 32u, 256u}) {
        const std::string zip = OneEntryPackage(megabytes << 20);
        service.SetRawReply(3, emu::PackageReply(zip));
        const double ours = DownloadSeconds(url, folder);
        const fs::path curlFile = folder / "curl.out";
        const double curl = BestOf(RUNS, [&] {
            return RunMeasured({"curl", "-s", "-o", curlFile.string(), url}, env.vars).seconds;
        });
        fs::remove(curlFile);

        CPackageBuffer package(folder);
        FillPackage(package, zip);
        const double check = CheckSeconds(package);
        const fs::path zipFile = folder / "package.zip";
        std::ofstream(zipFile, std::ios::binary)
            .write(zip.data(), static_cast<std::streamsize>(zip.size()));
        const double unzip = BestOf(RUNS, [&] {
            return RunMeasured({"unzip", "-tqq", zipFile.string()}, env.vars).seconds;
        });
        fs::remove(zipFile);

        const ChildCost update = RunMeasured({env.kiro, "--yes", "update", "system"}, env.vars);
        const double packageMiB = static_cast<double>(zip.size()) / (1 << 20);
        char size[16];
        std::snprintf(size, sizeof size, "%zu MB", megabytes);
        std::printf(
            "  %-7s %7.3f s %7.3f s %7.2f  %7.3f s %7.3f s %7.2f  %6.1f MiB %5.1f MiB %7.3f%s\n",
            size, ours, curl, curl / ours, check, unzip, unzip / check, update.peakMiB, packageMiB,
            update.peakMiB / packageMiB, update.exitCode == 0 ? "" : "  (update failed)");
    }
}

void PrintCommands(const Env& env, const fs::path& folder)
{
    int saves = 0;
    const double devices = BestOf(5, [&] {
        return RunMeasured({env.kiro, "devices"}, env.vars).seconds;
    });
    const double save = BestOf(5, [&] {
        const fs::path file = folder / ("log" + std::to_string(++saves) + ".kvt");
        return RunMeasured({env.kiro, "log", "save", file.string()}, env.vars).seconds;
    });
    std::printf("\nCommands against a device without latency (best of 5)\n");
    std::printf("  kiro devices %7.3f s   kiro log save %7.3f s   ratio %.2f (goal: at most 2)\n",
                devices, save, save / devices);
}

void PrintBomb(emu::ServiceEmulator& service, const Env& env, emu::EmulatedDevice& device)
{
    const std::vector<std::uint8_t> bomb = emu::BuildZipBomb(0xD0000000, std::uint64_t{1} << 30);
    service.SetRawReply(3, emu::PackageReply(std::string(bomb.begin(), bomb.end())));
    device.ResetCounters();
    const ChildCost update = RunMeasured({env.kiro, "--yes", "update", "system"}, env.vars);
    std::printf("\nHostile package: %.1f MB ZIP inflating to 1 GiB, aimed to wrap past 4 GiB\n",
                static_cast<double>(bomb.size()) / (1 << 20));
    std::printf(
        "  kiro update system: exit %d, %d data reports written, peak RSS %.1f MiB "
        "(limit 64 MiB), %.3f s\n",
        update.exitCode, device.DataReportsReceived(), update.peakMiB, update.seconds);
}

// Entries of a bare head give the device nothing to write; the last one has no head, so the
// check refuses the package after reading every entry, before the device is opened.
std::string ManyEntryPackage(std::size_t entries)
{
    emu::ZipWriter writer;
    for (std::size_t i = 0; i + 1 < entries; ++i) {
        writer.Add("h" + std::to_string(i), {'Q', 'Z', 0, 0, 0, 0});
    }
    writer.Add("last", {'X', 'Y', 0, 0, 0, 0});
    return writer.Finish().value_or(std::string());
}

void PrintManyEntries(emu::ServiceEmulator& service, const Env& env, const fs::path& folder)
{
    constexpr std::size_t ENTRIES = 500'000;
    const std::string zip = ManyEntryPackage(ENTRIES);
    service.SetRawReply(3, emu::PackageReply(zip));
    CPackageBuffer package(folder);
    FillPackage(package, zip);
    const double check = CheckSeconds(package);
    const ChildCost update = RunMeasured({env.kiro, "--yes", "update", "system"}, env.vars);
    std::printf(
        "\nMany entries: %zu entries of a bare head in a %.1f MB package, the last refused\n",
        ENTRIES, static_cast<double>(zip.size()) / (1 << 20));
    std::printf(
        "  kiro update system: exit %d, peak RSS %.1f MiB (goal: at most 32 MiB), %.3f s; "
        "check pass here %.3f s\n",
        update.exitCode, update.peakMiB, update.seconds, check);
}

}  // namespace
}  // namespace kiro::bench

int main(int argc, char** argv)
{
    using namespace kiro::bench;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-OF-KIRO\n", argv[0]);
        return 2;
    }
    BenchFolder folder;
    fs::create_directories(folder.Path() / "devices");
    fs::create_directories(folder.Path() / "cache");
    kiro::emu::ServiceEmulator service;
    if (!service.Start(0)) {
        std::fprintf(stderr, "the emulated service did not start\n");
        return 1;
    }
    kiro::emu::EmulatedDevice device;
    kiro::emu::DeviceSocketServer server(device, folder.Path() / "devices" / "a.sock");
    const Env env{argv[1],
                  {{"KIRO_UPDATE_URL", service.BaseUrl()},
                   {"KIRO_EMULATOR_DIR", (folder.Path() / "devices").string()},
                   {"XDG_CACHE_HOME", (folder.Path() / "cache").string()},
                   {"no_proxy", "127.0.0.1,localhost"},
                   {"NO_PROXY", "127.0.0.1,localhost"}}};

    std::printf("Kiro update pipeline, Release build, %u cores\n\n",
                std::thread::hardware_concurrency());
    PrintPaced(folder.Path());
    PrintCpuPerBlock(folder.Path());
    PrintPackages(service, env, folder.Path());
    PrintCommands(env, folder.Path());
    PrintBomb(service, env, device);
    PrintManyEntries(service, env, folder.Path());
    service.Stop();
    return 0;
}
