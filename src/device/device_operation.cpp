#include "device/device_operation.h"

#include "device/block_protocol.h"

namespace kiro {

bool OpenDeviceChannel(CHidChannel& channel, const CHidDeviceList& devices, IAlertSink& alerts)
{
    if (channel.Open(devices.GetPath(0))) {
        return true;
    }
    alerts.ShowAlert(u"USB Open Error");
    return false;
}

void FailWithProtocolError(CHidChannel& channel, int code, IAlertSink& alerts)
{
    channel.Close();
    alerts.ShowAlert(ProtocolErrorText(code));
}

}  // namespace kiro
