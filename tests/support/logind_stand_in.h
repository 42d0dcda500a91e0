#pragma once

#include <sys/types.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kiro::test {

// A bus of its own: a dbus-daemon that this process starts and ends, listening in folder.
class CPrivateBus {
public:
    explicit CPrivateBus(const std::filesystem::path& folder);
    ~CPrivateBus();
    CPrivateBus(const CPrivateBus&) = delete;
    CPrivateBus& operator=(const CPrivateBus&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

// Stands in for systemd-logind on a bus: owns org.freedesktop.login1 and answers Inhibit with
// the write end of a pipe, whose read end then tells when every copy has been closed.
class CLogindStandIn {
public:
    struct Call {
        std::string what, who, why, mode;
    };

    // answers false: it owns the name but never answers, as a hung logind would.
    explicit CLogindStandIn(const std::string& busAddress, bool answers = true);
    ~CLogindStandIn();
    CLogindStandIn(const CLogindStandIn&) = delete;
    CLogindStandIn& operator=(const CLogindStandIn&) = delete;

    bool IsServing() const { return m_ownsName; }
    std::vector<Call> Calls() const;
    // Runs on every Inhibit before it is answered, so a test can see what had happened then.
    void OnEachInhibit(std::function<void()> hook);
    // True once the lock of call index has been given back, waiting up to timeout for it.
    bool Released(std::size_t index, std::chrono::milliseconds timeout) const;

    // sd-bus calls this for Inhibit; self is the stand-in.
    static int OnInhibitEntry(sd_bus_message* message, void* self, sd_bus_error* error);

private:
    int OnInhibit(sd_bus_message* message, sd_bus_error* error);
    void Serve();

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    bool m_ownsName = false;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::vector<int> m_readEnds;
    std::function<void()> m_onInhibit;
    std::thread m_thread;
};

}  // namespace kiro::test
