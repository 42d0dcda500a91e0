#pragma once

#include <string_view>

namespace kiro {

// Texts of this tool's own beside the table of 53: what the forms show or say that the
// table has no words for, each in the five languages.
enum class EOwnText : int {
    NOT_NEWEST_SYSTEM,  // said of a device version on pink
    CONNECTED,          // the connection picture, for a screen reader
    DISCONNECTED,
    PAGE_NOT_OPENED,  // followed by the page's address
    NOT_A_KIRO,       // a write refused for a device without the identity mark
    COUNT
};

// The text in the language (0..4); a language outside that range reads English.
std::u16string_view OwnText(EOwnText id, int language);

}  // namespace kiro
