/*
 * Decides whether a write may go ahead; the identity mark outranks the force flag.
 */
#include "device/write_clearance.h"

namespace kiro {

EWriteClearance WriteClearance(bool identityMarked, bool force)
{
    if (identityMarked) {
        return EWriteClearance::Marked;
    }
    return force ? EWriteClearance::Forced : EWriteClearance::Refused;
}

}  // namespace kiro
