#pragma once

#include "common/alert_sink.h"
#include "common/posted_messages.h"
#include "common/progress_sink.h"
#include "location_log/log_area.h"

namespace kiro {

class CHidDeviceList;

// What the location-log screen has stored before the read starts.
struct CLogReadJob {
    CHidDeviceList& devices;  // path 0 is the device read from
    LogBytes buffer;          // the screen's 64 KB buffer; filled here, kept by the screen
};

// Reads the 16 log blocks on one channel. The buffer is zeroed first; the cancel flag is
// looked at before every block. Progress follows the blocks read, then 1000. Returns
// WM_LOG_READ_DONE with the whole log in the buffer, WM_LOG_READ_CANCELLED, or WM_NONE after
// showing "USB Open Error" or the protocol text of the failed block.
EPostedMessage LogReadThread(const CLogReadJob& job, const CancelFlag& cancel,
                             IProgressSink& progress, IAlertSink& alerts);

}  // namespace kiro
