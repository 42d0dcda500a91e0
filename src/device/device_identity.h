#pragma once

#include <optional>

#include "common/alert_sink.h"
#include "common/wide_text.h"
#include "device/identity_records.h"

namespace kiro {

class CHidDeviceList;

// The device's identity from blocks S and M, read on one channel to the list's path 0. None
// after "USB Open Error" or the protocol text of the failed block was shown.
[[nodiscard]] std::optional<CDeviceIdentity> ReadIdentityFromDevice(const CHidDeviceList& devices,
                                                                    IAlertSink& alerts);

// The course-data date from the course header block ("161101" when the block carries none).
// None after the failure text was shown.
[[nodiscard]] std::optional<WideText> ReadCourseDataDateFromDevice(const CHidDeviceList& devices,
                                                                   IAlertSink& alerts);

}  // namespace kiro
