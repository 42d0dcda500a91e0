#pragma once

#include <string>

namespace kiro {

// "scheme://user:password@host:port/path?query" in the parts that messages need, as libcurl's
// URL parser reads it. Without a scheme the URL is read as libcurl reads a proxy's, and the
// scheme is left empty. A URL that libcurl will not take gives no parts at all.
struct CUrlParts {
    std::string scheme;     // in lower case
    std::string userInfo;   // user name and password as written, empty when none
    std::string authority;  // host and port as written
    std::string rest;       // the path ("/" at least), then the query and fragment
};
CUrlParts SplitUrl(const std::string& url);

// url as it may be shown or logged: a user name and password in it become "***", and every
// other byte stays as it was (request forms keep their percent-encoding). A URL that libcurl
// will not take and that may hold a password is shown as "***" whole.
std::string ShownUrl(const std::string& url);

}  // namespace kiro
