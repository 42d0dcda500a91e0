#pragma once

#include <chrono>
#include <cstdint>

#include "common/alert_sink.h"
#include "common/clock.h"
#include "common/posted_message_sink.h"
#include "common/progress_reporter.h"
#include "common/progress_sink.h"
#include "update/remaining_time.h"

namespace kiro {

class CEntryImage;
class CHidDeviceList;

// The device needs a moment after a channel opens, before it closes, and between the last
// entry and the update-end command.
inline constexpr std::chrono::milliseconds DEVICE_SETTLE_TIME{100};

// What writing one entry reaches: the device, the waits, the cancel flag and the sinks of
// the write stage, shared by all entries of one package.
struct CEntryWriteContext {
    CHidDeviceList& devices;
    IClock& clock;
    const CancelFlag& cancel;
    CProgressReporter& progress;
    CRemainingTimeEstimate& estimate;
    IAlertSink& alerts;
    IPostedMessageSink& messages;
    std::uint64_t* blocksSent;  // counted when set
};

// Posts WM_WRITE_CANCELLED and gives true when the cancel flag is set.
bool CancelBeforeEntry(const CEntryWriteContext& context);

// Writes one entry, read block by block as it goes out, on a channel of its own. total is the
// package's uncompressed size, done the bytes of the entries before this one; the entry has
// its head. False after showing "USB Open Error", "Error: zip extract" or a protocol text,
// or after posting WM_WRITE_CANCELLED: the flag is read before the entry, through the wait
// after the channel opens and before each block. It cuts the wait after the last block short.
bool WritePackageEntry(CEntryImage& entry, std::uint64_t total, std::uint64_t done,
                       const CEntryWriteContext& context);

// Sends the update-end command on a channel of its own. False after "USB Open Error".
bool NotifyUpdateEnd(CHidDeviceList& devices, IClock& clock, IAlertSink& alerts);

}  // namespace kiro
