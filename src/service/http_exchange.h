#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/progress_sink.h"

namespace kiro {

// Takes body bytes in the pieces the transport brings them, without a copy in between.
class IHttpBodySink {
public:
    virtual ~IHttpBodySink() = default;
    // False stops the transfer; the piece counts as not taken.
    virtual bool Take(const std::uint8_t* data, std::size_t size) = 0;
};

// How a streamed body ended.
enum class EHttpBodyEnd {
    Complete,  // every byte was taken
    Stopped,   // the sink refused a piece
    Broken,    // the transfer broke off, or the cancel flag ended it
};

// The body of one HTTP GET, read in order. One reply is one exchange: its session is created
// for the request and ended when the reply is destroyed.
class IHttpReply {
public:
    virtual ~IHttpReply() = default;
    // Copies up to count body bytes into buffer. Returns fewer than count only at the end of
    // the body, or when the transfer failed (then Failed() is true).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // True once the transfer broke off (reset, time-out, cancel); such a reply counts as an
    // address that cannot be opened.
    virtual bool Failed() const = 0;
    // Hands the rest of the body to sink as it arrives. The default reads in pieces.
    virtual EHttpBodyEnd Stream(IHttpBodySink& sink);
};

// What became of one exchange, so that a person can be told why the service was not reached.
struct CHttpOutcome {
    std::string url;
    long status = 0;          // HTTP status of the reply head; 0 when no head came
    std::string contentType;  // the reply head's Content-Type; empty when it named none
    std::string error;        // why the exchange broke off, in libcurl's words; empty if it did not
    // No connection could be made to the first hop: the proxy when one is used, else the host.
    bool connectFailed = false;
    int connectErrno = 0;  // the system's reason for that, when it gave one (ECONNREFUSED)
};

class IHttpObserver {
public:
    virtual ~IHttpObserver() = default;
    // Called on the exchange's thread when the reply head is in or the exchange fails, and
    // again if it breaks off later.
    virtual void Observe(const CHttpOutcome& outcome) = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Sends the GET. nullptr when the address cannot be opened (host not found, refused,
    // TLS failure, time-out before the reply starts).
    virtual std::unique_ptr<IHttpReply> Open(const std::string& url) = 0;
    // As Open, and every wait of the exchange, for the reply head or for body bytes, also
    // ends soon after cancel is set; the reply then reads as failed. The default cannot cut
    // a wait short.
    virtual std::unique_ptr<IHttpReply> OpenCancellable(const std::string& url,
                                                        const CancelFlag& cancel);
};

}  // namespace kiro
