#pragma once

#include "common/alert_sink.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"

namespace kiro {

// Every device operation opens its own channel on path 0 and closes it on every way out
// before it reports; these keep that order in one place.

// Opens the channel on the list's path 0. On failure shows "USB Open Error".
[[nodiscard]] bool OpenDeviceChannel(CHidChannel& channel, const CHidDeviceList& devices,
                                     IAlertSink& alerts);

// Closes the channel first, then shows the protocol text of code, then notes the context.
void FailWithProtocolError(CHidChannel& channel, int code, IAlertSink& alerts);

// "read block 0x000F1000 on PATH: read data error (no report within 5000 ms)": the failed
// command, its address, the path, the protocol text and the transport's own error.
std::string DeviceFailureContext(const CHidChannel& channel, int code);

}  // namespace kiro
