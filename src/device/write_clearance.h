#pragma once

namespace kiro {

// Whether a write may go to the device. One without the identity mark may be any gadget that
// reuses the Kiro's ids, so nothing is written to it unless the user insists.
enum class EWriteClearance {
    Marked,   // the device identifies itself as a Kiro
    Forced,   // it does not, and the user asked to write all the same
    Refused,  // it does not: nothing may be written
};

EWriteClearance WriteClearance(bool identityMarked, bool force);

}  // namespace kiro
