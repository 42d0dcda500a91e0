#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kiro::test {

// A one-connection-at-a-time TCP server on 127.0.0.1 that answers every request with the
// same bytes, written as given: for checks below HTTP (exact request head, broken framing,
// stalls) that a real HTTP server would not produce.
class CRawHttpServer {
public:
    struct Script {
        std::string head;             // sent once the request head is in
        std::string body;             // sent after the head
        bool stallAfterSend = false;  // keep the connection open, silent, until Stop
        bool holdBody = false;        // send the body only once ReleaseBody is called
    };

    explicit CRawHttpServer(Script script);
    ~CRawHttpServer();

    CRawHttpServer(const CRawHttpServer&) = delete;
    CRawHttpServer& operator=(const CRawHttpServer&) = delete;

    // Silent server: accepts, reads, never answers.
    static Script NeverAnswers() { return Script{"", "", true, {}}; }
    // "HTTP/1.1 200 OK" with Content-Length and the body.
    static Script Ok(std::string body);

    std::uint16_t Port() const { return m_port; }
    std::string Url(const std::string& target) const;
    // The request heads received, each up to and including its blank line.
    std::vector<std::string> Requests() const;
    // Lets a held body go out (holdBody).
    void ReleaseBody();
    void Stop();

private:
    void Serve();
    void Handle(int connection);
    bool Stopping() const { return m_stop.load(std::memory_order_acquire); }
    // False when the server stopped first.
    bool WaitForBodyRelease();

    Script m_script;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bodyReleased = false;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 that nothing listens on: bound, then closed again.
std::uint16_t ClosedLoopbackPort();

}  // namespace kiro::test
