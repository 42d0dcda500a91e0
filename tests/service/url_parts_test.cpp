#include "service/url_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings.h"
#include "service/request_forms.h"

namespace kiro {
namespace {

TEST(UrlParts, SplitsSchemeUserHostAndRest)
{
    const struct {
        const char* url;
        CUrlParts parts;
    } cases[] = {
        {"http://host:8080/kiro?md=1", {"http", "", "host:8080", "/kiro?md=1"}},
        {"HTTPS://a:b@host", {"https", "a:b", "host", "/"}},
        {"http://a:p%40ss@host:1#x", {"http", "a:p%40ss", "host:1", "/#x"}},
        {"http://[::1]:8080?q", {"http", "", "[::1]:8080", "/?q"}},
        {"http://host/a@b", {"http", "", "host", "/a@b"}},
        {"http://Host.Example:80/x", {"http", "", "Host.Example:80", "/x"}},
        {"user:secret@proxy:3128", {"", "user:secret", "proxy:3128", "/"}},
        {"file:///etc/passwd", {"file", "", "", "/etc/passwd"}},
        // What libcurl would refuse to request has no parts.
        {"http://a:p@ss@host:1#x", {"", "", "", ""}},
        {"not a url", {"", "", "", ""}},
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
        {"http://user@proxy:3128", "http://***@proxy:3128"},
        {"http://proxy:3128/a@b", "http://proxy:3128/a@b"},
        {"http://alice:s3cret@127.0.0.1:1/kiro/index2.php?md=1",
         "http://***@127.0.0.1:1/kiro/index2.php?md=1"},
        {"HTTPS://alice:p%40ss@host", "HTTPS://***@host"},
        {"http://:s3cret@host", "http://***@host"},
        // Unreadable, and maybe holding a password: nothing of it is shown.
        {"http://alice:p@ss@host", "***"},
        {"not a url", "not a url"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownUrl(c.url), c.shown) << c.url;
    }
}

// Messages and recordings show the very request that went out: apart from the user part,
// every byte of each request form stays, its percent-encoding included.
TEST(UrlParts, ShowsEachRequestFormByteForByte)
{
    for (const char* base : {"http://127.0.0.1:8080", "http://alice:s3cret@127.0.0.1:8080",
                             "https://Update.Example"}) {
        CSettings settings = CSettings::Defaults();
        settings.updateUrl = base;
        const CRequestForms forms(settings);
        const std::vector<std::string> requests = {
            forms.VersionRequest(),
            forms.SystemPackageRequest(u"K2", u"AB 12/+%"),
            forms.CoursePackageRequest(u"STD", u"JP01", u"16 11"),
            forms.CourseNameRequest(0, 12, 3, 7),
            forms.CatalogRequest(1, "&md=9&n=12&r=3"),
            forms.FavoritesPackageRequest(u"EX0", u"\u3042,\u00e9"),
            forms.AreaListRequest(4),
        };
        const std::string masked =
            std::string(base).find('@') == std::string::npos ? base : "http://***@127.0.0.1:8080";
        for (const std::string& request : requests) {
            ASSERT_EQ(request.rfind(base, 0), 0u) << request;
            EXPECT_EQ(ShownUrl(request), masked + request.substr(std::string(base).size()))
                << request;
        }
    }
}

}  // namespace
}  // namespace kiro
