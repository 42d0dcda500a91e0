#include "update/package_entry_write.h"

#include <cassert>

#include "common/cancellable_wait.h"
#include "device/block_protocol.h"
#include "device/device_operation.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"
#include "update/entry_image.h"
#include "update/write_error_texts.h"
#include "update/write_plan.h"

namespace kiro {

namespace {

// The cancelled path: the channel closed first, then the message; always false.
bool LandCancel(CHidChannel& channel, const CEntryWriteContext& context)
{
    channel.Close();
    context.messages.Post(WM_WRITE_CANCELLED, 0);
    return false;
}

}  // namespace

bool CancelBeforeEntry(const CEntryWriteContext& context)
{
    if (!IsCancelled(context.cancel)) {
        return false;
    }
    context.messages.Post(WM_WRITE_CANCELLED, 0);
    return true;
}

bool WritePackageEntry(CEntryImage& entry, std::uint64_t total, std::uint64_t done,
                       const CEntryWriteContext& context)
{
    // Entries that give no block would otherwise never see the flag.
    if (CancelBeforeEntry(context)) {
        return false;
    }
    CHidChannel channel(context.devices.Transport());
    if (!OpenDeviceChannel(channel, context.devices, context.alerts)) {
        return false;
    }
    if (!SleepUnlessCancelled(context.clock, DEVICE_SETTLE_TIME, context.cancel)) {
        return LandCancel(channel, context);
    }
    // The package write refuses an entry without a head before the first block goes out.
    assert(entry.Head().hasMagic);
    const CWritePlan& plan = entry.Plan();
    WriteBlockData block{};
    for (std::uint32_t i = 0; i < plan.BlockCount(); ++i) {
        if (IsCancelled(context.cancel)) {
            return LandCancel(channel, context);
        }
        if (!entry.NextBlock(block)) {
            channel.Close();
            context.alerts.ShowAlert(ERROR_ZIP_EXTRACT);
            return false;
        }
        if (context.blocksSent != nullptr) {
            ++*context.blocksSent;  // a block that fails halfway may still have changed it
        }
        const int result = WriteBlock(channel, plan.BlockAddress(i), block.data());
        if (result != 0) {
            FailWithProtocolError(channel, result, context.alerts);
            return false;
        }
        const std::uint64_t before = done + std::uint64_t{BLOCK_SIZE} * i;
        context.progress.Report(
            ProgressPosition(static_cast<double>(before), static_cast<double>(total)));
        context.estimate.AfterBlock(total, before);
    }
    // Every block of the entry is written: a cancel now only closes the channel sooner, and
    // lands before the next entry, so a cancel after the last block leaves the update whole.
    SleepUnlessCancelled(context.clock, DEVICE_SETTLE_TIME, context.cancel);
    channel.Close();
    return true;
}

bool NotifyUpdateEnd(CHidDeviceList& devices, IClock& clock, IAlertSink& alerts)
{
    CHidChannel channel(devices.Transport());
    if (!OpenDeviceChannel(channel, devices, alerts)) {
        return false;
    }
    clock.Sleep(DEVICE_SETTLE_TIME);
    SendUpdateEnd(channel);
    clock.Sleep(DEVICE_SETTLE_TIME);
    channel.Close();
    return true;
}

}  // namespace kiro
