/*
 * Builds fixed palettes for looking at the windows in colours that do not depend on the desktop.
 * The dark and the high-contrast palette are each a table of roles and colours handed to one
 * helper, which paints the table into every colour group and then sets the text of disabled
 * controls apart. The list of named palettes adds the style's own palette in front, so it needs a
 * running QApplication.
 */
#include "ui/support/test_palettes.h"

#include <QApplication>
#include <QStyle>

namespace kiro::ui::test {

namespace {

struct CRoleColour {
    QPalette::ColorRole role;
    QColor colour;
};

// Roles missing from the table keep what a default QPalette holds, so a new table should name each
// role that the windows draw with.
QPalette Filled(const std::vector<CRoleColour>& roles, const QColor& disabledText)
{
    QPalette palette;
    for (const CRoleColour& entry : roles) {
        // All covers the Disabled group too, so this pass has to come before the loop below; the
        // other way round it would overwrite the disabled text.
        palette.setColor(QPalette::All, entry.role, entry.colour);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

}  // namespace

// The bevel roles descend in brightness around Button (0x3c): Light 0x55, Midlight 0x46, then Mid
// 0x2a, Dark 0x19 and Shadow 0x0a. Keep that order, or raised frames look sunken.
QPalette DarkPalette()
{
    return Filled(
        {
            {QPalette::Window, QColor(0x2d, 0x2d, 0x30)},
            {QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8)},
            {QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},
            {QPalette::AlternateBase, QColor(0x33, 0x33, 0x36)},
            {QPalette::Text, QColor(0xe8, 0xe8, 0xe8)},
            {QPalette::Button, QColor(0x3c, 0x3c, 0x40)},
            {QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8)},
            {QPalette::BrightText, QColor(0xff, 0x6e, 0x6e)},
            {QPalette::Light, QColor(0x55, 0x55, 0x5a)},
            {QPalette::Midlight, QColor(0x46, 0x46, 0x4b)},
            {QPalette::Mid, QColor(0x2a, 0x2a, 0x2d)},
            {QPalette::Dark, QColor(0x19, 0x19, 0x1b)},
            {QPalette::Shadow, QColor(0x0a, 0x0a, 0x0a)},
            {QPalette::Highlight, QColor(0x2f, 0x65, 0xca)},
            {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
            {QPalette::ToolTipBase, QColor(0x3c, 0x3c, 0x40)},
            {QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8)},
            {QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a)},
            {QPalette::Link, QColor(0x6c, 0xb4, 0xff)},
        },
        QColor(0x80, 0x80, 0x80));
}

// The bevel roles are all white, since shades between them would vanish on black. Disabled text is
// a green of its own, distinct from the white of enabled text.
QPalette HighContrastPalette()
{
    return Filled(
        {
            {QPalette::Window, Qt::black},
            {QPalette::WindowText, Qt::white},
            {QPalette::Base, Qt::black},
            {QPalette::AlternateBase, Qt::black},
            {QPalette::Text, Qt::white},
            {QPalette::Button, Qt::black},
            {QPalette::ButtonText, Qt::white},
            {QPalette::BrightText, Qt::yellow},
            {QPalette::Light, Qt::white},
            {QPalette::Midlight, Qt::white},
            {QPalette::Mid, Qt::white},
            {QPalette::Dark, Qt::white},
            {QPalette::Shadow, Qt::white},
            {QPalette::Highlight, QColor(0x00, 0xff, 0xff)},
            {QPalette::HighlightedText, Qt::black},
            {QPalette::ToolTipBase, Qt::black},
            {QPalette::ToolTipText, Qt::yellow},
            {QPalette::PlaceholderText, QColor(0xc0, 0xc0, 0xc0)},
            {QPalette::Link, Qt::yellow},
        },
        QColor(0x3f, 0xff, 0x3f));
}

std::vector<CNamedPalette> TestPalettes()
{
    // The style is asked for its standard palette, not the application for its current one, so a
    // palette set earlier with QApplication::setPalette does not end up under "default".
    return {
        {QStringLiteral("default"), QApplication::style()->standardPalette()},
        {QStringLiteral("dark"), DarkPalette()},
        {QStringLiteral("high-contrast"), HighContrastPalette()},
    };
}

}  // namespace kiro::ui::test
