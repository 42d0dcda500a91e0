/*
 * Walks one program run from the language dialog to the closed frame, stopping at each window for
 * the visitor. TourForms carries the result in ok: a failed step skips the later waits and visits,
 * but the clicks still go out so that the program can end. Came reports a failed step, and
 * TourSelection handles the nested course dialog. The order matters, since the device is attached
 * only after the disconnected form was visited and slowed only before the log is read.
 */
#include "ui/support/form_tour.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "location_log/ui/marva_log_view.h"
#include "update/ui/update_view.h"

namespace kiro::ui::test {

namespace {

// A window is looked at once its layouts have taken the texts just set.
void Visit(const FormVisitor& visit, QWidget& window, const char* stop)
{
    QTest::qWait(50);
    SettleLayouts();
    visit(window, QString::fromLatin1(stop));
}

bool TourSelection(CFavoritesFixture& fixture, const FormVisitor& visit)
{
    fixture.DoubleClickRow(fixture.SlotList(), 1);
    bool ok = fixture.WaitForLevel(1);
    // Each level is visited before its first row is opened. If COURSE_LEVEL were 3, the stops
    // would be "selection" once and "selection-deeper" twice, and the loop would leave at level 3
    // without opening a course.
    for (int level = 1; ok; ++level) {
        Visit(visit, *fixture.Dialog(), level == 1 ? "selection" : "selection-deeper");
        if (level == CCatalogWalk::COURSE_LEVEL) {
            break;
        }
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        ok = fixture.WaitForLevel(level + 1);
    }
    if (fixture.Dialog() != nullptr) {
        // Also done after a failed level, so that the dialog does not stay open over the steps
        // that follow.
        fixture.Dialog()->reject();
    }
    return ok;
}

}  // namespace

// Says which step did not come about, for the test that fails on it.
bool Came(bool ok, const char* step)
{
    // ok passes through unchanged, so after one failure the later calls warn too; the first
    // warning names the step that really failed.
    if (!ok) {
        qWarning("the tour did not reach %s", step);
    }
    return ok;
}

bool TourForms(CFavoritesFixture& fixture, int language, const FormVisitor& visit)
{
    bool ok = fixture.Start(language, [&](QDialog& dialog) { Visit(visit, dialog, "language"); });
    CTarvoApp& app = fixture.App();
    QWidget& frame = *app.Frame();
    auto& picture = Child<QLabel>(app.m_pMainView, "connectionPicture");
    ok = Came(ok && WaitFor([&] { return !picture.accessibleName().isEmpty(); }), "main form");
    if (ok) {
        Visit(visit, frame, "main-disconnected");
    }
    fixture.Attach();
    auto& startSystem = Child<QAbstractButton>(app.m_pMainView, "startSystemButton");
    ok = Came(ok && WaitFor([&] { return startSystem.isEnabled(); }), "the device");
    if (ok) {
        Visit(visit, frame, "main-connected");
    }

    ok = Came(ok && fixture.OpenFavoritesLoaded(), "favourites");
    if (ok) {
        Visit(visit, frame, "favorites");
        ok = Came(TourSelection(fixture, visit), "the courses");
    }
    fixture.CancelButton().click();
    ok = Came(ok && WaitFor([&] { return app.m_pMainView->isVisible(); }), "main form again");

    // The delay stays set for the update as well, giving both progress bars time to be seen above
    // zero and before the end.
    fixture.Device().SetFaults(SlowDevice());
    Child<QAbstractButton>(app.m_pMainView, "startLogButton").click();
    auto& readBar = Child<QProgressBar>(app.m_pLogView, "readBar");
    ok = Came(ok && WaitFor([&] { return readBar.value() > 0; }, 60'000), "the log read");
    if (ok) {
        Visit(visit, frame, "log");
    }
    Child<QAbstractButton>(app.m_pLogView, "cancelButton").click();
    ok = Came(ok && WaitFor([&] { return app.m_pMainView->isVisible(); }, 60'000),
              "main form after the log");

    // A system update: its package names no area, whatever the service calls its areas.
    ok = ok && WaitFor([&] { return startSystem.isEnabled(); });
    // click() does nothing on a disabled button, hence the wait before it. If that wait runs out,
    // the warning below names it as the write.
    startSystem.click();
    // The bar, not the remaining time: a process shows an estimate only when it changes.
    auto& writeBar = Child<QProgressBar>(app.m_pUpdateView, "writeBar");
    ok = Came(ok && WaitFor([&] { return writeBar.value() > 0; }, 60'000), "the write");
    if (ok) {
        Visit(visit, frame, "update");
    }
    Child<QAbstractButton>(app.m_pUpdateView, "cancelButton").click();
    // The wait stands left of ok so that the closing is awaited even when an earlier step failed.
    return WaitFor([&] { return fixture.FrameClosed(); }, 60'000) && ok;
}

}  // namespace kiro::ui::test
