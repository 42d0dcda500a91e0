// Every form and dialog in every language, at the scale the test runs at (1, or 2 through
// QT_SCALE_FACTOR): no text is cut, and the frame cannot be made smaller than what it shows
// or spread its content into empty room.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "shell/text_table.h"
#include "shell/ui/main_frame.h"
#include "ui/support/form_tour.h"
#include "ui/support/shown_widgets.h"

using namespace kiro;
using namespace kiro::ui;
using namespace kiro::ui::test;

namespace {

// The room the text needs at the width it was given.
QSize NeededRoom(QWidget& widget)
{
    if (auto* label = qobject_cast<QLabel*>(&widget); label != nullptr && label->wordWrap()) {
        return {label->width(), label->heightForWidth(label->width())};
    }
    return widget.sizeHint();
}

QStringList CutTexts(QWidget& window, const QString& stop)
{
    QStringList faults;
    for (const CShownText& shown : ShownTexts(window)) {
        if (!qobject_cast<QLabel*>(shown.widget)) {
            continue;  // a group box's title is measured with its frame below
        }
        const QSize needed = NeededRoom(*shown.widget);
        const QSize given = shown.widget->size();
        if (needed.width() > given.width() || needed.height() > given.height()) {
            faults.append(QStringLiteral("%1: %2 needs %3x%4, has %5x%6")
                              .arg(stop, shown.widget->objectName())
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(given.width())
                              .arg(given.height()));
        }
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool framed =
            qobject_cast<QAbstractButton*>(widget) != nullptr || widget->inherits("QGroupBox");
        if (framed && widget->isVisible() &&
            (widget->minimumSizeHint().width() > widget->width() ||
             widget->minimumSizeHint().height() > widget->height())) {
            faults.append(QStringLiteral("%1: %2 is squeezed").arg(stop, widget->objectName()));
        }
    }
    return faults;
}

QStringList LooseFrame(QWidget& window, const QString& stop)
{
    auto* frame = qobject_cast<CMainFrame*>(&window);
    if (frame == nullptr) {
        return {};
    }
    QStringList faults;
    const QSize natural = frame->sizeHint();
    if (frame->minimumSize().width() < natural.width() ||
        frame->minimumSize().height() < natural.height()) {
        faults.append(QStringLiteral("%1: the frame may shrink to %2x%3, below %4x%5")
                          .arg(stop)
                          .arg(frame->minimumWidth())
                          .arg(frame->minimumHeight())
                          .arg(natural.width())
                          .arg(natural.height()));
    }
    if (frame->maximumSize() != frame->minimumSize()) {
        faults.append(stop + QStringLiteral(": the frame may be stretched"));
    }
    return faults;
}

}  // namespace

class CLayoutFitTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("ja") << LANGUAGE_JAPANESE;
        QTest::newRow("en") << LANGUAGE_ENGLISH;
        QTest::newRow("ko") << LANGUAGE_KOREAN;
        QTest::newRow("zh-hans") << LANGUAGE_CHINESE_SIMPLIFIED;
        QTest::newRow("zh-hant") << LANGUAGE_CHINESE_TRADITIONAL;
    }

    void nothingIsCut()
    {
        QFETCH(int, language);
        CFavoritesFixture fixture;
        QStringList faults;
        QVERIFY(TourForms(fixture, language, [&](QWidget& window, const QString& stop) {
            faults += CutTexts(window, stop);
            faults += LooseFrame(window, stop);
        }));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CLayoutFitTest)
#include "layout_fit_test.moc"
