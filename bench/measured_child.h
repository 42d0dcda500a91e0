#pragma once

#include <map>
#include <string>
#include <vector>

namespace kiro::bench {

// What one run of another program cost, as the kernel counted it.
struct ChildCost {
    int exitCode = -1;      // 128 + signal when a signal ended it
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // user + system
    double peakMiB = 0;     // largest resident set
};

// Runs program under GNU time with env added to this process's environment, its output
// discarded.
ChildCost RunMeasured(const std::vector<std::string>& program,
                      const std::map<std::string, std::string>& env = {});

// Two programs timed against each other by the small launcher (kiro_bench_paired), A B A B
// after one warm-up run of each: medians of the wall times, the largest peaks, and the
// median of the ratios A/B pair by pair. Without b, A alone.
struct PairedCost {
    double seconds = 0;
    double otherSeconds = 0;
    double ratio = 0;  // median of A/B
    // The medians of the seconds each program printed as its last line, and of their ratio
    // A/B; 0 where a program printed none.
    double saidSeconds = 0;
    double otherSaidSeconds = 0;
    double saidRatio = 0;
    double peakMiB = 0;
    double otherPeakMiB = 0;
    int failed = 0;  // runs of either that did not exit 0
};

PairedCost RunPaired(const std::string& launcher, int runs, const std::vector<std::string>& a,
                     const std::vector<std::string>& b,
                     const std::map<std::string, std::string>& env = {});

}  // namespace kiro::bench
