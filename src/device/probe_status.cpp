/*
 * Reduces many errno values to a few statuses and gives each status its wording; neither function
 * keeps state.
 */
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
        // A Unix socket path can outlast its listener; connecting then gives this error, so it
        // counts as gone like a missing node.
        case ECONNREFUSED:
            return EProbeStatus::Gone;
        default:
            return EProbeStatus::Failed;
    }
}

std::string ProbeStatusText(EProbeStatus status)
{
    switch (status) {
        case EProbeStatus::Opened:
            return "opened";
        case EProbeStatus::PermissionDenied:
            return "permission denied";
        case EProbeStatus::Busy:
            return "in use by another program";
        case EProbeStatus::Gone:
            return "gone while it was being opened";
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        case EProbeStatus::Failed:
            break;
    }
    return "could not be opened";
}

}  // namespace kiro
