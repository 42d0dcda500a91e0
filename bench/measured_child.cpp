#include "measured_child.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return std::strtod(last.c_str(), nullptr) / 1024.0;
}

}  // namespace

ChildCost RunMeasured(const std::vector<std::string>& program,
                      const std::map<std::string, std::string>& env)
{
    char report[] = "/tmp/kiro-peak-XXXXXX";
    const int reportFd = mkstemp(report);
    if (reportFd >= 0) {
        close(reportFd);
    }
    std::vector<std::string> argv = {"/usr/bin/time", "-f", "%M", "-o", report};
    argv.insert(argv.end(), program.begin(), program.end());
    ChildCost cost;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) {
        return cost;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peakMiB = PeakMiB(report);
    unlink(report);
    return cost;
}

}  // namespace kiro::bench
