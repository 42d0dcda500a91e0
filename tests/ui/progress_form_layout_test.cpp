// The update and log forms in the frame that the main form sized, in every language: the
// frame keeps its size, nothing is cut off, and the notice with its bars stands in the middle
// of the height, not at the top above a blank band.
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTest>

#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "ui/support/desktop_fixture.h"
#include "update/ui/update_view.h"

using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::Child;
using kiro::ui::test::WaitFor;

namespace {

// How far the blank bands above and below the notice and bars may differ: the margins and
// the spacing before the buttons are not quite equal.
constexpr int BAND_TOLERANCE = 24;

QRect InForm(QWidget* form, const QWidget& widget)
{
    return {widget.mapTo(form, QPoint(0, 0)), widget.size()};
}

// Shows the form with the texts it set while being shown laid out.
void Settle(QWidget* form)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form->layout()->activate();
}

void VerifyLayout(CTarvoApp& app, QWidget* form, const char* lastBar, QSize frameSize)
{
    Settle(form);
    QCOMPARE(app.Frame()->size(), frameSize);
    QCOMPARE(form->geometry(), app.Frame()->rect());

    const QRect banner = InForm(form, Child<QLabel>(form, "banner"));
    auto& noticeLabel = Child<QLabel>(form, "notice");
    const QRect notice = InForm(form, noticeLabel);
    const QRect bar = InForm(form, Child<QProgressBar>(form, lastBar));
    const QRect cancel = InForm(form, Child<QAbstractButton>(form, "cancelButton"));
    const QRect exit = InForm(form, Child<QAbstractButton>(form, "exitButton"));

    QVERIFY2(noticeLabel.height() >= noticeLabel.heightForWidth(noticeLabel.width()),
             "the notice is cut off");
    QVERIFY(form->rect().contains(exit));
    QVERIFY(form->rect().contains(cancel));
    QVERIFY(banner.bottom() < notice.top());
    QVERIFY(notice.bottom() < bar.top());
    QVERIFY(bar.bottom() < cancel.top());

    const int above = notice.top() - banner.bottom();
    const int below = cancel.top() - bar.bottom();
    QVERIFY2(qAbs(above - below) <= BAND_TOLERANCE,
             qPrintable(QStringLiteral("%1 px blank above the notice, %2 px below the bar")
                            .arg(above)
                            .arg(below)));
}

}  // namespace

class CProgressFormLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void formsFillTheMainFormsFrame_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Japanese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Korean") << 2;
        QTest::newRow("simplified Chinese") << 3;
        QTest::newRow("traditional Chinese") << 4;
    }

    void formsFillTheMainFormsFrame()
    {
        QFETCH(int, language);
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.StartConnected(language));
        CTarvoApp& app = fixture.App();
        // The frame as the connected main form has sized it.
        kiro::ui::test::SettleLayouts();
        const QSize frameSize = app.Frame()->size();

        Child<QAbstractButton>(app.m_pMainView, "startLogButton").click();
        QCOMPARE(app.Frame()->GetActiveView(), app.m_pLogView);
        VerifyLayout(app, app.m_pLogView, "readBar", frameSize);
        if (QTest::currentTestFailed()) {
            return;
        }
        Child<QAbstractButton>(app.m_pLogView, "cancelButton").click();
        // Cancelled, or read whole and the save dialog declined: either way back to main.
        QVERIFY(WaitFor([&] { return app.m_pMainView->isVisible(); }));

        Child<QAbstractButton>(app.m_pMainView, "startCourseButton").click();
        QCOMPARE(app.Frame()->GetActiveView(), app.m_pUpdateView);
        VerifyLayout(app, app.m_pUpdateView, "writeBar", frameSize);
        Child<QAbstractButton>(app.m_pUpdateView, "cancelButton").click();
        // A cancelled download returns to main, a cancelled write ends the program.
        QVERIFY(WaitFor([&] { return app.m_pMainView->isVisible() || fixture.FrameClosed(); }));
    }
};

QTEST_MAIN(CProgressFormLayoutTest)
#include "progress_form_layout_test.moc"
