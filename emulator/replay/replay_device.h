#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "recording_script.h"
#include "replay_verdict.h"

namespace kiro::emu {

// The recorded device on a SOCK_SEQPACKET Unix socket, spoken to as any emulated device is:
// each report the tool sends must be the next one recorded, and is answered with the
// reports the device sent after it. The interface leaves and comes back where the recording
// says it did. The first report that differs fails the verdict, and the device then
// vanishes: its connections close and its socket file goes.
class ReplayDevice {
public:
    // keepTiming: answers wait as long as the device took; otherwise at once. Comings and
    // goings of the interface always keep their recorded times.
    ReplayDevice(const RecordingScript& script, std::filesystem::path socketPath, bool keepTiming,
                 ReplayVerdict& verdict);
    ~ReplayDevice();
    ReplayDevice(const ReplayDevice&) = delete;
    ReplayDevice& operator=(const ReplayDevice&) = delete;

    bool IsListening() const { return m_listening; }
    const std::string& Error() const { return m_error; }
    // Why the replay is not complete (the steps never reached), empty when it is.
    std::string Unfinished() const;

private:
    // Callers are the replay's thread.
    void Run();
    bool Listen();
    void Vanish();
    // Does the steps before the next report the tool sends, due or not.
    void CatchUp();
    void Perform(const DeviceStep& step);
    void OnReport(int fd, const RecordedReport& report);

    const RecordingScript& m_script;
    std::filesystem::path m_path;
    bool m_keepTiming;
    ReplayVerdict& m_verdict;
    std::string m_error;
    bool m_listening = false;
    int m_wake[2] = {-1, -1};
    int m_listenFd = -1;
    std::vector<int> m_connections;
    int m_current = -1;  // the connection the last report came on
    std::chrono::steady_clock::time_point m_lastReal;
    long long m_lastT = 0;
    std::atomic<std::size_t> m_next{0};
    std::thread m_thread;
};

}  // namespace kiro::emu
