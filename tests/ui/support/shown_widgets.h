#pragma once

// The texts a window shows where the golfer sees them: each visible label with text and each
// group box title, with the rectangle the text has to stay in, in the window's coordinates.
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace kiro::ui::test {

struct CShownText {
    QWidget* widget;
    QString text;
    QRect area;  // where the text is drawn, in the window
};

std::vector<CShownText> ShownTexts(QWidget& window);

// The window as drawn, at its device pixel ratio, cut to an area given in window coordinates.
QImage WindowArea(const QImage& drawn, const QRect& area);

}  // namespace kiro::ui::test
