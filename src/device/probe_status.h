#pragma once

#include "device/hid_transport.h"

namespace kiro {

// The probe status that an errno of a failed open or connect stands for.
EProbeStatus ProbeStatusOf(int error);

// "opened", "permission denied", "busy", "gone" or "failed".
const char* ProbeStatusText(EProbeStatus status);

}  // namespace kiro
