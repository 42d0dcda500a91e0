#pragma once

#include <string>

namespace kiro {

// "scheme://user:password@host:port/path?query" in the parts that messages and proxy choice
// need. Without "://" the whole start is taken as the authority and the scheme is empty.
struct CUrlParts {
    std::string scheme;     // as written
    std::string userInfo;   // user name and password, empty when none
    std::string authority;  // host and port
    std::string rest;       // from the path, query or fragment on
};
CUrlParts SplitUrl(const std::string& url);

// url as it may be shown or logged: a user name and password in it become "***".
std::string ShownUrl(const std::string& url);

}  // namespace kiro
