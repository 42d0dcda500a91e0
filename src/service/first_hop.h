#pragma once

#include <string>

namespace kiro {

// The address ("ip:port", "[ip6]:port") that libcurl would connect to first for url, learned
// without connecting: the socket it asks for is refused. Empty when libcurl gets no address
// (a name that does not resolve, a URL it will not take).

// As a request would: the proxy that libcurl's own rules take from this process's
// environment, or the host itself.
std::string FirstHop(const std::string& url);
// The same with the environment's no_proxy and NO_PROXY passed over.
std::string FirstHopPastNoProxy(const std::string& url);
// Through this proxy whatever the environment says; "" for none at all.
std::string FirstHopThrough(const std::string& url, const std::string& proxy);

}  // namespace kiro
