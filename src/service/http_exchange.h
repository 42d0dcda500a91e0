#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kiro {

// The body of one HTTP GET, read in order. One reply is one exchange: its session is created
// for the request and ended when the reply is destroyed.
class IHttpReply {
public:
    virtual ~IHttpReply() = default;
    // Copies up to count body bytes into buffer. Returns fewer than count only at the end of
    // the body, or when the transfer failed (then Failed() is true).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // True once the transfer broke off (reset, time-out); such a reply counts as an address
    // that cannot be opened.
    virtual bool Failed() const = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Sends the GET. nullptr when the address cannot be opened (host not found, refused,
    // TLS failure, time-out before the reply starts).
    virtual std::unique_ptr<IHttpReply> Open(const std::string& url) = 0;
};

}  // namespace kiro
