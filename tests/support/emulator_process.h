#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kiro::test {

// kiro-device-emulator running beside the test, its standard output read line by line.
// The destructor kills it if Stop was not called.
class EmulatorProcess {
public:
    // With errorFile, its standard error goes to that file; otherwise it is this process's.
    explicit EmulatorProcess(const std::vector<std::string>& arguments,
                             const std::string& errorFile = {});
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // The next line it prints, without the newline; empty when none comes in time or it
    // ends first.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Sends SIGTERM and returns its exit status (128 + signal when a signal ended it).
    int Stop();
    // Sends SIGKILL, as a crash or a pulled cable would end it, and returns its status.
    int Kill();
    // Waits for it to end by itself.
    int Wait();

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};

}  // namespace kiro::test
