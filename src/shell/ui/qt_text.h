#pragma once

#include <QString>
#include <string_view>

namespace kiro::ui {

// The core keeps texts in UTF-16, as Qt does: the conversion is a copy.
inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A table text as a label shows it: the table's CR LF line ends become plain line breaks.
inline QString DisplayText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace kiro::ui
