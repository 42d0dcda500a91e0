/*
 * Runs other programs as child processes and reports their time, memory and exit state. Start
 * forks, sets the environment and the standard streams, and executes the command. RunMeasured puts
 * GNU time in front of the command and combines its report with the kernel's usage figures;
 * RunPaired leaves the timing to the launcher and parses the lines it prints. Both pass results
 * through a temporary file, which is removed once it is read.
 */
#include "measured_child.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kiro::bench {

namespace {

// A forked child counts the pages it shares with this process until it execs, so its own
// peak comes from GNU time, which starts it from a small process of its own.
double PeakMiB(const std::string& report)
{
    // A command that fails gets a line about its status first; the figure is the last line.
    std::ifstream in(report);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    // The figure is in kilobytes: 20480 gives 20 MiB. An empty report gives 0.
    return std::strtod(last.c_str(), nullptr) / 1024.0;
}

// Starts program with env added, its standard output into the file out (or discarded).
pid_t Start(const std::vector<std::string>& program, const std::map<std::string, std::string>& env,
            const char* out)
{
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        const int null = open("/dev/null", O_RDWR);
        // Opened without O_CREAT, so the file must exist already; TempFile has created it.
        const int output = out != nullptr ? open(out, O_WRONLY | O_TRUNC) : null;
        dup2(null, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : program) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit leaves out the exit handlers and the buffered
        // output that the fork copied from the parent.
        _exit(127);
    }
    return pid;
}

// Creates the file and keeps only its name; removing it is up to the caller.
std::string TempFile()
{
    char name[] = "/tmp/kiro-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
        close(fd);
    }
    return name;
}

}  // namespace

ChildCost RunMeasured(const std::vector<std::string>& program,
                      const std::map<std::string, std::string>& env)
{
    const std::string report = TempFile();
    std::vector<std::string> argv = {"/usr/bin/time", "-f", "%M", "-o", report};
    argv.insert(argv.end(), program.begin(), program.end());
    ChildCost cost;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Start(argv, env, nullptr);
    if (pid < 0) {
        return cost;
    }
    int status = 0;
    rusage usage{};
    // The usage covers the child and the descendants it has waited for, so the CPU time of the
    // program run by GNU time is included. A wait interrupted by a signal is repeated.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // An end by signal 9 gives 137.
    cost.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peakMiB = PeakMiB(report);
    unlink(report.c_str());
    return cost;
}

PairedCost RunPaired(const std::string& launcher, int runs, const std::vector<std::string>& a,
                     const std::vector<std::string>& b,
                     const std::map<std::string, std::string>& env)
{
    std::vector<std::string> argv = {launcher, std::to_string(runs)};
    argv.insert(argv.end(), a.begin(), a.end());
    if (!b.empty()) {
        // Separates the two commands for the launcher; without b it is left out and A is timed
        // alone.
        argv.emplace_back("--vs");
        argv.insert(argv.end(), b.begin(), b.end());
    }
    const std::string out = TempFile();
    PairedCost cost;
    const pid_t pid = Start(argv, env, out.c_str());
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Lines: "a WALL CPU PEAK FAILED SAID", "b ...", "ratio R SAID-R".
    std::ifstream in(out);
    std::string name;
    while (in >> name) {
        double wall = 0;
        double cpu = 0;
        double peak = 0;
        int failed = 0;
        double said = 0;
        if (name == "ratio") {
            in >> cost.ratio >> cost.saidRatio;
        } else if (in >> wall >> cpu >> peak >> failed >> said) {
            (name == "a" ? cost.seconds : cost.otherSeconds) = wall;
            (name == "a" ? cost.peakMiB : cost.otherPeakMiB) = peak;
            (name == "a" ? cost.saidSeconds : cost.otherSaidSeconds) = said;
            // Adds up both lines: 1 failed run of a and 2 of b give 3.
            cost.failed += failed;
        }
    }
    unlink(out.c_str());
    // With two programs a ratio is expected. If none was read, for instance because the launcher
    // did not start, at least one failure is reported, so that zeros don't pass for a result.
    if (!b.empty() && cost.ratio == 0) {
        cost.failed = std::max(cost.failed, 1);
    }
    return cost;
}

}  // namespace kiro::bench
