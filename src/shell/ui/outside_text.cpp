/*
 * Copies outside text one UTF-16 unit at a time, spelling out the direction controls;
 * OutsideToolTip only escapes markup, so those controls stay in a tooltip unless its text went
 * through OutsideText first.
 */
#include "shell/ui/outside_text.h"

#include <QTextDocument>

#include "shell/ui/qt_text.h"

namespace kiro::ui {

namespace {

bool IsBidiControl(char16_t unit)
{
    return (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) ||
           unit == 0x200E || unit == 0x200F || unit == 0x061C;
}

}  // namespace

QString OutsideText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar unit : text) {
        if (IsBidiControl(unit.unicode())) {
            shown += QStringLiteral("\\u") +
                     QString::number(unit.unicode(), 16).toUpper().rightJustified(4, u'0');
        } else {
            shown += unit;
        }
    }
    return shown;
}

QString OutsideText(std::u16string_view text)
{
    return OutsideText(ToQString(text));
}

QString OutsideToolTip(const QString& shown)
{
    // A paragraph, which Qt takes for markup whatever the name holds, with the name escaped.
    return Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
}

}  // namespace kiro::ui
