/*
 * Reads identity and course-date blocks from the device and hands them to the parsers. Each public
 * call opens a channel of its own, reads through a helper that reports a failure and closes the
 * channel, and closes it itself on success. The callers therefore get either a complete result or
 * none, with the alert already shown.
 */
#include "device/device_identity.h"

#include "device/block_protocol.h"
#include "device/device_operation.h"
#include "device/hid_channel.h"
#include "device/hid_device_list.h"

namespace kiro {

namespace {

// On failure the channel is closed and the protocol text shown.
bool ReadBlockOrAlert(CHidChannel& channel, std::uint32_t address, IAlertSink& alerts)
{
    if (const int result = ReadBlock(channel, address); result != 0) {
        FailWithProtocolError(channel, result, alerts);
        return false;
    }
    return true;
}

}  // namespace

std::optional<CDeviceIdentity> ReadIdentityFromDevice(const CHidDeviceList& devices,
                                                      IAlertSink& alerts)
{
    CHidChannel channel(devices.Transport());
    // The order matters: the block is read only once the channel is open, and whichever step fails
    // has shown its own alert, so nothing is added here.
    if (!OpenDeviceChannel(channel, devices, alerts) ||
        !ReadBlockOrAlert(channel, IDENTITY_S_ADDRESS, alerts)) {
        return std::nullopt;
    }
    // The next read reuses the block buffer.
    const CSerialMark serial = ParseSerialMark(channel.Block().data());
    // A failure here also discards the serial already parsed; no partial identity is returned.
    if (!ReadBlockOrAlert(channel, IDENTITY_M_ADDRESS, alerts)) {
        return std::nullopt;
    }
    CDeviceIdentity identity = ParseIdentity(serial, channel.Block().data());
    channel.Close();
    return identity;
}

std::optional<WideText> ReadCourseDataDateFromDevice(const CHidDeviceList& devices,
                                                     IAlertSink& alerts)
{
    CHidChannel channel(devices.Transport());
    if (!OpenDeviceChannel(channel, devices, alerts) ||
        !ReadBlockOrAlert(channel, COURSE_HEADER_ADDRESS, alerts)) {
        return std::nullopt;
    }
    WideText date = ParseCourseDataDate(channel.Block().data());
    channel.Close();
    return date;
}

}  // namespace kiro
