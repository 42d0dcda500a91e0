#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "sample_areas.h"
#include "service_options.h"

namespace kiro::emu {

inline constexpr const char* SCRIPT_PATH = "/kiro/index2.php";

// The emulated update service: an HTTP server on 127.0.0.1 that answers the update script's
// requests from sample data of its own, with fault modes for tests.
class ServiceEmulator {
public:
    explicit ServiceEmulator(ServiceOptions options = {});
    ~ServiceEmulator();  // stops
    ServiceEmulator(const ServiceEmulator&) = delete;
    ServiceEmulator& operator=(const ServiceEmulator&) = delete;

    // Serves on 127.0.0.1 (port 0: a free port); returns once it accepts connections.
    bool Start(int port = 0);
    void Stop();
    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

    void SetFault(FaultMode mode);  // every request until set back to None
    // Answers requests with this md with exactly these bytes (no fault changes them, though
    // DropMidBody, SlowBody, NeverAnswer and HtmlErrorPage still decide how they go out).
    void SetRawReply(int md, std::string bytes);
    void ClearRawReplies();

    // Holds each request with this md before it is answered, until it is released, so that a
    // test can keep a request running; md 0 holds nothing. Stop ends every hold.
    void HoldRequests(int md);
    // Requests held now, waiting to be released.
    int HeldCount() const;
    // Lets the oldest held request be answered; false when none is held. It is answered with
    // the data and the fault mode of that moment.
    bool ReleaseOne();

    // Request target of every request, as received, in order: "/kiro/index2.php?md=1".
    std::vector<std::string> RequestLog() const;
    void ClearRequestLog();

    // Sample data.
    const std::vector<Area>& Areas() const;
    std::shared_ptr<const Catalogue> GetCatalogue() const;
    void SetCatalogue(Catalogue catalogue);
    std::string NewestCourseDate() const;
    void SetNewestCourseDate(std::string date);
    std::string CourseStamp(std::uint16_t n, std::uint8_t s, std::uint16_t g) const;
    std::string NewestToolVersion() const;
    void SetNewestToolVersion(std::string version);
    std::string NewestSystemVersion() const;
    void SetNewestSystemVersion(std::string version);

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

}  // namespace kiro::emu
