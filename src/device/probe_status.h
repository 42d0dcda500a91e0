#pragma once

#include <string>

#include "device/hid_transport.h"

namespace kiro {

// The probe status that an errno of a failed open or connect stands for.
EProbeStatus ProbeStatusOf(int error);

// How a probe's outcome reads to a user: "permission denied", "in use by another program", ...
std::string ProbeStatusText(EProbeStatus status);

}  // namespace kiro
