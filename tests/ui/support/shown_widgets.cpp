/*
 * Finds where a window's texts lie and cuts those places out of its picture. ShownTexts gives
 * rectangles in window coordinates, which WindowArea scales to the pixels of the drawn image.
 */
#include "ui/support/shown_widgets.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace kiro::ui::test {

namespace {

QRect GroupTitleArea(QGroupBox& box)
{
    // QGroupBox keeps its own initStyleOption protected, so the option is filled by hand; the
    // style needs the title and alignment to place the label.
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                       &box);
}

}  // namespace

std::vector<CShownText> ShownTexts(QWidget& window)
{
    std::vector<CShownText> shown;
    // Labels come first and group boxes after them, so the result does not follow the order on the
    // screen.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            const QRect inside = label->contentsRect();
            shown.push_back({label, label->text(),
                             QRect(label->mapTo(&window, inside.topLeft()), inside.size())});
        }
    }
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->isVisible() && !box->title().isEmpty()) {
            const QRect title = GroupTitleArea(*box);
            shown.push_back(
                {box, box->title(), QRect(box->mapTo(&window, title.topLeft()), title.size())});
        }
    }
    return shown;
}

QImage WindowArea(const QImage& drawn, const QRect& area)
{
    // At a ratio of 1.5, x 10 becomes 15 and a width of 101 becomes 152, rounded from 151.5.
    // QImage::copy fills any part beyond the image with zero pixels.
    const qreal ratio = drawn.devicePixelRatio();
    const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio),
                       qRound(area.width() * ratio), qRound(area.height() * ratio));
    return drawn.copy(pixels);
}

}  // namespace kiro::ui::test
