#pragma once

#include <string>

namespace kiro {

// The maker's hosts and the emulated-device folder. The tool stores no configuration: each
// value comes from the environment variable of the same name, or the build's default. The
// hosts are read without a trailing '/', so that a path is joined to them as it stands.
struct CSettings {
    std::string updateUrl;    // KIRO_UPDATE_URL: scheme, host, optional port
    std::string webJp;        // KIRO_WEB_JP
    std::string webKr;        // KIRO_WEB_KR
    std::string webIntl;      // KIRO_WEB_INTL
    std::string emulatorDir;  // KIRO_EMULATOR_DIR; empty: real devices only

    static CSettings FromEnvironment();
    static CSettings Defaults();
};

}  // namespace kiro
