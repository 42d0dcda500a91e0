#include "common/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kiro {
namespace {

TEST(Settings, EnvironmentOverridesTheBuildDefaults)
{
    ::setenv("KIRO_UPDATE_URL", "http://127.0.0.1:9", 1);
    ::setenv("KIRO_WEB_KR", "", 1);  // empty counts as unset
    ::unsetenv("KIRO_EMULATOR_DIR");
    const CSettings settings = CSettings::FromEnvironment();
    EXPECT_EQ(settings.updateUrl, "http://127.0.0.1:9");
    EXPECT_EQ(settings.webKr, CSettings::Defaults().webKr);
    EXPECT_EQ(settings.emulatorDir, "");
    ::unsetenv("KIRO_UPDATE_URL");
    ::unsetenv("KIRO_WEB_KR");
}

}  // namespace
}  // namespace kiro
