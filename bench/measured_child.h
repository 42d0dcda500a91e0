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

}  // namespace kiro::bench
