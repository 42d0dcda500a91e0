#include "service/url_parts.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace kiro {

namespace {

struct CUrlDelete {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

using UrlHandle = std::unique_ptr<CURLU, CUrlDelete>;

// A part as it was written; nullopt when the URL has none.
std::optional<std::string> Part(const UrlHandle& url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url.get(), part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string value = text;
    curl_free(text);
    return value;
}

// The parsed URL and whether it named its scheme; no handle when libcurl refuses it.
struct CParsed {
    UrlHandle url;
    bool hasScheme = false;
};

CParsed Parse(const std::string& text)
{
    constexpr unsigned int ANY_SCHEME = CURLU_NON_SUPPORT_SCHEME;
    CParsed parsed{UrlHandle(curl_url()), true};
    if (!parsed.url) {
        return {};
    }
    if (curl_url_set(parsed.url.get(), CURLUPART_URL, text.c_str(), ANY_SCHEME) == CURLUE_OK) {
        return parsed;
    }
    // "user:password@proxy:3128": a proxy may be named without its scheme.
    parsed.hasScheme = false;
    if (curl_url_set(parsed.url.get(), CURLUPART_URL, text.c_str(),
                     ANY_SCHEME | CURLU_DEFAULT_SCHEME) == CURLUE_OK) {
        return parsed;
    }
    return {};
}

// "user:password", ":password" or "user" as written; empty when the URL has neither.
std::string UserInfo(const UrlHandle& url)
{
    const std::optional<std::string> user = Part(url, CURLUPART_USER);
    const std::optional<std::string> password = Part(url, CURLUPART_PASSWORD);
    if (!user && !password) {
        return {};
    }
    return user.value_or("") + (password ? ":" + *password : "");
}

}  // namespace

CUrlParts SplitUrl(const std::string& url)
{
    const CParsed parsed = Parse(url);
    if (!parsed.url) {
        return {};
    }
    CUrlParts parts;
    if (parsed.hasScheme) {
        parts.scheme = Part(parsed.url, CURLUPART_SCHEME).value_or("");
    }
    parts.userInfo = UserInfo(parsed.url);
    parts.authority = Part(parsed.url, CURLUPART_HOST).value_or("");
    if (const std::optional<std::string> port = Part(parsed.url, CURLUPART_PORT)) {
        parts.authority += ":" + *port;
    }
    parts.rest = Part(parsed.url, CURLUPART_PATH).value_or("/");
    if (const std::optional<std::string> query = Part(parsed.url, CURLUPART_QUERY)) {
        parts.rest += "?" + *query;
    }
    if (const std::optional<std::string> fragment = Part(parsed.url, CURLUPART_FRAGMENT)) {
        parts.rest += "#" + *fragment;
    }
    return parts;
}

std::string ShownUrl(const std::string& url)
{
    constexpr const char* HIDDEN = "***";
    const CParsed parsed = Parse(url);
    if (!parsed.url) {
        return url.find('@') == std::string::npos ? url : HIDDEN;
    }
    const std::string userInfo = UserInfo(parsed.url);
    if (userInfo.empty() && !Part(parsed.url, CURLUPART_USER)) {
        return url;
    }
    // The user part starts right after "scheme://"; only it is replaced, byte for byte.
    const std::size_t start =
        parsed.hasScheme ? Part(parsed.url, CURLUPART_SCHEME).value_or("").size() + 3 : 0;
    const std::string written = userInfo + "@";
    if (url.compare(start, written.size(), written) != 0) {
        return HIDDEN;
    }
    return url.substr(0, start) + HIDDEN + "@" + url.substr(start + written.size());
}

}  // namespace kiro
