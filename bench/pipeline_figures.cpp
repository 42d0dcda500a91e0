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
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_device.h"
#include "bench_images.h"
#include "bench_world.h"
#include "device_memory_map.h"
#include "location_log/log_read.h"
#include "measured_child.h"
#include "reply_frames.h"
#include "service_emulator.h"
#include "update/package_buffer.h"
#include "update/package_write.h"
#include "zip_bomb.h"
#include "zip_writer.h"

namespace kiro::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// These counts turn blocks into an expected time: 64 blocks written are 64 x 67 = 4288 reports, so
// 4.288 s at 1 ms each and 4.488 s with the waits below.
constexpr int WRITE_REPORTS_PER_BLOCK = 67;  // command, ack, 64 data, ack
constexpr int READ_REPORTS_PER_BLOCK = 66;   // command, ack, 64 data
constexpr double ENTRY_WAITS_SECONDS = 0.2;  // after the channel opens, before it closes
constexpr int PACED_WRITE_BLOCKS = 64;
constexpr int LOG_BLOCKS = 16;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Drops what the write stage posts; WriteStageSeconds judges the stage by its return value
// instead.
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
    // The pause is set before FindDevices, so the device is already paced when the list first
    // looks for it.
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
    // The order of these members matters: the server is built from the folder and the device, and
    // the list from the transport, so each must be declared after what it uses. Destruction runs
    // the other way round, and the list goes before the socket it talks through.
    BenchFolder m_folder;
    emu::EmulatedDevice m_device;
    emu::DeviceSocketServer m_server;
    CEmulatedTransport m_transport{m_folder.Path()};
    CHidDeviceList m_devices{m_transport};
};

// The mean length of a sleep that asks for pause, in milliseconds. A sleep lasts at least as long
// as asked and usually a little longer, so 300 sleeps that take 0.318 s in all give 1.06 ms for a
// pause of 1 ms.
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

// Runs the write stage as a plain call on the caller's thread, which is what lets PrintCpuPerBlock
// read that thread's CPU clock around it. Gives the wall time, or -1, which no real run can take,
// when the stage ends with anything but WM_WRITE_DONE.
double WriteStageSeconds(CHidDeviceList& devices, IClock& clock, const CPackageBuffer& package)
{
    const CPackageWriteJob job{devices, clock, package, 0, clock.Now()};
    // Nothing sets this flag, so the stage runs to its own end.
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

// Times the write and the log read against two expectations: the reports at exactly 1 ms each, and
// the reports at the pause this machine really delivers. The second ratio takes the sleep's
// overshoot out, so what remains above 1 is time beyond the pacing itself.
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
    // Measured next to the stage it is compared with, and again before the log read, because the
    // overshoot changes with the load on the machine.
    double pauseMs = MeasuredPauseMs(pause);
    const double write = WriteStageSeconds(device.Devices(), clock, package);
    const double writeReports = PACED_WRITE_BLOCKS * WRITE_REPORTS_PER_BLOCK;
    const double writeNominal = writeReports * 1e-3 + ENTRY_WAITS_SECONDS;
    // With a measured pause of 1.06 ms this is 4288 x 1.06 ms + 0.2 s = 4.745 s, against 4.488 s
    // nominal. The waits are not scaled, as they are not made of reports.
    const double writePaced = writeReports * pauseMs * 1e-3 + ENTRY_WAITS_SECONDS;
    std::printf("  %-30s %8.3f s %10.3f s %7.3f %9.3f s (%.3f) %7.3f\n",
                "write, 64 blocks (+0.2 s waits)", write, writeNominal, write / writeNominal,
                writePaced, pauseMs, write / writePaced);

    // The job gets a view into this vector, so the vector must outlive the read and be no shorter
    // than the view.
    std::vector<std::uint8_t> log(emu::LOG_SIZE);
    const CLogReadJob job{device.Devices(), LogBytes(log.data(), LOG_SIZE)};
    const CancelFlag cancel{0};
    NoProgress progress;
    SilentAlerts alerts;
    pauseMs = MeasuredPauseMs(pause);
    const auto start = Clock::now();
    LogReadThread(job, cancel, progress, alerts);
    const double read = Seconds(Clock::now() - start);
    // 16 x 66 = 1056 reports, so 1.056 s nominal; no fixed waits are added for a read.
    const double readReports = LOG_BLOCKS * READ_REPORTS_PER_BLOCK;
    const double readNominal = readReports * 1e-3;
    const double readPaced = readReports * pauseMs * 1e-3;
    std::printf("  %-30s %8.3f s %10.3f s %7.3f %9.3f s (%.3f) %7.3f\n", "log read, 16 blocks",
                read, readNominal, read / readNominal, readPaced, pauseMs, read / readPaced);
}

// CPU time of the calling thread alone: time spent asleep or blocked does not count, nor does work
// done by other threads.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Shows how small the tool's own work is beside the time a real device needs for the same block.
// Wall time is of no use here, so the result of WriteStageSeconds is dropped and the thread's CPU
// clock is read before and after it.
void PrintCpuPerBlock(const fs::path& folder)
{
    constexpr std::size_t BYTES = 32u << 20;
    BenchDevice device;
    NoWaitClock clock;
    CPackageBuffer package(folder);
    FillPackage(package, OneEntryPackage(BYTES));
    // Read only after the package is built and filled, so that this preparation stays out of the
    // figure.
    const double before = ThreadCpuSeconds();
    WriteStageSeconds(device.Devices(), clock, package);
    // 32 MB are 8192 blocks of 4096 bytes. If the stage took 0.4096 s of CPU, that is 50 us per
    // block, or 0.075 % of the 67 ms the block's reports take.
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

// The programs that the tables start, and the variables handed over with each start.
struct Env {
    std::string kiro;
    std::string launcher;  // kiro_bench_paired
    std::string stage;     // kiro_bench_stage
    std::map<std::string, std::string> vars;
};

// An odd number, so that a median is the figure of a real run (the fourth of seven when sorted)
// and not the mean of two.
constexpr int PAIRED_RUNS = 7;

// Only a word for the table: a missed goal does not change the exit code of the bench.
std::string Goal(bool met)
{
    return met ? "met" : "NOT MET";
}

// One size's download figures, kept by PrintPackages so that PrintBodies can print a second table
// from the same runs.
struct BodyRow {
    std::size_t megabytes = 0;
    PairedCost download;
};

// The transfer alone, without either program's start-up: the seconds from the request to
// the last byte kept, as each program's own clock (libcurl's, for both) tells them.
double PrintBodies(const std::vector<BodyRow>& rows)
{
    std::printf(
        "\nDownload body: the request to the last byte kept, by each program's own clock (the "
        "same runs)\n");
    std::printf("  %-7s %9s %9s %7s\n", "image", "kiro", "curl", "speed");
    // Starts above any real speed, so that the first row replaces it.
    double slowest = 1e9;
    for (const BodyRow& row : rows) {
        // The ratio is kiro's time over curl's, so it is turned round: 0.8 becomes a speed of
        // 1.25. A ratio of 0 means there was no usable time to compare; it becomes speed 0, which
        // fails the goal instead of dividing by zero.
        const double speed = row.download.saidRatio > 0 ? 1 / row.download.saidRatio : 0;
        slowest = std::min(slowest, speed);
        char size[16];
        std::snprintf(size, sizeof size, "%zu MB", row.megabytes);
        std::printf("  %-7s %7.4f s %7.4f s %7.3f\n", size, row.download.saidSeconds,
                    row.download.otherSaidSeconds, speed);
    }
    return slowest;
}

// For each size, serves one package and takes three measures of it: the download against curl, the
// check against unzip, and the peak memory of a whole update. The first two are medians of paired
// runs; the update is run once.
void PrintPackages(emu::ServiceEmulator& service, const Env& env, const fs::path& folder)
{
    std::printf(
        "\nPackages of one entry (the largest entry is the whole package), each program a process "
        "of its own,\nmedians of %d alternating runs; speed = the peer's time over ours\n",
        PAIRED_RUNS);
    std::printf("  %-7s %9s %9s %7s  %9s %9s %7s  %10s %9s %7s\n", "image", "download", "curl -o",
                "speed", "check", "unzip -t", "speed", "update", "ZIP", "peak/");
    std::printf("  %-7s %9s %9s %7s  %9s %9s %7s  %10s %9s %7s\n", "", "", "FILE", "", "", "", "",
                "peak RSS", "", "package");
    const std::string url = service.BaseUrl() + "/kiro/index2.php?md=3&mdl=STD&scode=NML";
    std::vector<BodyRow> bodies;
    for (const std::size_t megabytes : {1u, 32u, 256u}) {
        const std::string zip = OneEntryPackage(megabytes << 20);
        // Stored under 3, the md value in the URL above. It must be in place before the download
        // and stay there for the update at the end of the loop.
        service.SetRawReply(3, emu::PackageReply(zip));
        const fs::path curlFile = folder / "curl.out";
        // Ours comes first and the peer second, which makes the ratio ours over the peer's. Curl's
        // -w puts its own time on the last line, where the launcher looks for it; the doubled
        // backslash leaves the \n for curl to turn into a line end.
        const PairedCost download = RunPaired(
            env.launcher, PAIRED_RUNS, {env.stage, "download", url, folder.string()},
            {"curl", "-s", "-o", curlFile.string(), "-w", "%{time_total}\\n", url}, env.vars);
        // Only curl leaves a named file behind; the download stage keeps its package in an unnamed
        // one.
        fs::remove(curlFile);
        bodies.push_back({megabytes, download});

        const fs::path zipFile = folder / "package.zip";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // written out before the check and unzip read it.
        std::ofstream(zipFile, std::ios::binary)
            .write(zip.data(), static_cast<std::streamsize>(zip.size()));
        const PairedCost check = RunPaired(env.launcher, PAIRED_RUNS,
                                           {env.stage, "check", zipFile.string(), folder.string()},
                                           {"unzip", "-tqq", zipFile.string()}, env.vars);
        fs::remove(zipFile);

        const ChildCost update = RunMeasured({env.kiro, "--yes", "update", "system"}, env.vars);
        // Close to 1, 32 or 256 MiB. Peak memory divided by this shows whether memory grows with
        // the package: a peak of 16 MiB is a ratio of 0.5 at 32 MiB but 0.0625 at 256 MiB.
        const double packageMiB = static_cast<double>(zip.size()) / (1 << 20);
        char size[16];
        std::snprintf(size, sizeof size, "%zu MB", megabytes);
        std::printf(
            "  %-7s %7.3f s %7.3f s %7.3f  %7.3f s %7.3f s %7.3f  %6.1f MiB %5.1f MiB %7.3f%s\n",
            size, download.seconds, download.otherSeconds, 1 / download.ratio, check.seconds,
            check.otherSeconds, 1 / check.ratio, update.peakMiB, packageMiB,
            update.peakMiB / packageMiB,
            update.exitCode == 0 && download.failed == 0 && check.failed == 0 ? ""
                                                                              : "  (a run failed)");
    }
    // The slowest size decides the goal, so a good figure at one size cannot hide a poor one at
    // another.
    const double slowestBody = PrintBodies(bodies);
    std::printf("  download body at least 0.95 of curl's at every size: %s\n",
                Goal(slowestBody >= 0.95).c_str());
    // Takes the large package away before the later sections run.
    service.ClearRawReplies();
}

// The emulated service builds a package on its first request and keeps it, so the figures
// above time the transfer, not the service.
void PrintServiceBuild(const Env& env, const fs::path& folder)
{
    constexpr std::size_t BYTES = 32u << 20;
    emu::ServiceOptions options;
    options.packageBytes = BYTES;
    // A service of its own, so that the first request below finds nothing built yet.
    emu::ServiceEmulator service(options);
    if (!service.Start(0)) {
        return;
    }
    const std::string url = service.BaseUrl() + "/kiro/index2.php?md=4&mdl=STD&ga=A01&udate=000101";
    const fs::path file = folder / "course.out";
    // Has to come before the paired runs, because any earlier request would already have paid for
    // the build.
    const ChildCost first = RunMeasured({"curl", "-s", "-o", file.string(), url}, env.vars);
    // The second command is empty: there is no peer here, only the median of repeated fetches.
    const PairedCost later = RunPaired(env.launcher, PAIRED_RUNS,
                                       {"curl", "-s", "-o", file.string(), url}, {}, env.vars);
    fs::remove(file);
    std::printf("\nEmulated service, 32 MB course package fetched with curl -o FILE\n");
    std::printf(
        "  first request (built and compressed) %7.3f s   later requests (kept) %7.3f s   "
        "build share %.3f s\n",
        first.seconds, later.seconds, first.seconds - later.seconds);
}

// Each command is set against a simpler one: saving the log against listing devices, and listing
// devices against printing the version. The ratios thus show what each step adds beyond start-up
// and device search.
void PrintCommands(const Env& env, const fs::path& folder)
{
    // The same file is saved again in each run, hence --force in the command.
    const std::string file = (folder / "log.kvt").string();
    const PairedCost save =
        RunPaired(env.launcher, PAIRED_RUNS, {env.kiro, "log", "save", file, "--force"},
                  {env.kiro, "devices"}, env.vars);
    const PairedCost devices = RunPaired(env.launcher, PAIRED_RUNS, {env.kiro, "devices"},
                                         {env.kiro, "--version"}, env.vars);
    std::printf(
        "\nCommands against a device without latency, from a small launcher (medians of %d "
        "alternating runs)\n",
        PAIRED_RUNS);
    std::printf(
        "  kiro log save %7.3f s   kiro devices   %7.3f s   ratio %.3f (goal: at most "
        "1.5, %s)%s\n",
        save.seconds, save.otherSeconds, save.ratio, Goal(save.ratio <= 1.5).c_str(),
        save.failed == 0 ? "" : "  (a run failed)");
    std::printf(
        "  kiro devices  %7.3f s   kiro --version %7.3f s   ratio %.3f (goal: at most "
        "1.2, %s)%s\n",
        devices.seconds, devices.otherSeconds, devices.ratio, Goal(devices.ratio <= 1.2).c_str(),
        devices.failed == 0 ? "" : "  (a run failed)");
}

// Serves a small ZIP that inflates to 1 GiB and reports how the update ended, how much reached the
// device and how much memory it took. The figures are printed without a verdict.
void PrintBomb(emu::ServiceEmulator& service, const Env& env, emu::EmulatedDevice& device)
{
    const std::vector<std::uint8_t> bomb = emu::BuildZipBomb(0xD0000000, std::uint64_t{1} << 30);
    service.SetRawReply(3, emu::PackageReply(std::string(bomb.begin(), bomb.end())));
    // The device has been written to by earlier updates; without this reset their data reports
    // would be counted here too.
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
    // Adds all entries but the last, so 3 gives h0, h1 and then last. Writing i + 1 < entries, and
    // not i < entries - 1, keeps a count of 0 from wrapping round to a huge one.
    for (std::size_t i = 0; i + 1 < entries; ++i) {
        writer.Add("h" + std::to_string(i), {'Q', 'Z', 0, 0, 0, 0});
    }
    writer.Add("last", {'X', 'Y', 0, 0, 0, 0});
    // A ZIP that could not be finished becomes an empty string.
    return writer.Finish().value_or(std::string());
}

// Measures the cost per entry where there is almost no data: time and memory here come from the
// directory and not from the contents.
void PrintManyEntries(emu::ServiceEmulator& service, const Env& env, const fs::path& folder)
{
    // More than the 65,535 entries that the ZIP format's 16-bit count can hold, so the count needs
    // the ZIP64 records.
    constexpr std::size_t ENTRIES = 500'000;
    const std::string zip = ManyEntryPackage(ENTRIES);
    service.SetRawReply(3, emu::PackageReply(zip));
    const fs::path zipFile = folder / "entries.zip";
    std::ofstream(zipFile, std::ios::binary)
        .write(zip.data(), static_cast<std::streamsize>(zip.size()));
    // Only the time is taken: a refusal is the expected end, so the exit code says nothing new.
    const double check =
        RunMeasured({env.stage, "check", zipFile.string(), folder.string()}, env.vars).seconds;
    fs::remove(zipFile);
    const ChildCost update = RunMeasured({env.kiro, "--yes", "update", "system"}, env.vars);
    std::printf(
        "\nMany entries: %zu entries of a bare head in a %.1f MB package, the last refused\n",
        ENTRIES, static_cast<double>(zip.size()) / (1 << 20));
    std::printf(
        "  kiro update system: exit %d, peak RSS %.1f MiB (goal: at most 32 MiB), %.3f s; "
        "check pass alone (a process) %.3f s\n",
        update.exitCode, update.peakMiB, update.seconds, check);
}

}  // namespace
}  // namespace kiro::bench

// Sets up the emulated world once and runs the sections in turn against it. The exit code is 2 for
// wrong arguments, 1 when the world did not start, and 0 once all sections have run, whatever
// their figures.
int main(int argc, char** argv)
{
    using namespace kiro::bench;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-OF-KIRO\n", argv[0]);
        return 2;
    }
    CBenchWorld world;
    if (!world.Ready()) {
        std::fprintf(stderr, "the emulated service or device did not start\n");
        return 1;
    }
    // The launcher and the stage program are looked for beside this one. A relative argv[0] is
    // resolved against the current folder, so the bench should be started by its path and not by a
    // bare name found through PATH.
    const fs::path benchFolder = fs::absolute(argv[0]).parent_path();
    const Env env{argv[1], (benchFolder / "kiro_bench_paired").string(),
                  (benchFolder / "kiro_bench_stage").string(), world.Vars()};

    std::printf("Kiro update pipeline, Release build, %u cores\n\n",
                std::thread::hardware_concurrency());
    const fs::path& folder = world.Folder();
    PrintPaced(folder);
    PrintCpuPerBlock(folder);
    PrintPackages(world.Service(), env, folder);
    PrintServiceBuild(env, folder);
    PrintCommands(env, folder);
    PrintBomb(world.Service(), env, world.Device());
    // Replaces the reply that PrintBomb left under 3.
    PrintManyEntries(world.Service(), env, folder);
    return 0;
}
