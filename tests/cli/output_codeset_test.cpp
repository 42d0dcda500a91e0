// Text for a terminal whose locale names another codeset than UTF-8.
#include "cli/output_codeset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kiro::cli {
namespace {

TEST(OutputCodeset, TheLocalesCodesetOrEscapesNeverMojibake)
{
    struct Case {
        const char* locale;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"ja_JP.UTF-8", "端末", "端末"},
        {"ja_JP.utf8", "端末", "端末"},
        {"C", "端末", "端末"},  // names no codeset: left as it is
        {"ja_JP", "端末", "端末"},
        {"ja_JP.eucJP", "端末 a", "\xC3\xBC\xCB\xF6 a"},
        {"ko_KR.EUC-KR", "기기", "\xB1\xE2\xB1\xE2"},
        {"zh_TW.Big5", "裝置", "\xB8\xCB\xB8\x6D"},
        {"zh_TW.Big5@modifier", "裝置", "\xB8\xCB\xB8\x6D"},
        {"en_US.ISO-8859-1", "café 端", "caf\xE9 \\u7AEF"},  // what Latin-1 lacks is escaped
        {"en_US.NO-SUCH-SET", "é\xF0\x9F\x8F\x8C", "\\u00E9\\U0001F3CC"},
        {"en_US.ISO-8859-1",
         "a\xFF"
         "b",
         "a?b"},  // a stray byte
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(InLocaleCodeset(c.text), c.shown) << c.locale;
    }
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace kiro::cli
