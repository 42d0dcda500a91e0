#include "common/settings.h"

#include <cstdlib>

namespace kiro {

namespace {

std::string FromEnv(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? std::string(value) : std::string(fallback);
}

}  // namespace

CSettings CSettings::Defaults()
{
    return CSettings{KIRO_DEFAULT_UPDATE_URL, KIRO_DEFAULT_WEB_JP, KIRO_DEFAULT_WEB_KR,
                     KIRO_DEFAULT_WEB_INTL, ""};
}

CSettings CSettings::FromEnvironment()
{
    const CSettings defaults = Defaults();
    return CSettings{FromEnv("KIRO_UPDATE_URL", defaults.updateUrl.c_str()),
                     FromEnv("KIRO_WEB_JP", defaults.webJp.c_str()),
                     FromEnv("KIRO_WEB_KR", defaults.webKr.c_str()),
                     FromEnv("KIRO_WEB_INTL", defaults.webIntl.c_str()),
                     FromEnv("KIRO_EMULATOR_DIR", "")};
}

}  // namespace kiro
