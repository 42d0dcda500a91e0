#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kiro::test {

// A program running beside the test (an emulator, the desktop program), its standard output
// read line by line. The destructor kills it if Stop was not called.
class BackgroundChild {
public:
    // With errorFile, its standard error goes to that file; otherwise it is this process's.
    // Its environment is this process's with env added.
    explicit BackgroundChild(const std::vector<std::string>& arguments,
                             const std::string& errorFile = {},
                             const std::map<std::string, std::string>& env = {});
    ~BackgroundChild();
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;

    // The next line it prints, without the newline; empty when none comes in time or it
    // ends first.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Sends SIGTERM and returns its exit status (128 + signal when a signal ended it).
    int Stop();
    // Sends SIGKILL, as a crash or a pulled cable would end it, and returns its status.
    int Kill();
    // Waits for it to end by itself.
    int Wait();
    // Waits at most timeout for it to end by itself; nothing when it still runs.
    std::optional<int> WaitFor(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};

}  // namespace kiro::test
