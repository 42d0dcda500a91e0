#pragma once

#include "device/hid_transport.h"

namespace kiro {

// The probe status that an errno of a failed open or connect stands for.
EProbeStatus ProbeStatusOf(int error);

}  // namespace kiro
