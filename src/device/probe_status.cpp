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

}  // namespace kiro
