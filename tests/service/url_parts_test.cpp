#include "service/url_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace kiro {
namespace {

TEST(UrlParts, SplitsSchemeUserHostAndRest)
{
    const struct {
        const char* url;
        CUrlParts parts;
    } cases[] = {
        {"http://host:8080/kiro?md=1", {"http", "", "host:8080", "/kiro?md=1"}},
        {"HTTPS://a:b@host", {"HTTPS", "a:b", "host", ""}},
        {"http://a:p@ss@host:1#x", {"http", "a:p@ss", "host:1", "#x"}},
        {"http://[::1]:8080?q", {"http", "", "[::1]:8080", "?q"}},
        {"http://host/a@b", {"http", "", "host", "/a@b"}},
        {"user:secret@proxy:3128", {"", "user:secret", "proxy:3128", ""}},
        {"file:///etc/passwd", {"file", "", "", "/etc/passwd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const CUrlParts parts = SplitUrl(c.url);
        EXPECT_EQ(parts.scheme, c.parts.scheme);
        EXPECT_EQ(parts.userInfo, c.parts.userInfo);
        EXPECT_EQ(parts.authority, c.parts.authority);
        EXPECT_EQ(parts.rest, c.parts.rest);
    }
}

TEST(UrlParts, ShowsNoCredentials)
{
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://proxy:3128", "http://proxy:3128"},
        {"http://user:secret@proxy:3128", "http://***@proxy:3128"},
        {"user:secret@proxy:3128", "***@proxy:3128"},
        {"http://proxy:3128/a@b", "http://proxy:3128/a@b"},
        {"http://alice:s3cret@127.0.0.1:1/kiro/index2.php?md=1",
         "http://***@127.0.0.1:1/kiro/index2.php?md=1"},
        {"HTTPS://alice:p@ss@host", "HTTPS://***@host"},
        {"http://:s3cret@host", "http://***@host"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownUrl(c.url), c.shown) << c.url;
    }
}

}  // namespace
}  // namespace kiro
