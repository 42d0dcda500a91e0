// Start-up's forms and the switch between them, on the real frame.
#include <QTest>

#include "favorites/ui/favorite_view.h"
#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "ui/support/desktop_fixture.h"
#include "update/ui/update_view.h"

using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;

// Each test builds its own fixture, so the control ids start from the same numbers every time:
// 59648 for the main form, then update, log and favourites up to 59651. A switch passes these ids
// around between the forms, and the tests follow them.
class CSwitchViewTest : public QObject {
    Q_OBJECT

private:
    // Start-up with no device; a switch to the update form then starts no worker, as the area
    // index lies outside the list (the form says so once the event loop runs).
    static void StartIdle(CDesktopFixture& fixture)
    {
        QVERIFY(fixture.Start());
        // Set after the start and before any switch, because the update form looks at the index
        // when it is switched to.
        fixture.App().Doc().m_nAreaIndex = -1;
    }

    // Checks the state that every switch must leave behind: one form shown and three not, the
    // shown one active in the frame, holding the first pane id and filling the whole frame. The
    // title must not change with the form.
    static void VerifyOneVisibleForm(CTarvoApp& app, CFormView* visible)
    {
        const QList<CFormView*> forms = {app.m_pMainView, app.m_pUpdateView, app.m_pLogView,
                                         app.m_pFavoriteView};
        for (CFormView* form : forms) {
            QCOMPARE(form->isVisible(), form == visible);
        }
        QCOMPARE(app.Frame()->GetActiveView(), visible);
        QCOMPARE(visible->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
        QCOMPARE(visible->geometry(), app.Frame()->rect());
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Parvela Kiro PC Tool"));
    }

private slots:
    void startUpCreatesEachFormOnceWithItsId()
    {
        CDesktopFixture fixture;
        StartIdle(fixture);
        CTarvoApp& app = fixture.App();
        // Only direct children of the frame are counted, so a form created twice would show up as
        // a fifth.
        QCOMPARE(
            app.Frame()->findChildren<CFormView*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
        QCOMPARE(app.m_pMainView->GetDlgCtrlID(), 59648);
        QCOMPARE(app.m_pUpdateView->GetDlgCtrlID(), 59649);
        QCOMPARE(app.m_pLogView->GetDlgCtrlID(), 59650);
        QCOMPARE(app.m_pFavoriteView->GetDlgCtrlID(), 59651);
        QCOMPARE(app.m_pUpdateView->objectName(), QStringLiteral("Update"));
        QCOMPARE(app.m_pLogView->objectName(), QStringLiteral("MarvaLog"));
        QCOMPARE(app.m_pFavoriteView->objectName(), QStringLiteral("Favorite"));
        VerifyOneVisibleForm(app, app.m_pMainView);
    }

    void updateFromMainTradesIds()
    {
        CDesktopFixture fixture;
        StartIdle(fixture);
        CTarvoApp& app = fixture.App();
        // SwitchView returns the form that was shown before, not the one it brings up.
        QCOMPARE(app.SwitchView(VIEW_UPDATE), app.m_pMainView);
        VerifyOneVisibleForm(app, app.m_pUpdateView);
        // The update form held 59649 and took 59648 from the main form, which got 59649 in
        // exchange.
        QCOMPARE(app.m_pMainView->GetDlgCtrlID(), 59649);
    }

    // Follows the ids over three switches. Favourites takes 59648 and main gets 59651; update
    // takes 59648 and favourites gets 59649; main takes 59648 back and update gets 59651. The ids
    // therefore do not return to their starting order, and code must not identify a form by its
    // id.
    void favouritesThenUpdateThenMain()
    {
        CDesktopFixture fixture;
        StartIdle(fixture);
        CTarvoApp& app = fixture.App();
        QCOMPARE(app.SwitchView(VIEW_FAVORITES), app.m_pMainView);
        QCOMPARE(app.SwitchView(VIEW_UPDATE), app.m_pFavoriteView);
        VerifyOneVisibleForm(app, app.m_pUpdateView);
        QCOMPARE(app.m_pFavoriteView->GetDlgCtrlID(), 59649);
        QCOMPARE(app.m_pMainView->GetDlgCtrlID(), 59651);
        QCOMPARE(app.SwitchView(0), app.m_pUpdateView);
        VerifyOneVisibleForm(app, app.m_pMainView);
        QCOMPARE(app.m_pUpdateView->GetDlgCtrlID(), 59651);
    }

    void anyOtherTypeShowsTheMainForm_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
        QTest::newRow("-1") << -1;
    }

    void anyOtherTypeShowsTheMainForm()
    {
        QFETCH(int, type);
        CDesktopFixture fixture;
        StartIdle(fixture);
        CTarvoApp& app = fixture.App();
        // Leaves the main form first, so that the next switch has to bring it back and cannot pass
        // by doing nothing.
        app.SwitchView(VIEW_FAVORITES);
        QCOMPARE(app.SwitchView(type), app.m_pFavoriteView);
        VerifyOneVisibleForm(app, app.m_pMainView);
    }
};

// Supplies main() with a QApplication, which the widgets need; the moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(CSwitchViewTest)
#include "switch_view_test.moc"
