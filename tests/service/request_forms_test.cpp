#include "service/request_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "service/catalog_suffix.h"

namespace kiro {
namespace {

CRequestForms FormsFor(const std::string& updateUrl)
{
    CSettings settings = CSettings::Defaults();
    settings.updateUrl = updateUrl;
    return CRequestForms(settings);
}

const CRequestForms FORMS = FormsFor("http://host:8080");

TEST(RequestForms, ScriptAddressIsTheUpdateHostPlusTheScriptPath)
{
    EXPECT_EQ(FormsFor("https://update.example:8443").VersionRequest(),
              "https://update.example:8443/kiro/index2.php?md=1");
}

TEST(RequestForms, EveryFormWithPlainValues)
{
    const struct {
        std::string built;
        const char* expected;
    } cases[] = {
        {FORMS.VersionRequest(), "?md=1"},
        {FORMS.SystemPackageRequest(u"STD", u"NML"), "?md=3&mdl=STD&scode=NML"},
        {FORMS.CoursePackageRequest(u"K2", u"JP01", u"161101"),
         "?md=4&mdl=K2&ga=JP01&udate=161101"},
        {FORMS.CourseNameRequest(1, 1234, 5, 6789), "?md=5&l=1&n=1234&s=5&g=6789"},
        {FORMS.CourseNameRequest(4, 65535, 255, 0), "?md=5&l=4&n=65535&s=255&g=0"},
        {FORMS.CatalogRequest(0, "&md=9&n=12&r=3"), "?l=0&md=9&n=12&r=3"},
        {FORMS.FavoritesPackageRequest(u"STD",
                                       u"04d2050001"
                                       u"0000000000"),
         "?md=13&mdl=STD&f=04d20500010000000000"},
        {FORMS.AreaListRequest(2), "?md=14&l=2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, "http://host:8080/kiro/index2.php" + std::string(c.expected));
    }
}

TEST(RequestForms, InsertedTextsArePercentEncoded)
{
    const struct {
        const char16_t* value;
        const char* escaped;
    } cases[] = {
        {u"AZaz09-._~", "AZaz09-._~"},  // unreserved: unchanged
        {u"a&b c", "a%26b%20c"},         {u"x=1&md=3#f?", "x%3D1%26md%3D3%23f%3F"},
        {u"100%+/", "100%25%2B%2F"},     {u"東京", "%E6%9D%B1%E4%BA%AC"},
        {u"서울", "%EC%84%9C%EC%9A%B8"}, {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FORMS.CoursePackageRequest(u"STD", c.value, u"161101"),
                  "http://host:8080/kiro/index2.php?md=4&mdl=STD&ga=" + std::string(c.escaped) +
                      "&udate=161101")
            << c.escaped;
    }
    EXPECT_EQ(FORMS.SystemPackageRequest(u"S;D", u"N=L"),
              "http://host:8080/kiro/index2.php?md=3&mdl=S%3BD&scode=N%3DL");
    EXPECT_EQ(FORMS.FavoritesPackageRequest(u"S D", u"&f=1"),
              "http://host:8080/kiro/index2.php?md=13&mdl=S%20D&f=%26f%3D1");
    EXPECT_EQ(FORMS.CoursePackageRequest(u"STD", u"JP01", u"16 11"),
              "http://host:8080/kiro/index2.php?md=4&mdl=STD&ga=JP01&udate=16%2011");
}

TEST(CatalogSuffix, EachListTypeAndNoOther)
{
    const CCatalogKeys keys{7, 1234, 3, 9, 5, 2};
    const struct {
        int listType;
        const char* suffix;
    } cases[] = {
        {1, "&md=6"},
        {2, "&md=7&a=7"},
        {3, "&md=8&n=1234"},
        {4, "&md=9&n=1234&r=3"},
        {5, "&md=10&n=1234"},
        {6, "&md=11&n=1234&il=9"},
        {7, "&md=12&n=1234&s=5&i=2"},
        {0, ""},
        {8, ""},
        {-2147483647 - 1, ""},
        {2147483647, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogSuffix(c.listType, keys), c.suffix) << c.listType;
    }
    EXPECT_EQ(CatalogSuffix(7, CCatalogKeys{0, 65535, 255, 255, 255, 255}),
              "&md=12&n=65535&s=255&i=255");
}

}  // namespace
}  // namespace kiro
