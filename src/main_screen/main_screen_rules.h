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

// What one poll saw: the main screen works with exactly one device attached.
enum class EDevicePollState {
    NoDevice,        // commands disabled, disconnected picture
    OneDevice,       // read on first sight, then commands enabled
    SeveralDevices,  // text 9 "Please connect one device at a time."; nothing else changes
};
EDevicePollState DevicePollState(int deviceCount);

// The compact model has no choice of area: the area box and its label are hidden and the
// first area of the list is taken.
bool HasAreaChoice(const WideText& model);
// The index into the area list that a course-data update asks for.
int CourseAreaIndex(const WideText& model, int chosenIndex);

}  // namespace kiro
