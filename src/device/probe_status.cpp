#include "device/probe_status.h"

#include <cerrno>

namespace kiro {

EProbeStatus ProbeStatusOf(int error)
{
    switch (error) {
        case EACCES:
        case EPERM:
            return EProbeStatus::PermissionDenied;
        case EBUSY:
            return EProbeStatus::Busy;
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ECONNREFUSED:
            return EProbeStatus::Gone;
        default:
            return EProbeStatus::Failed;
    }
}

const char* ProbeStatusText(EProbeStatus status)
{
    switch (status) {
        case EProbeStatus::Opened:
            return "opened";
        case EProbeStatus::PermissionDenied:
            return "permission denied";
        case EProbeStatus::Busy:
            return "busy";
        case EProbeStatus::Gone:
            return "gone";
        default:
            return "failed";
    }
}

}  // namespace kiro
