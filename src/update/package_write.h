#pragma once

#include <cstdint>

#include "common/alert_sink.h"
#include "common/clock.h"
#include "common/posted_message_sink.h"
#include "common/posted_messages.h"
#include "common/progress_sink.h"
#include "common/sleep_inhibitor.h"

namespace kiro {

class CHidDeviceList;
class CPackageBuffer;

// What the update screen has stored before the write stage starts.
struct CPackageWriteJob {
    CHidDeviceList& devices;        // path 0 is the device written to
    IClock& clock;                  // the fixed waits and the remaining-time estimate
    const CPackageBuffer& package;  // the downloaded package, unchanged while the stage runs
    std::int32_t updateType;        // 1: system data, which ends with the update-end command
    std::uint64_t writeStart;       // clock.Now() when the stage started
    // When set, counts the block writes sent to the device: none means it was left as it was.
    std::uint64_t* blocksSent = nullptr;
    // When set, asked to keep the PC awake while the stage runs; without a session manager
    // the write goes on all the same.
    ISleepInhibitor* sleep = nullptr;
};

// Writes every entry of the package, in archive order, as 4096-byte blocks at the address
// each entry names. Every entry is first read through once and checked (CRC-32, length,
// head, a target range within 32 bits) before the first block is written, so a damaged
// package leaves the device as it was; entries are streamed, never held whole. Progress is
// the share of the package written before each block; WM_REMAINING_TIME and
// WM_WRITE_CANCELLED are posted through messages. The PC is kept from sleeping until it
// returns WM_WRITE_DONE, or WM_WRITE_FAILED after showing the reason.
EPostedMessage PackageWriteThread(const CPackageWriteJob& job, const CancelFlag& cancel,
                                  IProgressSink& progress, IAlertSink& alerts,
                                  IPostedMessageSink& messages);

}  // namespace kiro
