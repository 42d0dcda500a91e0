#pragma once

#include <string>
#include <vector>

namespace kiro {

// The doctor's sentences, for a front end to word in its language. The values they name are
// paths, URLs, variables and commands, which read the same in every language.
enum class EDoctorText : int {
    // What each check looks at.
    TITLE_HIDRAW_NODES,
    TITLE_DEVICE_IDS,
    TITLE_PERMISSION,
    TITLE_UDEV_RULE,
    TITLE_UDEV_RUNNING,
    TITLE_LOGIN_SESSION,
    TITLE_UPDATE_HOST,
    TITLE_PROXY,
    // What it found.
    FOUND,    // {0}: the paths or the file, as they are
    MISSING,  // {0}: what is not there
    NO_DEVICE_INTERFACE,
    OPENED,  // {0}: the node
    NOTHING_TO_OPEN,
    REFUSED_PERMISSION,  // {0}: the node, for each REFUSED_
    REFUSED_BUSY,
    REFUSED_GONE,
    REFUSED_FAILED,
    NO_DEVICE_RULE,
    SESSION_LOCAL,     // {0}: logind's session id, {1}: its seat
    SESSION_INACTIVE,  // {0}: logind's session id, {1}: its seat
    SESSION_REMOTE,    // {0}: logind's session id
    SESSION_NONE,
    HOST_ANSWERED,  // {0}: the URL
    NO_ANSWER,      // {0}: the URL
    PROXY_FROM,     // {0}: the proxy, {1}: the variable
    PROXY_DIRECT,   // {0}: the variable that says so
    NO_PROXY,
    // How to fix it.
    FIX_PLUG_IN,
    FIX_INSTALL_RULE,    // followed by the commands
    FIX_RULE_INSTALLED,  // {0}: the rule's file
    FIX_UACCESS_NOTE,
    FIX_CLOSE_OTHER,
    FIX_SOCKET_ACCESS,  // {0}: the emulated device's socket
    FIX_START_UDEV,
    FIX_LOG_IN_LOCALLY,
    FIX_CHECK_NETWORK,            // {0}: the update URL
    FIX_CHECK_NETWORK_AND_PROXY,  // {0}: the update URL, {1}: the proxy's variable
    COMMAND,                      // {0}: a command line to type
    REASON,                       // {0}: why, already in the run's language
    COUNT
};

struct CDoctorText {
    EDoctorText id = EDoctorText::FOUND;
    std::vector<std::string> values;

    bool operator==(const CDoctorText&) const = default;
};

using DoctorLines = std::vector<CDoctorText>;

}  // namespace kiro
