// Figures of the desktop program beside their peers, all from one run on an X server (the
// bench's own Xvfb when no display is set): start-up against a minimal Qt program built with
// the same Qt, the idle main form's drawing and CPU, and a 32 MB system update against the
// command-line tool's. scripts/bench builds this in Release and runs it.
//   kiro_desktop_figures KIRO-TOOL KIRO MINIMAL-QT-PROGRAM
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "reply_frames.h"
#include "x_session.h"

// POSIX leaves this declaration to the program. CProgram copies the list when it starts a child.
extern char** environ;

namespace kiro::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int ROUNDS = 5;
constexpr milliseconds WINDOW_WAIT{20000};
constexpr milliseconds IDLE_SPAN{20000};
// The size before packing: 32 * 1,048,576 = 33,554,432 bytes.
constexpr std::size_t UPDATE_BYTES = 32u << 20;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Takes a copy because it sorts. With an even count it is the mean of the middle two, so 3, 1, 2,
// 10 gives 2.5; an empty list gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Goal(bool met)
{
    return met ? "met" : "NOT MET";
}

// A program started with the world's environment, ended (SIGTERM, then SIGKILL) and reaped
// when this goes.
class CProgram {
public:
    // Inherited entries whose name is in vars are dropped before those of vars are added, so the
    // child can't see an older value of the same name. A program that can't be started leaves the
    // process id at -1, which Wait and End both take as nothing to do.
    CProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& vars)
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (vars.count(text.substr(0, text.find('='))) == 0) {
                environment.push_back(text);
            }
        }
        for (const auto& [name, value] : vars) {
            environment.push_back(name + "=" + value);
        }
        environment.emplace_back("QT_QPA_PLATFORM=xcb");
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        // These pointers are taken only once environment is complete: a later push_back could move
        // the strings and leave the pointers dangling.
        std::vector<char*> env;
        for (const std::string& entry : environment) {
            env.push_back(const_cast<char*>(entry.c_str()));
        }
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Keeps the child's output out of the figures printed here.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Taken before the spawn, so that creating and loading the process counts as start-up
        // time.
        m_started = Clock::now();
        // posix_spawn does not search PATH, so the first argument has to be a path to the program.
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CProgram() { End(); }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    Clock::time_point Started() const { return m_started; }

    // CPU time of all its threads so far, from the scheduler's own count in nanoseconds.
    double CpuSeconds() const
    {
        double total = 0;
        std::error_code error;
        const fs::path tasks = "/proc/" + std::to_string(m_pid) + "/task";
        for (const auto& task : fs::directory_iterator(tasks, error)) {
            std::ifstream in(task.path() / "schedstat");
            double nanoseconds = 0;
            // Only the first number of schedstat is read, the time spent on the CPU: 2,500,000 ns
            // adds 0.0025 s. A thread that has ended meanwhile fails the read and adds nothing.
            if (in >> nanoseconds) {
                total += nanoseconds / 1e9;
            }
        }
        return total;
    }

    // The largest resident set so far (VmHWM).
    double PeakMiB() const
    {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("VmHWM:", 0) == 0) {
                // Skips the six characters of the label; stod then passes over the blanks and
                // stops before the unit. 51200 kB gives 50 MiB. The line is there only while the
                // process lives, so this has to be asked before Wait or End.
                return std::stod(line.substr(6)) / 1024.0;
            }
        }
        return 0;
    }

    // Waits for it to end by itself; its exit code, or -1.
    int Wait()
    {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid) {
            return -1;
        }
        // Once reaped, the number may be given to another process; clearing it keeps the
        // destructor from signalling that one. An end by signal is reported as -1, like a failed
        // wait.
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void End()
    {
        // More than a shortcut: kill with -1 would signal every process this user may signal, and
        // with 0 the whole process group.
        if (m_pid <= 0) {
            return;
        }
        kill(m_pid, SIGTERM);
        // Gives the program about 2 s, 200 polls of 10 ms, to end after SIGTERM. The poll that
        // sees the end also reaps it.
        for (int i = 0; i < 200 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        // Zero means still running. If the loop has already reaped the child, waitpid returns -1
        // here and no SIGKILL is sent.
        if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    Clock::time_point m_started;
};

// Filled by position from the command line in main, so the order of the fields is that of the
// arguments.
struct Programs {
    std::string desktop;
    std::string cli;
    std::string minimal;
};

// The desktop program up to its main form: the language dialog is answered with Return.
struct DesktopUp {
    // Empty when either the dialog or the form did not appear in time. Both times below count from
    // the start of the process, so toMain includes toDialog.
    std::optional<Window> main;
    double toDialog = 0;
    double toMain = 0;
};

// The order of appearance is all that tells the windows apart: the first one mapped is taken for
// the dialog, the next for the main form. No other program may open a window on this display
// meanwhile. Each wait has its own time-out of 20 s.
DesktopUp StartDesktop(CXSession& x, const CProgram& desktop)
{
    DesktopUp up;
    const std::optional<Window> dialog = x.WaitForMap(WINDOW_WAIT);
    if (!dialog) {
        return up;
    }
    up.toDialog = Seconds(Clock::now() - desktop.Started());
    x.Type(*dialog, XK_Return);
    up.main = x.WaitForMap(WINDOW_WAIT);
    up.toMain = Seconds(Clock::now() - desktop.Started());
    return up;
}

void PrintStartUp(CXSession& x, const Programs& programs, CBenchWorld& world)
{
    std::vector<double> toDialog;
    std::vector<double> toMain;
    std::vector<double> minimal;
    for (int round = 0; round <= ROUNDS; ++round) {  // round 0 warms the caches
        double dialog = 0;
        double main = 0;
        {
            // The inner scope ends this program before the minimal one starts, so that the two
            // don't compete for the CPU and each wait for a window concerns one program.
            CProgram desktop({programs.desktop}, world.Vars());
            const DesktopUp up = StartDesktop(x, desktop);
            if (!up.main) {
                std::printf("  the desktop program did not reach its main form\n");
                return;
            }
            dialog = up.toDialog;
            main = up.toMain;
        }
        double peer = 0;
        {
            CProgram small({programs.minimal}, world.Vars());
            if (!x.WaitForMap(WINDOW_WAIT)) {
                std::printf("  the minimal Qt program showed no window\n");
                return;
            }
            peer = Seconds(Clock::now() - small.Started());
        }
        // The loop makes six rounds, and the five after the first are counted.
        if (round > 0) {
            toDialog.push_back(dialog);
            toMain.push_back(main);
            minimal.push_back(peer);
        }
    }
    std::printf("Start-up, medians of %d alternating runs\n", ROUNDS);
    std::printf("  minimal Qt program, to its window         %7.3f s\n", Median(minimal));
    // The second column is the difference of the two medians, not the median of the differences:
    // 0.300 s against 0.120 s prints +0.180 s.
    std::printf("  kiro-tool, to the language dialog         %7.3f s   %+7.3f s\n",
                Median(toDialog), Median(toDialog) - Median(minimal));
    std::printf(
        "  kiro-tool, to the main form (tool version and area list from the service)  %7.3f s   "
        "%+7.3f s\n",
        Median(toMain), Median(toMain) - Median(minimal));
}

void PrintIdle(CXSession& x, const Programs& programs, CBenchWorld& world)
{
    CProgram desktop({programs.desktop}, world.Vars());
    const DesktopUp up = StartDesktop(x, desktop);
    // Started only after StartDesktop has returned, since the wait for a window names no program
    // and could take this one's window for the dialog. From here both run side by side, so the
    // same load on the machine affects both figures.
    CProgram small({programs.minimal}, world.Vars());
    const std::optional<Window> peer = x.WaitForMap(WINDOW_WAIT);
    if (!up.main || !peer) {
        std::printf("  a program showed no window\n");
        return;
    }
    // The first poll reads the device; what follows is the form with nothing changing.
    std::this_thread::sleep_for(milliseconds(3000));
    // Both counts are read before and after the blocking CountDamage call, which leaves the CPU
    // time of start-up out of the result.
    const double desktopBefore = desktop.CpuSeconds();
    const double peerBefore = small.CpuSeconds();
    std::vector<double> at;
    const int drawn = x.CountDamage(*up.main, IDLE_SPAN, false, nullptr, &at);
    // Turns CPU seconds over the span into milliseconds a minute: 60 / 20 * 1000 = 3000, so 0.002
    // s of CPU time is shown as 6.
    const double perMinute = 60.0 / Seconds(IDLE_SPAN) * 1000.0;
    const double desktopCpu = (desktop.CpuSeconds() - desktopBefore) * perMinute;
    const double peerCpu = (small.CpuSeconds() - peerBefore) * perMinute;
    std::printf("\nIdle main form with one device attached, over %.0f s (both programs at once)\n",
                Seconds(IDLE_SPAN));
    std::printf(
        "  kiro-tool: %d drawing bursts (goal 0, %s), %.2f CPU-ms a minute (goal at most "
        "10, %s)\n",
        drawn, Goal(drawn == 0).c_str(), desktopCpu, Goal(desktopCpu <= 10).c_str());
    std::printf("  minimal Qt program: %.2f CPU-ms a minute\n", peerCpu);
    for (const double second : at) {
        std::printf("  kiro-tool drew at %.3f s\n", second);
    }
}

// The download stage as the emulated world sees it: from the package request to the first
// block the device receives (the check of the whole package included, on both sides).
class CStageWatch {
public:
    // Clears the request log and the device's counters, so build the watch before the action it
    // measures; otherwise a request or a block from an earlier round would count.
    explicit CStageWatch(CBenchWorld& world) : m_world(world)
    {
        m_world.Service().ClearRequestLog();
        m_world.Device().ResetCounters();
    }

    // Polls until the device has its first block; false after the time-out.
    bool Wait(milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            // Two steps in order: the device's counter is not looked at until the request has been
            // seen. Polling every 200 microseconds makes each time late by about that much at
            // most, plus the cost of the poll itself, which is little against the stage of a large
            // package.
            if (!m_requested) {
                for (const std::string& target : m_world.Service().RequestLog()) {
                    // The same number 3 that PrintUpdate sets the package reply for. The ampersand
                    // keeps a longer number, such as 30, from matching.
                    if (target.find("md=3&") != std::string::npos) {
                        m_requested = Clock::now();
                    }
                }
            } else if (m_world.Device().DataReportsReceived() > 0) {
                m_written = Clock::now();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    double Seconds() const
    {
        // Zero stands for a stage that was not seen to its end, and UpdateOnDesktop treats it as a
        // failure. The namespace is written out because this method's name hides the function.
        return m_requested && m_written ? bench::Seconds(*m_written - *m_requested) : 0;
    }

private:
    CBenchWorld& m_world;
    std::optional<Clock::time_point> m_requested;
    std::optional<Clock::time_point> m_written;
};

struct DesktopUpdate {
    double stage = 0;
    double seconds = 0;  // from the key press to the box that says it is complete
    int drawn = 0;
    double peakMiB = 0;
};

// Starts a fresh program for each update and drives it by key presses alone. Gives nothing when
// the main form or the final box does not appear, or the stage was not seen complete.
std::optional<DesktopUpdate> UpdateOnDesktop(CXSession& x, const Programs& programs,
                                             CBenchWorld& world)
{
    CProgram desktop({programs.desktop}, world.Vars());
    const DesktopUp up = StartDesktop(x, desktop);
    if (!up.main) {
        return std::nullopt;
    }
    std::this_thread::sleep_for(milliseconds(2000));  // the device is read
    // The area list has the focus: two tabs reach the system update's Start.
    x.Type(*up.main, XK_Tab);
    x.Type(*up.main, XK_Tab);
    // After the pause and before the key press, so that what the program asked for while starting
    // is not in the log or the counters.
    CStageWatch stage(world);
    const auto start = Clock::now();
    x.Type(*up.main, XK_space);
    DesktopUpdate update;
    std::optional<Window> box;
    // On a thread of its own, because CountDamage holds this one until the box appears or 120 s
    // have passed.
    std::thread watch([&] { stage.Wait(milliseconds(60000)); });
    update.drawn = x.CountDamage(*up.main, milliseconds(120000), true, &box);
    update.seconds = Seconds(Clock::now() - start);
    // The thread writes into stage, so it must have ended before the times are read, and before
    // stage goes out of scope.
    watch.join();
    update.stage = stage.Seconds();
    // Read while the program still runs; it is ended when this function returns.
    update.peakMiB = desktop.PeakMiB();
    if (!box || update.stage == 0) {
        return std::nullopt;
    }
    return update;
}

std::optional<double> UpdateOnCli(const Programs& programs, CBenchWorld& world)
{
    // Built before the program starts, as the command goes to work at once without a key press.
    CStageWatch stage(world);
    CProgram cli({programs.cli, "--yes", "update", "system"}, world.Vars());
    const bool written = stage.Wait(milliseconds(60000));
    // The exit is waited for first, even when the stage timed out, so the program is reaped here
    // and the next run does not overlap it.
    if (cli.Wait() != 0 || !written) {
        return std::nullopt;
    }
    return stage.Seconds();
}

void PrintUpdate(CXSession& x, const Programs& programs, CBenchWorld& world)
{
    // Stays set for all rounds, so both programs fetch the same package bytes.
    world.Service().SetRawReply(3, emu::PackageReply(OneEntryPackage(UPDATE_BYTES)));
    std::vector<double> desktopStage;
    std::vector<double> cliStage;
    std::vector<double> ratios;
    std::vector<double> rates;
    double peak = 0;
    for (int round = 0; round <= ROUNDS; ++round) {
        const std::optional<double> cli = UpdateOnCli(programs, world);
        const std::optional<DesktopUpdate> desktop = UpdateOnDesktop(x, programs, world);
        if (!cli || !desktop) {
            std::printf("\n  an update failed (round %d)\n", round);
            return;
        }
        if (round > 0) {
            cliStage.push_back(*cli);
            desktopStage.push_back(desktop->stage);
            // Each pair is compared within its own round, so slow drift of the machine largely
            // cancels out. Above 1 the desktop program is the faster: 1.8 s for the command-line
            // tool against 2.0 s gives 0.9, which just meets the goal. The median of these ratios
            // need not equal the ratio of the two medians printed beside it.
            ratios.push_back(*cli / desktop->stage);
            // An average over the whole update: 300 bursts in 6 s are 50 a second.
            rates.push_back(desktop->drawn / desktop->seconds);
            peak = std::max(peak, desktop->peakMiB);
        }
    }
    world.Service().ClearRawReplies();
    const double speed = Median(ratios);
    const double rate = Median(rates);
    std::printf("\nSystem update of a 32 MB package, medians of %d alternating runs\n", ROUNDS);
    std::printf(
        "  download stage (request to first block written, check included): kiro-tool %.3f s, "
        "kiro %.3f s,\n  speed %.3f of the CLI's (goal at least 0.9, %s)\n",
        Median(desktopStage), Median(cliStage), speed, Goal(speed >= 0.9).c_str());
    std::printf(
        "  update form: %.1f drawing bursts a second (goal at most 60, %s), peak RSS "
        "%.1f MiB\n",
        rate, Goal(rate <= 60).c_str(), peak);
}

}  // namespace
}  // namespace kiro::bench

// Returns 2 for wrong usage and 1 when the X session or the emulators are not ready. After that it
// returns 0: a missed goal or a failed section shows only in the printed text.
int main(int argc, char** argv)
{
    using namespace kiro::bench;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KIRO-TOOL KIRO MINIMAL-QT-PROGRAM\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a pipe
    // Comes before any CProgram, since a child learns its display from the environment copied when
    // it is started.
    CXSession x;
    CBenchWorld world;
    if (!x.Ready() || !world.Ready()) {
        std::fprintf(stderr,
                     "no X server with XDAMAGE and XTEST, or the emulators did not start\n");
        return 1;
    }
    const Programs programs{argv[1], argv[2], argv[3]};
    std::printf("\nKiro desktop program, Release build, X server %s\n\n", std::getenv("DISPLAY"));
    PrintStartUp(x, programs, world);
    PrintIdle(x, programs, world);
    PrintUpdate(x, programs, world);
    return 0;
}
