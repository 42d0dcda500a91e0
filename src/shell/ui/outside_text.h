#pragma once

#include <QString>
#include <string_view>

namespace kiro::ui {

// A text from the service or the device as a widget shows it: every bidirectional control
// (embeddings, overrides, isolates and the marks) becomes a visible escape such as "\u202E",
// so a name can neither reverse itself nor reorder what stands beside it. Labels and boxes
// show it as plain text.
QString OutsideText(std::u16string_view text);
QString OutsideText(const QString& text);

// An outside text as a tooltip, which Qt would read as markup: escaped, so that a name such as
// <img src=...> is shown as written and nothing is loaded for it.
QString OutsideToolTip(const QString& shown);

}  // namespace kiro::ui
