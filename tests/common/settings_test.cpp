/*
 * Checks how CSettings::FromEnvironment builds the settings from environment variables: a value
 * that is set replaces the default, an empty one does not, and trailing slashes are cut from the
 * host addresses. The CScopedEnv objects must be alive when FromEnvironment is called, since that
 * is when the variables are read.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"

namespace kiro {
namespace {

using test::CScopedEnv;

TEST(Settings, EnvironmentOverridesTheBuildDefaults)
{
    const CScopedEnv url("KIRO_UPDATE_URL", "http://127.0.0.1:9");
    const CScopedEnv kr("KIRO_WEB_KR", "");  // empty counts as unset
    // No value at all, unlike the empty string above, so a directory set in the shell that runs
    // the tests cannot leak in.
    const CScopedEnv emulators("KIRO_EMULATOR_DIR", std::nullopt);
    const CSettings settings = CSettings::FromEnvironment();
    EXPECT_EQ(settings.updateUrl, "http://127.0.0.1:9");
    EXPECT_EQ(settings.webKr, CSettings::Defaults().webKr);
    EXPECT_EQ(settings.emulatorDir, "");
}

TEST(Settings, HostsAreReadWithoutTrailingSlashes)
{
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"http://127.0.0.1:9", "http://127.0.0.1:9"},
        {"http://127.0.0.1:9/", "http://127.0.0.1:9"},
        {"http://127.0.0.1:9//", "http://127.0.0.1:9"},
        {"https://host.test/base/", "https://host.test/base"},
        // Nothing of the scheme goes: a message about the setting shows it as written.
        {"https://", "https://"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const CScopedEnv url("KIRO_UPDATE_URL", c.written);
        const CScopedEnv jp("KIRO_WEB_JP", c.written);
        const CScopedEnv kr("KIRO_WEB_KR", c.written);
        const CScopedEnv intl("KIRO_WEB_INTL", c.written);
        const CSettings settings = CSettings::FromEnvironment();
        // All four variables held the same text, so one expected value serves for each host, and a
        // host left out of the trimming fails here.
        for (const std::string* host :
             {&settings.updateUrl, &settings.webJp, &settings.webKr, &settings.webIntl}) {
            EXPECT_EQ(*host, c.read);
        }
    }
}

}  // namespace
}  // namespace kiro
