/*
 * Opens the channel for an operation and turns failures into two messages: a short fixed alert for
 * the user and a context line with the command, path and cause. The context is built from what the
 * channel remembers of its last request, so it must be taken before another request is sent.
 */
#include "device/device_operation.h"

#include <cstdio>

#include "device/block_protocol.h"
#include "device/device_error_texts.h"
#include "device/probe_status.h"

namespace kiro {

namespace {

std::string CommandName(std::uint32_t command, std::uint32_t address)
{
    // "0x", eight digits and the terminating NUL take 11 of the 16 bytes.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(address));
    switch (command) {
        case CMD_READ_BLOCK:
            return std::string("read block ") + hex;
        case CMD_WRITE_BLOCK:
            return std::string("write block ") + hex;
        case CMD_READ_FAVORITES:
            return "read favourites";
        case CMD_UPDATE_END:
            return "update end";
        default:
            return "request";
    }
}

}  // namespace

bool OpenDeviceChannel(CHidChannel& channel, const CHidDeviceList& devices, IAlertSink& alerts)
{
    // Only the first listed device is used; an empty path means none was found.
    const std::string& path = devices.GetPath(0);
    if (channel.Open(path)) {
        return true;
    }
    alerts.ShowAlert(ERROR_USB_OPEN);
    // Asking once more is the only way to learn why; this is the failure path already.
    alerts.NoteContext(path.empty() ? std::string("open: no device found")
                                    : "open " + path + ": " +
                                          ProbeStatusText(devices.Transport().Probe(path).status));
    return false;
}

void FailWithProtocolError(CHidChannel& channel, int code, IAlertSink& alerts)
{
    // Built before Close, so the text does not depend on what closing leaves of the channel's path
    // and last error.
    const std::string context = DeviceFailureContext(channel, code);
    channel.Close();
    alerts.ShowAlert(ProtocolErrorText(code));
    alerts.NoteContext(context);
}

std::string DeviceFailureContext(const CHidChannel& channel, int code)
{
    // A refused read gives, for example, "read block 0x00001000 on", the path, then ": ack error";
    // the channel's own error follows in brackets if there is one.
    std::string context = CommandName(channel.m_nLastCommand, channel.m_nLastAddress) + " on " +
                          channel.Path() + ": " + WideToUtf8(ProtocolErrorText(code));
    if (const std::string error = channel.LastError(); !error.empty()) {
        context += " (" + error + ")";
    }
    return context;
}

}  // namespace kiro
