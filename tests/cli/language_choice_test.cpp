// Which language a locale or a --lang value names.
#include "cli/language_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kiro::cli {
namespace {

TEST(LanguageChoice, LocaleNamesTheLanguage)
{
    struct Case {
        const char* locale;
        int language;
    };
    const std::vector<Case> cases = {
        {"ja_JP.UTF-8", 0},
        {"ja", 0},
        {"JA_jp.eucJP", 0},
        {"ko_KR.UTF-8", 2},
        {"ko", 2},
        {"zh_CN.UTF-8", 3},
        {"zh_SG", 3},
        {"zh_Hans", 3},
        {"zh-Hans-HK", 3},
        {"zh_TW.Big5", 4},
        {"zh_HK.UTF-8", 4},
        {"zh_Hant", 4},
        {"zh_Hant_CN", 4},
        {"zh_TW@modifier", 4},
        {"zh", 1},
        {"en_US.UTF-8", 1},
        {"de_DE.UTF-8", 1},
        {"C", 1},
        {"POSIX", 1},
        {"C.UTF-8", 1},
        {"", 1},
        {"jam_JM", 1},  // Jamaican, not Japanese
        {"kok_IN", 1},
        {"zhx_CN", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
    }
}

TEST(LanguageChoice, LanguageThenTheFirstLocaleVariableSetDecides)
{
    struct Case {
        const char* language;  // LANGUAGE
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int chosen;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, nullptr, 1},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", 0},
        {nullptr, nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8", 2},
        {nullptr, "zh_TW.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", 4},
        {nullptr, "C", nullptr, "ja_JP.UTF-8", 1},            // LC_ALL=C turns translations off
        {nullptr, "", "", "zh_CN.UTF-8", 3},                  // empty counts as unset
        {"ko", "ja_JP.UTF-8", nullptr, nullptr, 2},           // LANGUAGE before LC_ALL
        {"fr:de:zh_TW", nullptr, nullptr, "en_US.UTF-8", 4},  // the first one known
        {"fr", nullptr, nullptr, "ja_JP.UTF-8", 0},           // none known: the locale's
        {"zh", nullptr, nullptr, "ko_KR.UTF-8", 2},           // plain zh names no script
        {"ja", "C", nullptr, "ko_KR.UTF-8", 1},               // C wins over LANGUAGE
        {"ja", "POSIX", nullptr, nullptr, 1},
        {"ja", nullptr, nullptr, nullptr, 1},  // no locale set is C too
        {"", nullptr, nullptr, "ko_KR.UTF-8", 2},
    };
    for (const Case& c : cases) {
        const auto set = [](const char* name, const char* value) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        };
        set("LANGUAGE", c.language);
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.chosen)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST(LanguageChoice, LangTakesAnIndexOrATag)
{
    struct Case {
        std::string value;
        std::optional<int> language;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"4", 4},
        {"ja", 0},
        {"en", 1},
        {"ko", 2},
        {"zh-CN", 3},
        {"zh-TW", 4},
        {"ZH-tw", 4},
        {"zh_CN", 3},
        {"5", std::nullopt},
        {"-1", std::nullopt},
        {"01", std::nullopt},
        {"", std::nullopt},
        {"zh", std::nullopt},
        {"english", std::nullopt},
        {"zh-HK", 4},
        {"ja-JP", 0},
        {"en-US", 1},
        {"en-GB", 1},
        {"ko-KR", 2},
        {"zh-Hant", 4},
        {"zh-Hans", 3},
        {"zh-Hant-TW", 4},
        {"zh-Hans-SG", 3},
        {"zh-Hant-CN", 4},  // the script decides
        {"ja-", std::nullopt},
        {"-ja", std::nullopt},
        {"ja--JP", std::nullopt},
        {"ja-JP.UTF-8", std::nullopt},  // a locale, not a tag
        {"ja-JP@x", std::nullopt},
        {"fr-FR", std::nullopt},
        {"ja-toolongsubtag", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLanguage(c.value), c.language) << "'" << c.value << "'";
    }
}

}  // namespace
}  // namespace kiro::cli
