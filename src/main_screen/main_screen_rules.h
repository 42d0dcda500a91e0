#pragma once

#include "common/wide_text.h"

namespace kiro {

// The main screen's decisions that do not depend on any window, shared by the desktop program
// and the command-line tool.

// True when the newest tool version named by the service differs from the own version in its
// first or second '.'-separated field (exact text comparison; later fields are ignored). A
// newer own version counts as different too.
bool IsToolOutdated(const WideText& latestToolVersion, const WideText& ownToolVersion);

// The label under the connection picture: the model unless it is "STD", then ":" and the
// service code unless it is "NML". "STD"/"NML" gives the empty label.
WideText DeviceModelLabel(const WideText& model, const WideText& serviceCode);

// Whether the device's system data differs from the newest the service names.
bool IsSystemDataOutdated(const WideText& deviceVersion, const WideText& latestSystemVersion);

}  // namespace kiro
