#pragma once

#include <string>
#include <string_view>

#include "common/wide_text.h"

namespace kiro::cli {

// A text that came from the service or the device, as UTF-8 that a terminal shows as it
// stands: every C0 and C1 control character and DEL becomes a visible escape ("\x1B",
// "\u009B"), as do the bidirectional controls ("\u202E") and every byte that is not part of
// valid UTF-8, so that a name can neither move the cursor, retitle, clear or recolour the
// terminal, nor reorder what is shown around it. --json keeps the exact text.
std::string PlainText(std::string_view utf8);
std::string PlainText(std::u16string_view text);

// Serialised JSON whose DEL and C1 controls, which JSON leaves as they are, are escaped as
// "\u007F" and "\u009B": the same text for a parser, inert on a terminal. Outside strings
// JSON is ASCII, so only strings change.
std::string InertJson(std::string_view json);

}  // namespace kiro::cli
