#include "common/settings.h"

#include <cstdlib>

namespace kiro {

namespace {

std::string FromEnv(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? std::string(value) : std::string(fallback);
}

// A host typed as a browser shows it ends in '/'; every path joined to it brings its own.
std::string HostSetting(const char* name, const std::string& fallback)
{
    std::string host = FromEnv(name, fallback.c_str());
    while (host.ends_with('/') && !host.ends_with("://")) {
        host.pop_back();
    }
    return host;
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
    return CSettings{
        HostSetting("KIRO_UPDATE_URL", defaults.updateUrl),
        HostSetting("KIRO_WEB_JP", defaults.webJp), HostSetting("KIRO_WEB_KR", defaults.webKr),
        HostSetting("KIRO_WEB_INTL", defaults.webIntl), FromEnv("KIRO_EMULATOR_DIR", "")};
}

}  // namespace kiro
