/*
 * Runs an HTTP server on the loopback address from a listener thread and can make it misbehave on
 * demand. A GET request is logged, perhaps held, given the current fault, and answered with a raw
 * reply or the script's answer, which Send passes on from shared bytes. One mutex guards the
 * fault, raw replies, log, hold counters and stop flag, and one condition variable wakes the
 * handlers that wait on them. Stop must set the flag before it joins the listener, or waiting
 * handlers would not return. ServiceEmulator itself only forwards to the inner Server.
 */
#include "service_emulator.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "update_script.h"

namespace kiro::emu {

namespace {

constexpr const char* HOST = "127.0.0.1";
constexpr const char* BINARY = "application/octet-stream";

void HtmlPage(httplib::Response& res, int status, const std::string& title)
{
    res.status = status;
    const std::string heading = std::to_string(status) + " " + title;
    res.set_content("<!DOCTYPE html>\n<html><head><title>" + heading +
                        "</title></head>\n<body><h1>" + heading + "</h1></body></html>\n",
                    "text/html");
}

// The whole text must be a number that fits an int: "12" gives 12, while "12x", an empty text or
// an overflow gives nullopt.
std::optional<int> MdOf(const httplib::Request& req)
{
    if (!req.has_param("md")) {
        return std::nullopt;
    }
    const std::string text = req.get_param_value("md");
    int md = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, md);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return md;
}

// The content faults: a broken magic, or a body one short or one or two long of its frame.
// The bytes may be shared with other requests, so a spoiled reply is a copy.
void Spoil(ScriptReply& reply, FaultMode fault)
{
    // Leaves before the copy, so that a large package is not duplicated when there is nothing to
    // spoil.
    if (fault != FaultMode::WrongMagic && fault != FaultMode::BodyShortByOne &&
        fault != FaultMode::BodyLongByOne && fault != FaultMode::BodyLongByTwo) {
        return;
    }
    std::string bytes = *reply.bytes;
    switch (fault) {
        case FaultMode::WrongMagic:
            if (bytes.size() < 3) {
                return;
            }
            // Turns the zero byte after "QZ" into 1; the size and the length field stay right.
            bytes[2] = 1;
            break;
        case FaultMode::BodyShortByOne:
            // A reply without a length field has no frame to fall short of, so it goes out
            // unchanged.
            if (!reply.lengthFramed || bytes.empty()) {
                return;
            }
            bytes.pop_back();
            break;
        case FaultMode::BodyLongByOne:
            if (!reply.lengthFramed) {
                return;
            }
            bytes.push_back('\x5A');
            break;
        case FaultMode::BodyLongByTwo:
            if (!reply.lengthFramed) {
                return;
            }
            bytes.append("\x5A\x5A");
            break;
        default:
            return;
    }
    reply.bytes = std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

// Holds the state behind ServiceEmulator. m_http, m_listener and m_port are used without the
// mutex, so Start, Stop and Port must not overlap each other; the members under m_mutex are shared
// with the handler threads.
class ServiceEmulator::Server {
public:
    // The slow-body members are declared before m_script, so they are read from options before it
    // is moved away. A piece of at least 1 byte makes sure a slow body advances.
    explicit Server(ServiceOptions options)
        : m_slowPiece(std::max<std::size_t>(options.slowPieceBytes, 1)),
          m_slowPause(options.slowPause),
          m_script(std::move(options))
    {
    }

    // Destroying a thread that is still joinable would end the program, so the listener is joined
    // here.
    ~Server() { Stop(); }

    bool Start(int port);
    void Stop();
    int Port() const;

    void SetFault(FaultMode mode)
    {
        const std::lock_guard lock(m_mutex);
        m_fault = mode;
    }
    void SetRawReply(int md, std::string bytes)
    {
        const std::lock_guard lock(m_mutex);
        // A reply already being sent keeps the old bytes alive through its own pointer.
        m_rawReplies[md] = std::make_shared<const std::string>(std::move(bytes));
    }
    void ClearRawReplies()
    {
        const std::lock_guard lock(m_mutex);
        m_rawReplies.clear();
    }
    void HoldRequests(int md)
    {
        const std::lock_guard lock(m_mutex);
        // 0 holds no new requests. Those already waiting stay until ReleaseOne or Stop lets them
        // go.
        m_holdMd = md;
    }
    int HeldCount() const
    {
        const std::lock_guard lock(m_mutex);
        // With 5 arrived and 2 released, 3 are still held.
        return m_heldArrived - m_heldReleased;
    }
    bool ReleaseOne()
    {
        {
            const std::lock_guard lock(m_mutex);
            // Refusing here keeps releases from being saved up for requests that have not come
            // yet.
            if (m_heldReleased == m_heldArrived) {
                return false;
            }
            ++m_heldReleased;
        }
        // All waiters are woken because they wait for different things: a single wake-up could go
        // to a slow body and leave the released request asleep.
        m_stopSignal.notify_all();
        return true;
    }
    std::vector<std::string> RequestLog() const
    {
        const std::lock_guard lock(m_mutex);
        return m_log;
    }
    void ClearRequestLog()
    {
        const std::lock_guard lock(m_mutex);
        m_log.clear();
    }

    UpdateScript& Script() { return m_script; }
    const UpdateScript& Script() const { return m_script; }

private:
    void Configure(httplib::Server& http);
    void Handle(const httplib::Request& req, httplib::Response& res);
    std::optional<ScriptReply> Reply(const httplib::Request& req, FaultMode fault) const;
    void Send(httplib::Response& res, std::shared_ptr<const std::string> body, FaultMode fault);
    FaultMode Fault() const;
    // Waits for the pause of a slow body; false once the server is stopping.
    bool Pause();
    void WaitForStop();
    // Waits while requests with the held md are held; held ones go in the order they came.
    void WaitWhileHeld(const httplib::Request& req);

    const std::size_t m_slowPiece;
    const std::chrono::milliseconds m_slowPause;
    // Belongs to the Server and not to one run, so it outlasts Stop and a new Start.
    UpdateScript m_script;

    // Set only while the server runs; Start, Stop and Port use it as the running flag.
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_listener;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
    FaultMode m_fault = FaultMode::None;
    std::map<int, std::shared_ptr<const std::string>> m_rawReplies;
    std::vector<std::string> m_log;
    int m_holdMd = 0;
    // Both counters only grow. A held request's ticket is the arrival count before it, and it may
    // go once the released count is above its ticket.
    int m_heldArrived = 0;
    int m_heldReleased = 0;
};

void ServiceEmulator::Server::Configure(httplib::Server& http)
{
    // One request per connection, as the tool makes them; no idle connection can then hold
    // up Stop.
    http.set_keep_alive_max_count(1);
    // Runs before routing, so requests that are later held or answered with a 404 are in the log
    // too. Unhandled lets the normal routing go on.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        const std::lock_guard lock(m_mutex);
        m_log.push_back(req.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Takes every path, so that the faults also apply to wrong ones; Handle checks the path
    // itself.
    http.Get(".*",
             [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // Whatever httplib itself refuses (another method, a malformed request) gets a page too.
    const httplib::Server::HandlerWithResponse errorPage = [](const httplib::Request&,
                                                              httplib::Response& res) {
        // Pages made by Handle already have a body and must not be replaced.
        if (!res.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        HtmlPage(res, res.status, res.status == 404 ? "Not Found" : "Error");
        return httplib::Server::HandlerResponse::Handled;
    };
    http.set_error_handler(errorPage);
}

bool ServiceEmulator::Server::Start(int port)
{
    // A second Start without a Stop between is refused, as is a port out of range.
    if (m_http || port < 0 || port > 65535) {
        return false;
    }
    auto http = std::make_unique<httplib::Server>();
    Configure(*http);
    const int bound =
        port == 0 ? http->bind_to_any_port(HOST) : (http->bind_to_port(HOST, port) ? port : -1);
    if (bound <= 0) {
        return false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // Tells the loop below that listening has ended, which would otherwise wait forever if the
    // server never came up. It is shared because the thread uses it as well.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_listener = std::thread([server = http.get(), ended] {
        server->listen_after_bind();
        ended->store(true, std::memory_order_release);
    });
    // Stop only takes effect on a running server, so wait until its accept loop runs.
    while (!http->is_running() && !ended->load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!http->is_running()) {
        // The thread works on a plain pointer to the server, so it must end before http is
        // destroyed on return.
        m_listener.join();
        return false;
    }
    // Stored only on success, so after a failed Start the object still counts as stopped and Start
    // can be tried again.
    m_http = std::move(http);
    m_port = bound;
    return true;
}

void ServiceEmulator::Server::Stop()
{
    if (!m_http) {
        return;
    }
    {
        // Set under the mutex, so a handler cannot test the flag, miss the notification and then
        // go to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_http->stop();
    // Must come before the reset, since the listener thread still uses the server object.
    m_listener.join();
    m_http.reset();
}

int ServiceEmulator::Server::Port() const
{
    return m_http ? m_port : 0;
}

FaultMode ServiceEmulator::Server::Fault() const
{
    const std::lock_guard lock(m_mutex);
    return m_fault;
}

bool ServiceEmulator::Server::Pause()
{
    std::unique_lock lock(m_mutex);
    // wait_for returns the value of the predicate, so a pause that runs its full time gives true
    // and a stop gives false at once.
    return !m_stopSignal.wait_for(lock, m_slowPause, [this] { return m_stopping; });
}

void ServiceEmulator::Server::WaitForStop()
{
    std::unique_lock lock(m_mutex);
    m_stopSignal.wait(lock, [this] { return m_stopping; });
}

void ServiceEmulator::Server::WaitWhileHeld(const httplib::Request& req)
{
    const auto md = MdOf(req);
    std::unique_lock lock(m_mutex);
    // A request without a readable md is never held.
    if (!md || *md != m_holdMd || m_holdMd == 0) {
        return;
    }
    // Three held requests get tickets 0, 1 and 2; the first ReleaseOne raises the released count
    // to 1, which frees ticket 0 only. The wait gives up the mutex, so other requests go on
    // meanwhile.
    const int ticket = m_heldArrived++;
    m_stopSignal.wait(lock, [this, ticket] { return m_stopping || ticket < m_heldReleased; });
}

std::optional<ScriptReply> ServiceEmulator::Server::Reply(const httplib::Request& req,
                                                          FaultMode fault) const
{
    if (const auto md = MdOf(req)) {
        const std::lock_guard lock(m_mutex);
        const auto raw = m_rawReplies.find(*md);
        if (raw != m_rawReplies.end()) {
            // A raw reply takes the place of the script's answer and skips Spoil, so it goes out
            // as it was set; the faults in Send still apply to it.
            return ScriptReply{raw->second, false};
        }
    }
    auto reply = m_script.Answer(req.params);
    if (reply) {
        Spoil(*reply, fault);
    }
    return reply;
}

void ServiceEmulator::Server::Handle(const httplib::Request& req, httplib::Response& res)
{
    WaitWhileHeld(req);
    // Read after the hold, so a fault set while a request is held applies to it. It is read once,
    // so one request sees the same fault throughout.
    const FaultMode fault = Fault();
    if (fault == FaultMode::NeverAnswer) {
        // Keeps the handler thread until Stop; the page after it is only a way to end the request.
        WaitForStop();
        HtmlPage(res, 503, "Service Unavailable");
        return;
    }
    if (fault == FaultMode::HtmlErrorPage) {
        HtmlPage(res, 500, "Internal Server Error");
        return;
    }
    if (req.path != SCRIPT_PATH) {
        HtmlPage(res, 404, "Not Found");
        return;
    }
    auto reply = Reply(req, fault);
    if (!reply) {
        HtmlPage(res, 404, "Not Found");
        return;
    }
    Send(res, std::move(reply->bytes), fault);
}

// The providers capture body by value because httplib calls them after Handle has returned, and
// their pointer keeps the bytes alive until then.
void ServiceEmulator::Server::Send(httplib::Response& res, std::shared_ptr<const std::string> body,
                                   FaultMode fault)
{
    if (fault == FaultMode::DropMidBody) {
        // The full size is announced but only half is sent: of 101 bytes, the first call writes 50
        // and the next, at offset 50, returns false.
        const std::size_t cut = body->size() / 2;
        res.set_content_provider(
            body->size(), BINARY,
            [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset >= cut) {
                    return false;  // closes the connection mid-body
                }
                return sink.write(body->data() + offset, cut - offset);
            });
        return;
    }
    if (fault == FaultMode::SlowBody) {
        res.set_content_provider(
            body->size(), BINARY,
            [this, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // With pieces of 4 bytes, a body of 10 goes out as 4, 4 and 2, with a pause after
                // each. A stop during a pause returns false and ends the reply early.
                const std::size_t piece = std::min(length, m_slowPiece);
                return sink.write(body->data() + offset, piece) && Pause();
            });
        return;
    }
    if (body->empty()) {
        res.set_content(std::string(), BINARY);  // a provider of no bytes is never asked
        return;
    }
    // Sent from the shared bytes: a copy of a large package per request would be counted
    // before its first byte.
    res.set_content_provider(
        body->size(), BINARY,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, std::min(length, body->size() - offset));
        });
}

ServiceEmulator::ServiceEmulator(ServiceOptions options)
    : m_server(std::make_unique<Server>(std::move(options)))
{
}

// Defaulted here because unique_ptr needs the complete Server type to delete it.
ServiceEmulator::~ServiceEmulator() = default;

bool ServiceEmulator::Start(int port)
{
    return m_server->Start(port);
}
void ServiceEmulator::Stop()
{
    m_server->Stop();
}
int ServiceEmulator::Port() const
{
    return m_server->Port();
}

std::string ServiceEmulator::BaseUrl() const
{
    // Port is 0 while the server is not running, so the URL is of use only after a successful
    // Start.
    return std::string("http://") + HOST + ":" + std::to_string(Port());
}

void ServiceEmulator::SetFault(FaultMode mode)
{
    m_server->SetFault(mode);
}
void ServiceEmulator::SetRawReply(int md, std::string bytes)
{
    m_server->SetRawReply(md, std::move(bytes));
}
void ServiceEmulator::ClearRawReplies()
{
    m_server->ClearRawReplies();
}
void ServiceEmulator::HoldRequests(int md)
{
    m_server->HoldRequests(md);
}
int ServiceEmulator::HeldCount() const
{
    return m_server->HeldCount();
}
bool ServiceEmulator::ReleaseOne()
{
    return m_server->ReleaseOne();
}
std::vector<std::string> ServiceEmulator::RequestLog() const
{
    return m_server->RequestLog();
}
void ServiceEmulator::ClearRequestLog()
{
    m_server->ClearRequestLog();
}

// This and the calls below go straight to the script and do not take Server's mutex.
const std::vector<Area>& ServiceEmulator::Areas() const
{
    return m_server->Script().Areas();
}
std::shared_ptr<const Catalogue> ServiceEmulator::GetCatalogue() const
{
    return m_server->Script().GetCatalogue();
}
void ServiceEmulator::SetCatalogue(Catalogue catalogue)
{
    m_server->Script().SetCatalogue(std::move(catalogue));
}
std::string ServiceEmulator::NewestCourseDate() const
{
    return m_server->Script().NewestCourseDate();
}
void ServiceEmulator::SetNewestCourseDate(std::string date)
{
    m_server->Script().SetNewestCourseDate(std::move(date));
}

std::string ServiceEmulator::CourseStamp(std::uint16_t n, std::uint8_t s, std::uint16_t g) const
{
    return m_server->Script().CourseStamp(n, s, g);
}

std::string ServiceEmulator::NewestToolVersion() const
{
    return m_server->Script().NewestToolVersion();
}
void ServiceEmulator::SetNewestToolVersion(std::string version)
{
    m_server->Script().SetNewestToolVersion(std::move(version));
}
std::string ServiceEmulator::NewestSystemVersion() const
{
    return m_server->Script().NewestSystemVersion();
}
void ServiceEmulator::SetNewestSystemVersion(std::string version)
{
    m_server->Script().SetNewestSystemVersion(std::move(version));
}

}  // namespace kiro::emu
