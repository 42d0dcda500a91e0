#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "recording_script.h"
#include "replay_verdict.h"

namespace kiro::emu {

// The recorded service over HTTP on 127.0.0.1: each GET is answered with the recorded reply
// of the first exchange not yet answered that has the same path and query (exchanges from
// several threads may come in another order). A request the recording does not have fails
// the verdict; once it has failed, connections are closed unanswered.
class ReplayService {
public:
    ReplayService(const RecordingScript& script, ReplayVerdict& verdict);
    ~ReplayService();
    ReplayService(const ReplayService&) = delete;
    ReplayService& operator=(const ReplayService&) = delete;

    // Serves on 127.0.0.1 (port 0: a free port); false when it cannot listen.
    bool Start(int port);
    std::string BaseUrl() const;
    // The exchanges never asked for, empty when there are none.
    std::string Unfinished() const;

private:
    void Run();
    void Serve(int fd);
    // The reply for target, or nullptr (the verdict then failed).
    const ServiceStep* Take(const std::string& target);

    const RecordingScript& m_script;
    ReplayVerdict& m_verdict;
    int m_listenFd = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<bool> m_answered;
    int m_requests = 0;
    std::thread m_thread;
};

}  // namespace kiro::emu
