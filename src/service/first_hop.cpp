/*
 * Finds out which address libcurl would connect to first, without connecting. Ask sets up a
 * connect-only transfer whose socket callback notes the address in a local string and refuses the
 * socket. The public functions differ only in the proxy and no-proxy settings they pass. The
 * answer is that string; the transfer's own result is ignored.
 */
#include "service/first_hop.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <array>
#include <memory>

namespace kiro {

namespace {

struct CEasyDelete {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// Gives an empty string for other address families, so RefuseSocket's string stays empty and a
// later address can still fill it.
std::string AddressText(const sockaddr* address)
{
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size());
        return std::string(text.data()) + ":" + std::to_string(ntohs(in->sin_port));
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &in6->sin6_addr, text.data(), text.size());
        // The brackets keep the colons of the address apart from the one before the port, as in
        // "[::1]:443".
        return "[" + std::string(text.data()) + "]:" + std::to_string(ntohs(in6->sin6_port));
    }
    return {};
}

// Keeps the first address libcurl tries and gives it no socket, so nothing goes out.
curl_socket_t RefuseSocket(void* data, curlsocktype purpose, curl_sockaddr* address)
{
    auto* hop = static_cast<std::string*>(data);
    // libcurl may ask again for further addresses of the same host, and the empty test keeps those
    // from replacing the first.
    if (purpose == CURLSOCKTYPE_IPCXN && hop->empty()) {
        *hop = AddressText(&address->addr);
    }
    return CURL_SOCKET_BAD;
}

// proxy: none for the environment's; noProxy: none for the environment's.
std::string Ask(const std::string& url, const char* proxy, const char* noProxy)
{
    constexpr long RESOLVE_LIMIT_MS = 10000;
    const std::unique_ptr<CURL, CEasyDelete> easy(curl_easy_init());
    if (!easy) {
        return {};
    }
    std::string hop;
    CURL* handle = easy.get();
    bool ready =
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, RESOLVE_LIMIT_MS) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, RefuseSocket) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &hop) == CURLE_OK;
    // Null leaves the choice to the environment, whereas an empty string is a setting of its own:
    // no proxy at all here, no exempted hosts for CURLOPT_NOPROXY.
    if (ready && proxy != nullptr) {
        ready = curl_easy_setopt(handle, CURLOPT_PROXY, proxy) == CURLE_OK;
    }
    if (ready && noProxy != nullptr) {
        ready = curl_easy_setopt(handle, CURLOPT_NOPROXY, noProxy) == CURLE_OK;
    }
    if (!ready) {
        return {};
    }
    // Always fails: the only socket it could have was refused.
    curl_easy_perform(handle);
    return hop;
}

}  // namespace

std::string FirstHop(const std::string& url)
{
    return Ask(url, nullptr, nullptr);
}

std::string FirstHopPastNoProxy(const std::string& url)
{
    return Ask(url, nullptr, "");
}

std::string FirstHopThrough(const std::string& url, const std::string& proxy)
{
    // The environment's no_proxy must not let the given proxy off.
    return Ask(url, proxy.c_str(), "");
}

}  // namespace kiro
