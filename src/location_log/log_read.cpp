/*
 * Fills the caller's buffer with the log, one block at a time over a single channel, reporting
 * progress as it goes. A cancel or a failed block ends the read early, leaving the blocks already
 * copied followed by zeros.
 */
#include "location_log/log_read.h"

#include <algorithm>

#include "device/block_protocol.h"
#include "device/device_operation.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"

namespace kiro {

EPostedMessage LogReadThread(const CLogReadJob& job, const CancelFlag& cancel,
                             IProgressSink& progress, IAlertSink& alerts)
{
    std::fill(job.buffer.begin(), job.buffer.end(), std::uint8_t{0});
    CHidChannel channel(job.devices.Transport());
    if (!OpenDeviceChannel(channel, job.devices, alerts)) {
        return WM_NONE;
    }
    for (int block = 0; block < LOG_BLOCK_COUNT; ++block) {
        if (IsCancelled(cancel)) {
            channel.Close();
            return WM_LOG_READ_CANCELLED;
        }
        if (const int result = ReadBlock(channel, LogBlockAddress(block)); result != 0) {
            FailWithProtocolError(channel, result, alerts);
            return WM_NONE;
        }
        // Block 3 lands at byte 3 × 4,096 = 12,288.
        std::copy(channel.Block().begin(), channel.Block().end(),
                  job.buffer.begin() + static_cast<std::ptrdiff_t>(block) * BLOCK_SIZE);
        progress.SetProgress(LogProgressPosition(block));
    }
    channel.Close();
    // Block 15 has only brought the bar to 937, so it is filled here.
    progress.SetProgress(1000);
    return WM_LOG_READ_DONE;
}

}  // namespace kiro
