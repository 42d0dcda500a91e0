/*
 * Default streaming and cancellable opening, built on the plain Read and Open calls.
 */
#include "service/http_exchange.h"

#include <array>

namespace kiro {

EHttpBodyEnd IHttpReply::Stream(IHttpBodySink& sink)
{
    std::array<std::uint8_t, std::size_t{16} * 1024> piece{};
    for (;;) {
        const std::size_t n = Read(piece.data(), piece.size());
        if (n > 0 && !sink.Take(piece.data(), n)) {
            return EHttpBodyEnd::Stopped;
        }
        // A body of exactly 16384 bytes needs a second Read, which returns 0 and ends the loop.
        if (n < piece.size()) {
            return Failed() ? EHttpBodyEnd::Broken : EHttpBodyEnd::Complete;
        }
    }
}

std::unique_ptr<IHttpReply> IHttpClient::OpenCancellable(const std::string& url,
                                                         const CancelFlag& /*cancel*/)
{
    return Open(url);
}

}  // namespace kiro
