#pragma once

// The palettes the windows are looked at under: the style's own, a dark one as a desktop's
// dark theme gives it, and a high-contrast one.
#include <QPalette>
#include <QString>
#include <vector>

namespace kiro::ui::test {

QPalette DarkPalette();
QPalette HighContrastPalette();

struct CNamedPalette {
    QString name;
    QPalette palette;
};
// The style's palette, the dark and the high-contrast one.
std::vector<CNamedPalette> TestPalettes();

}  // namespace kiro::ui::test
