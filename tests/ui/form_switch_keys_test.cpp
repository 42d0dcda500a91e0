// After a switch the keyboard belongs to the form shown: a key meant for nothing in
// particular neither repeats the command that led there nor cancels the work it started.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "favorites/ui/favorite_view.h"
#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "service/tarvo_doc.h"
#include "ui/support/desktop_fixture.h"
#include "update/ui/update_view.h"

using namespace kiro;
using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::SlowDevice;
using kiro::ui::test::WaitFor;

namespace {

constexpr int LONG_WAIT_MS = 60'000;

}  // namespace

class CFormSwitchKeysTest : public QObject {
    Q_OBJECT

private:
    // Start-up with the frame as the active window, so that keys reach it as a user's do.
    static bool StartActive(CDesktopFixture& fixture)
    {
        if (!fixture.StartConnected()) {
            return false;
        }
        QWidget* frame = fixture.App().Frame();
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame);
    }

    // A real click, which also gives the button the keyboard.
    static void Click(CDesktopFixture& fixture, const char* button)
    {
        auto* widget = fixture.Find<QAbstractButton>(fixture.App().m_pMainView, button);
        QVERIFY(widget != nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    static void PressSpace(CDesktopFixture& fixture)
    {
        QTest::keyClick(fixture.App().Frame()->windowHandle(), Qt::Key_Space);
    }

    // The keyboard sits on something the user can see, inside the form shown.
    static bool FocusIsIn(QWidget* form)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->isVisible() &&
               (focus == form || form->isAncestorOf(focus));
    }

private slots:
    void keysDuringAnUpdateStartNoSecondOneAndCancelNothing()
    {
        CDesktopFixture fixture;
        fixture.Attach().SetFaults(SlowDevice());
        QVERIFY(StartActive(fixture));
        fixture.Prompts().Clear();
        Click(fixture, "startCourseButton");
        QWidget* update = fixture.App().m_pUpdateView;
        QCOMPARE(fixture.App().Frame()->GetActiveView(), update);
        const QWidget* const focus = QApplication::focusWidget();

        PressSpace(fixture);  // while it downloads
        auto* writeBar = fixture.Find<QProgressBar>(update, "writeBar");
        QVERIFY(WaitFor([&] { return writeBar->value() > 0; }, LONG_WAIT_MS));
        PressSpace(fixture);  // while it writes
        PressSpace(fixture);

        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
        QCOMPARE(fixture.Requests("md=4&"), 1);
        QVERIFY(!fixture.FrameClosed());
        // On the notice, which a screen reader reads out.
        QCOMPARE(focus, fixture.Find<QWidget>(update, "notice"));
        // Back on the main form the keyboard is on its first command again.
        QVERIFY(FocusIsIn(fixture.App().m_pMainView));
    }

    void keysDuringTheLogReadSaveOneFile()
    {
        CDesktopFixture fixture;
        fixture.Attach().SetFaults(SlowDevice());
        QVERIFY(StartActive(fixture));
        QTemporaryDir folder;
        fixture.Prompts().AnswerSaveDialog(folder.filePath(QStringLiteral("one.kvt")));
        fixture.Prompts().AnswerSaveDialog(folder.filePath(QStringLiteral("two.kvt")));
        fixture.Prompts().Clear();
        Click(fixture, "startLogButton");
        const bool focusOnTheForm = FocusIsIn(fixture.App().m_pLogView);
        PressSpace(fixture);
        PressSpace(fixture);
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QTest::qWait(200);  // a second read, had one started, would now ask again
        const QStringList summary = fixture.Prompts().Summary();
        QCOMPARE(summary.filter(QStringLiteral("save|")).size(), 1);
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("one.kvt"))));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("two.kvt"))));
        QVERIFY(focusOnTheForm);
    }

    void theFavouritesFormStartsOnItsList()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(StartActive(fixture));
        Click(fixture, "settingButton");
        QWidget* favorites = fixture.App().m_pFavoriteView;
        QCOMPARE(fixture.App().Frame()->GetActiveView(), favorites);
        QCOMPARE(QApplication::focusWidget(), fixture.Find<QTreeWidget>(favorites, "slotList"));
    }

    void aSwitchToTheFormShownRestartsNothing()
    {
        CDesktopFixture fixture;
        fixture.Attach().SetFaults(SlowDevice());
        QVERIFY(fixture.StartConnected());
        fixture.Prompts().Clear();
        fixture.Find<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton")->click();
        CFormView* update = fixture.App().m_pUpdateView;
        QCOMPARE(fixture.App().SwitchView(VIEW_UPDATE), update);
        QCOMPARE(update->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
        QCOMPARE(fixture.Requests("md=4&"), 1);
    }
};

QTEST_MAIN(CFormSwitchKeysTest)
#include "form_switch_keys_test.moc"
