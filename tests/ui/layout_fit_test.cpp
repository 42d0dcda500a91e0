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

// The frame's size each time it comes on the screen.
class CFrameShows final : public QObject {
public:
    CFrameShows() { qApp->installEventFilter(this); }
    ~CFrameShows() override { qApp->removeEventFilter(this); }
    CFrameShows(const CFrameShows&) = delete;
    CFrameShows& operator=(const CFrameShows&) = delete;

    const std::vector<QSize>& Sizes() const { return m_sizes; }
    int Requests() const { return m_requests; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qobject_cast<CMainFrame*>(watched) == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            m_sizes.push_back(static_cast<QWidget*>(watched)->size());
        } else if (event->type() == QEvent::LayoutRequest) {
            ++m_requests;
        }
        return false;
    }

private:
    std::vector<QSize> m_sizes;
    int m_requests = 0;
};

void AddLanguageRows()
{
    QTest::addColumn<int>("language");
    QTest::newRow("ja") << LANGUAGE_JAPANESE;
    QTest::newRow("en") << LANGUAGE_ENGLISH;
    QTest::newRow("ko") << LANGUAGE_KOREAN;
    QTest::newRow("zh-hans") << LANGUAGE_CHINESE_SIMPLIFIED;
    QTest::newRow("zh-hant") << LANGUAGE_CHINESE_TRADITIONAL;
}

}  // namespace

class CLayoutFitTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsCut_data() { AddLanguageRows(); }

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

    // The frame comes up early in start-up, for the start-up boxes to stand over: it comes up
    // at the size it keeps, the other forms' room included, and does not jump afterwards.
    void frameShowsAtItsFinalSize_data() { AddLanguageRows(); }

    void frameShowsAtItsFinalSize()
    {
        QFETCH(int, language);
        const CFrameShows shows;
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice({}, language));
        SettleLayouts();
        QVERIFY(!shows.Sizes().empty());
        QCOMPARE(shows.Sizes().front(), fixture.App().Frame()->size());
        // Measuring the forms does not set off a new measure of the frame, on and on.
        const int before = shows.Requests();
        QTest::qWait(300);
        QVERIFY2(shows.Requests() - before < 5, qPrintable(QString::number(shows.Requests())));
    }
};

QTEST_MAIN(CLayoutFitTest)
#include "layout_fit_test.moc"
