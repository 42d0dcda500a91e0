// A small launcher that times two programs against each other, A B A B ..., as whole
// processes: started from this small process, so that neither pays for a large parent's
// pages, and each one's peak is its own. Prints the medians and the median of the ratios.
// A program whose last line of output is a number of seconds (its own timing of the part that
// matters, as `curl -w '%{time_total}'` gives) has that compared too.
//   kiro_bench_paired RUNS PROGRAM [ARG ...] [--vs PROGRAM [ARG ...]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    double saidSeconds = 0;  // what the program printed last; 0 when not a number
    bool failed = true;
};

// Everything the program writes, read while it runs so that it never waits on a full pipe.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return text;
}

double LastLineSeconds(const std::string& text)
{
    const std::size_t end = text.find_last_not_of("\n");
    if (end == std::string::npos) {
        return 0;
    }
    const std::size_t newline = text.rfind('\n', end);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    const std::string line = text.substr(start, end + 1 - start);
    char* rest = nullptr;
    const double seconds = std::strtod(line.c_str(), &rest);
    return rest != line.c_str() && *rest == '\0' && seconds > 0 ? seconds : 0;
}

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Run RunOnce(const std::vector<std::string>& program)
{
    std::vector<char*> args;
    for (const std::string& arg : program) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    int output[2] = {-1, -1};
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return Run{};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    Run run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return run;
    }
    const std::string said = ReadAll(output[0]);
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.saidSeconds = LastLineSeconds(said);
    run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Print(const char* name, const std::vector<Run>& runs)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> said;
    double peak = 0;
    int failed = 0;
    for (const Run& run : runs) {
        wall.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
        said.push_back(run.saidSeconds);
        peak = std::max(peak, run.peakMiB);
        failed += run.failed ? 1 : 0;
    }
    std::printf("%s %.6f %.6f %.2f %d %.6f\n", name, Median(wall), Median(cpu), peak, failed,
                Median(said));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARG ...] [--vs PROGRAM [ARG ...]]\n",
                     argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    std::vector<std::string> a;
    std::vector<std::string> b;
    std::vector<std::string>* into = &a;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--vs") {
            into = &b;
            continue;
        }
        into->emplace_back(argv[i]);
    }
    if (count < 1 || a.empty() || (into == &b && b.empty())) {
        return 2;
    }
    // One of each first, so that both start from a warm page cache.
    RunOnce(a);
    if (!b.empty()) {
        RunOnce(b);
    }
    std::vector<Run> runsA;
    std::vector<Run> runsB;
    std::vector<double> ratios;
    std::vector<double> saidRatios;
    for (int i = 0; i < count; ++i) {
        runsA.push_back(RunOnce(a));
        if (!b.empty()) {
            runsB.push_back(RunOnce(b));
            ratios.push_back(runsA.back().seconds / runsB.back().seconds);
            const double saidB = runsB.back().saidSeconds;
            saidRatios.push_back(saidB > 0 ? runsA.back().saidSeconds / saidB : 0);
        }
    }
    Print("a", runsA);
    if (!b.empty()) {
        Print("b", runsB);
        std::printf("ratio %.6f %.6f\n", Median(ratios), Median(saidRatios));
    }
    return 0;
}
