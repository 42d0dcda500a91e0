// The favourites form on the frame: its load from the emulated device and service, the slot
// list and the update button, a slot changed through the selection dialog, Cancel and Update.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "common/update_type.h"
#include "favorites/ui/report_list.h"
#include "service/tarvo_doc.h"
#include "shell/own_texts.h"
#include "shell/text_ids.h"
#include "shell/ui/qt_text.h"
#include "ui/favorites/favorites_fixture.h"
#include "update/ui/update_view.h"

using namespace kiro;
using namespace kiro::ui;
namespace uitest = kiro::ui::test;
using kiro::ui::test::CFavoritesFixture;
using kiro::ui::test::CSlotRow;

Q_DECLARE_METATYPE(std::vector<CSlotRow>)

namespace {

// Courses of the sample catalogue, under the area whose levels 2 to 5 hold one entry each.
const emu::FavoriteRecord COURSE_A{0x110, 0x11, 1000, "2301010000"};
// A record whose n is zero has no course name to ask for, though its other parts may be set.
constexpr std::uint16_t EMPTY_N = 0;

QString Gcid(const emu::FavoriteRecord& record)
{
    // Decimal, padded with zeros to widths 4, 3 and 4: n 0x999, s 1 and g 2 give 2457-001-0002.
    return QString::asprintf("%04d-%03d-%04d", record.n, record.s, record.g);
}

QString EnglishName(CFavoritesFixture& fixture, const emu::FavoriteRecord& record)
{
    // A course missing from the catalogue gives an empty name, which is also what the form shows
    // for one.
    const auto course = fixture.Service().GetCatalogue()->FindCourse(record.n, record.s, record.g);
    return course ? QString::fromStdString(emu::InLanguage(course->name, emu::ENGLISH)) : QString();
}

// The record of a course whose stamp is the one the service offers now.
emu::FavoriteRecord UpToDate(CFavoritesFixture& fixture, emu::FavoriteRecord record)
{
    // The record is a copy, so the caller's stays outdated. Only the stamp changes; the course
    // remains the same.
    record.stamp = fixture.Service().CourseStamp(record.n, record.s, record.g);
    return record;
}

void ClearFavorites(emu::EmulatedDevice& device)
{
    // The device has slots 0 to 15. Slot 0 is cleared as well, although the form does not list it.
    for (int slot = 0; slot < 16; ++slot) {
        device.SetFavorite(slot, {});
    }
}

// Rows 01 to `count`, each empty.
std::vector<CSlotRow> EmptyRows(int count)
{
    // Slot k stands at index k - 1, so a test that fills slot 3 changes element 2, whose number is
    // 03.
    std::vector<CSlotRow> rows;
    for (int k = 1; k <= count; ++k) {
        rows.push_back({QString::asprintf("%02d", k), {}, {}, {}});
    }
    return rows;
}

}  // namespace

// Each test builds a fixture of its own, so no device, service or form state passes from one test
// to the next.
class CFavoriteViewTest : public QObject {
    Q_OBJECT

private:
    // Waits until the form has asked for the first course name and holds that request.
    static bool HoldAtNames(CFavoritesFixture& fixture)
    {
        // The hold is set before the form opens; otherwise the first name could be answered before
        // the test looks.
        fixture.Service().HoldRequests(5);
        return fixture.OpenFavorites() &&
               uitest::WaitFor([&] { return fixture.Service().HeldCount() == 1; });
    }

    static void ReleaseNames(CFavoritesFixture& fixture)
    {
        // The hold is lifted before the waiting request is released. In the other order the next
        // name request could be held again and the load would not finish.
        fixture.Service().HoldRequests(0);
        fixture.Service().ReleaseOne();
    }

    // Walks the single-entry area of the sample catalogue to its first course and picks it
    // for the row.
    static void ChooseFirstCourseFor(CFavoritesFixture& fixture, int row)
    {
        // The dialog skips levels that offer a single entry, so with the single-path catalogue it
        // arrives at level 6 directly. Call UseSinglePathCatalogue first: with the full catalogue
        // it opens at level 1.
        fixture.DoubleClickRow(fixture.SlotList(), row);
        QVERIFY(fixture.WaitForLevel(6));
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        QVERIFY(fixture.WaitForLevel(7));
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        // The second choice, made at level 7, is the final one and closes the dialog by itself.
        QVERIFY(uitest::WaitFor([&] { return fixture.Dialog() == nullptr; }));
    }

    static void UseSinglePathCatalogue(CFavoritesFixture& fixture)
    {
        // Narrows the service's present catalogue to one area, which leaves the dialog no choice
        // to offer before level 6.
        fixture.Service().SetCatalogue(
            fixture.Service().GetCatalogue()->OnlyArea(emu::SINGLE_PATH_AREA));
    }

private slots:
    void loadShowsItsStatusesThenTheDevicesSlots()
    {
        CFavoritesFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        ClearFavorites(device);
        // Its stamp matches the service's, so this row must show a dash where the outdated slot 1
        // shows a mark.
        const emu::FavoriteRecord current = UpToDate(fixture, {0x111, 0x21, 1016, ""});
        const emu::FavoriteRecord unknown{0x999, 1, 2, "2301010000"};
        device.SetFavorite(1, COURSE_A);
        device.SetFavorite(2, current);
        // A record without n but with its other parts set: it gets no name request, yet the form
        // still shows its numbers.
        device.SetFavorite(3, {EMPTY_N, 5, 7, "2301010000"});
        device.SetFavorite(6, unknown);
        QVERIFY(fixture.StartConnected());

        // Holding the name requests freezes the load between its two stages, so the second status
        // can be seen reliably.
        fixture.Service().HoldRequests(5);
        QVERIFY(fixture.OpenFavorites());
        // Compared without waiting, so the loading text must already be up when the form opens.
        QCOMPARE(fixture.Status(), fixture.App().Text(TEXT_LOADING_FAVORITES));
        QVERIFY(uitest::WaitFor(
            [&] { return fixture.Status() == fixture.App().Text(TEXT_CHECKING_COURSES); }));
        // The first visit shows nothing until the names are in.
        QCOMPARE(fixture.SlotList().topLevelItemCount(), 0);
        // The button stays off during the load even though slot 1 will turn out to need an update.
        QVERIFY(!fixture.UpdateButton().isEnabled());
        ReleaseNames(fixture);
        QVERIFY(fixture.WaitLoaded());

        std::vector<CSlotRow> expected = EmptyRows(15);
        // COURSE_A in decimal: 0x110 is 272, 0x11 is 17, and 1000 already fills its four digits.
        expected[0] = {QStringLiteral("01"), QStringLiteral("mark"), EnglishName(fixture, COURSE_A),
                       QStringLiteral("0272-017-1000")};
        // An empty name here would mean that the course is missing from the catalogue, and the row
        // comparison would then prove little.
        QVERIFY(!expected[0].name.isEmpty());
        expected[1] = {QStringLiteral("02"), QStringLiteral("-"), EnglishName(fixture, current),
                       Gcid(current)};
        expected[2] = {
            QStringLiteral("03"), QStringLiteral("-"), {}, QStringLiteral("0000-005-0007")};
        // A course the service does not know comes back with the stamp that never marks.
        expected[5] = {QStringLiteral("06"), QStringLiteral("-"), {}, Gcid(unknown)};
        QCOMPARE(fixture.Rows(), expected);
        QVERIFY(fixture.UpdateButton().isEnabled());
        // Slot 0 is empty and slot 3 has no part n: exactly three names were asked for.
        QList<std::string> nameRequests;
        // The log also holds requests of other kinds, so only those for names are picked out;
        // slots 1, 2 and 6 account for the three.
        for (const std::string& target : fixture.Service().RequestLog()) {
            if (target.find("md=5") != std::string::npos) {
                nameRequests.append(target);
            }
        }
        QCOMPARE(nameRequests.size(), 3);
        // A course that the service does not know is no error: the load ends without a single box.
        QVERIFY(fixture.Prompts().Prompts().empty());
    }

    void updateButtonFollowsTheSlotsThatNeedIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing outdated") << "STD" << 5 << false << false;
        // Slots 15 and 1 are the two ends of the full list, so a loop that stops one short or
        // starts one late is caught.
        QTest::newRow("slot 15 outdated") << "STD" << 15 << true << true;
        QTest::newRow("slot 1 outdated") << "STD" << 1 << true << true;
        // Slot 0 has no row, so an outdated course there must leave the button off.
        QTest::newRow("slot 0 outdated") << "STD" << 0 << true << false;
        // Slot 7 is the last one that the compact model lists.
        QTest::newRow("compact model, slot 7 outdated") << "EX0" << 7 << true << true;
        QTest::newRow("compact model, nothing outdated") << "EX0" << 7 << false << false;
    }

    void updateButtonFollowsTheSlotsThatNeedIt()
    {
        QFETCH(QString, model);
        QFETCH(int, slot);
        QFETCH(bool, outdated);
        QFETCH(bool, enabled);
        CFavoritesFixture fixture;
        emu::DeviceProfile profile;
        profile.model = model.toStdString();
        emu::EmulatedDevice& device = fixture.Attach(profile);
        // With the other slots empty, the one set below alone decides the button's state.
        ClearFavorites(device);
        // COURSE_A as it stands has an old stamp; with the service's stamp the same course needs
        // nothing.
        device.SetFavorite(slot, outdated ? COURSE_A : UpToDate(fixture, COURSE_A));
        QVERIFY(fixture.StartConnected());
        QVERIFY(fixture.OpenFavoritesLoaded());
        QCOMPARE(fixture.UpdateButton().isEnabled(), enabled);
    }

    void compactModelListsSevenSlots()
    {
        CFavoritesFixture fixture;
        emu::DeviceProfile profile;
        profile.model = "EX0";
        QVERIFY(fixture.StartWithDevice(profile));
        QVERIFY(fixture.OpenFavoritesLoaded());
        const std::vector<CSlotRow> rows = fixture.Rows();
        // Seven rows, against fifteen for the standard model.
        QCOMPARE(rows.size(), std::size_t{7});
        for (int k = 1; k <= 7; ++k) {
            // The device is left with its sample favourites, so slot k is compared with sample k,
            // found in row k - 1.
            const emu::FavoriteRecord sample = emu::SampleFavorite(k);
            const CSlotRow& row = rows[static_cast<std::size_t>(k - 1)];
            QCOMPARE(row.number, QString::asprintf("%02d", k));
            // A sample without n shows a blank number here, not one made of zeros.
            QCOMPARE(row.gcid, sample.n == 0 ? QString() : Gcid(sample));
            QCOMPARE(row.name, EnglishName(fixture, sample));
        }
        // On means that at least one of the listed samples has a stamp older than the service's.
        QVERIFY(fixture.UpdateButton().isEnabled());
    }

    void failedLoadEndsTheProgram_data()
    {
        QTest::addColumn<bool>("deviceFails");
        QTest::addColumn<QString>("workerText");
        // An empty text means that the wording of the worker's box is not checked for this case.
        QTest::newRow("slot read") << true << QString();
        QTest::newRow("course name") << false << QStringLiteral("Error: Download data");
    }

    void failedLoadEndsTheProgram()
    {
        QFETCH(bool, deviceFails);
        QFETCH(QString, workerText);
        CFavoritesFixture fixture;
        // The program connects and starts normally first; the fault is set afterwards so that it
        // hits the load of the form.
        QVERIFY(fixture.StartWithDevice());
        if (deviceFails) {
            emu::DeviceFaults faults;
            // A silent device does not answer, which makes the reading of the slots fail.
            faults.silent = true;
            fixture.Device().SetFaults(faults);
        } else {
            // Here the device is sound and its slots can be read; the service's reply is what the
            // load cannot accept.
            fixture.Service().SetFault(emu::FaultMode::WrongMagic);
        }
        // Boxes from the start are dropped, so the count of two below covers the failed load
        // alone.
        fixture.Prompts().Clear();
        QVERIFY(fixture.OpenFavorites());
        // The failure closes the whole frame instead of returning to the main form.
        QVERIFY(uitest::WaitFor([&] { return fixture.FrameClosed(); }));

        const std::vector<uitest::CPrompt>& prompts = fixture.Prompts().Prompts();
        QCOMPARE(prompts.size(), std::size_t{2});
        // The worker's own text first, in the application-title box.
        QCOMPARE(prompts[0].kind, uitest::EPromptKind::AppMessage);
        if (!workerText.isEmpty()) {
            QCOMPARE(prompts[0].text, workerText);
        }
        // The second box belongs to the form and has the same text for both failures, whichever
        // stage broke.
        QCOMPARE(prompts[1].kind, uitest::EPromptKind::Message);
        QCOMPARE(prompts[1].owner, QStringLiteral("Favorite"));
        QCOMPARE(prompts[1].caption, QStringLiteral("Kiro"));
        QCOMPARE(prompts[1].icon, EBoxIcon::Error);
        QCOMPARE(prompts[1].text, QStringLiteral("Communication failure"));
    }

    void slotChangedThroughTheDialog()
    {
        CFavoritesFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        ClearFavorites(device);
        UseSinglePathCatalogue(fixture);
        QVERIFY(fixture.StartConnected());
        QVERIFY(fixture.OpenFavoritesLoaded());
        // Nothing is outdated yet, so it is the change made below that turns the button on.
        QVERIFY(!fixture.UpdateButton().isEnabled());
        QTreeWidget& list = fixture.SlotList();
        QList<int> positions;
        // Column 0 is hidden, so the visible ones start at 1 and column c is kept at index c - 1.
        // Viewport positions also reveal a sideways scroll.
        for (int column = 1; column < list.columnCount(); ++column) {
            positions.append(list.header()->sectionViewportPosition(column));
        }

        // Row 2 is slot 3, shown as 03 and read back from the device at index 3.
        ChooseFirstCourseFor(fixture, 2);
        // The golfer is where they were: the slot selected, the columns in place.
        QCOMPARE(SelectedRow(list), 2);
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 2);
        for (int column = 1; column < list.columnCount(); ++column) {
            QCOMPARE(list.header()->sectionViewportPosition(column), positions[column - 1]);
        }
        const CTarvoDoc& doc = fixture.App().Doc();
        // The dialog leaves its choice in the document, so the expected row is built from there.
        // The stamp stays blank because neither the name nor the number depends on it.
        const emu::FavoriteRecord chosen{doc.m_nSelN, doc.m_nSelS, doc.m_nSelG, ""};
        // Guards against a dialog that closed without a choice, where the expected row would be
        // built from an empty record.
        QVERIFY(chosen.n != 0);
        std::vector<CSlotRow> expected = EmptyRows(15);
        // A newly chosen course is marked at once, since its data has yet to be written to the
        // device.
        expected[2] = {QStringLiteral("03"), QStringLiteral("mark"), EnglishName(fixture, chosen),
                       Gcid(chosen)};
        QCOMPARE(fixture.Rows(), expected);
        QVERIFY(fixture.UpdateButton().isEnabled());
        // Nothing reaches the device until the update.
        QCOMPARE(device.Favorites()[3].n, std::uint16_t{0});
    }

    void escapeIsCancel()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        // The key goes to the list, which has to let it through to the form; the main form must be
        // back without a wait.
        QTest::keyClick(&fixture.SlotList(), Qt::Key_Escape);
        QVERIFY(fixture.App().m_pMainView->isVisible());
    }

    // Once the list is in, row 01 is current, framed but not chosen; the first Down selects
    // it rather than moving on to row 02.
    void theFirstDownGoesToRowOne()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        QTreeWidget& list = fixture.SlotList();
        QCOMPARE(QApplication::focusWidget(), &list);
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 0);
        QVERIFY(list.allColumnsShowFocus());
        // Current and selected are separate states here: row 0 is current while no row is
        // selected, which SelectedRow reports as -1.
        QCOMPARE(SelectedRow(list), -1);
        QTest::keyClick(&list, Qt::Key_Return);  // nothing chosen yet: no dialog
        // Lets queued events run, so that a dialog opened with a delay would exist before the
        // check.
        QCoreApplication::processEvents();
        QVERIFY(fixture.Dialog() == nullptr);
        QTest::keyClick(&list, Qt::Key_Down);
        // Row 0 was already current, so this key press changes the selection and leaves the
        // current row alone.
        QCOMPARE(SelectedRow(list), 0);
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 0);
    }

    void cancelledDialogLeavesTheRow()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        // The rows and the button are both noted beforehand, since a cancelled choice must alter
        // neither.
        const std::vector<CSlotRow> before = fixture.Rows();
        const bool updateBefore = fixture.UpdateButton().isEnabled();

        fixture.DoubleClickRow(fixture.SlotList(), 2);
        // The full catalogue is in use, so the dialog stops at its first level and is left there
        // with nothing chosen.
        QVERIFY(fixture.WaitForLevel(1));
        QTest::keyClick(fixture.Dialog(), Qt::Key_Escape);
        QVERIFY(uitest::WaitFor([&] { return fixture.Dialog() == nullptr; }));
        QCOMPARE(fixture.Rows(), before);
        QCOMPARE(fixture.UpdateButton().isEnabled(), updateBefore);
    }

    void cancelAndANewVisitShowTheDevicesTableAgain()
    {
        CFavoritesFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        ClearFavorites(device);
        // The slot is filled and up to date, so the device's own table leaves the update button
        // off and any change is visible.
        device.SetFavorite(3, UpToDate(fixture, COURSE_A));
        UseSinglePathCatalogue(fixture);
        QVERIFY(fixture.StartConnected());
        QVERIFY(fixture.OpenFavoritesLoaded());
        const std::vector<CSlotRow> deviceRows = fixture.Rows();
        QVERIFY(!fixture.UpdateButton().isEnabled());

        // Row 2 is slot 3 again, so the choice replaces the course set above.
        ChooseFirstCourseFor(fixture, 2);
        const std::vector<CSlotRow> changedRows = fixture.Rows();
        // Even if the same course were picked, its row would differ by the mark.
        QVERIFY(changedRows != deviceRows);
        QVERIFY(fixture.UpdateButton().isEnabled());
        QTest::mouseClick(&fixture.CancelButton(), Qt::LeftButton);
        QVERIFY(fixture.App().m_pMainView->isVisible());

        // Until the names are in, the next visit still shows what the last one left.
        QVERIFY(HoldAtNames(fixture));
        QCOMPARE(fixture.Status(), fixture.App().Text(TEXT_CHECKING_COURSES));
        QCOMPARE(fixture.Rows(), changedRows);
        // Its commands are visibly off while the load runs.
        QVERIFY(!fixture.UpdateButton().isEnabled());
        QVERIFY(!fixture.CancelButton().isEnabled());
        ReleaseNames(fixture);
        QVERIFY(fixture.WaitLoaded());
        // The device was not written to, so a finished load brings back its rows and drops the
        // abandoned change.
        QCOMPARE(fixture.Rows(), deviceRows);
        QVERIFY(!fixture.UpdateButton().isEnabled());
    }

    void commandsWaitWhileALoadRuns()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        // The form is left and opened again because a second visit still shows rows during the
        // load, which gives the clicks below something to hit.
        QTest::mouseClick(&fixture.CancelButton(), Qt::LeftButton);
        QVERIFY(HoldAtNames(fixture));
        const CSlotRow firstRow = fixture.Rows().front();
        QVERIFY(!fixture.UpdateButton().isEnabled());
        QVERIFY(!fixture.CancelButton().isEnabled());

        // Four ways to start something: double-click, Enter, Update and Cancel. While names are
        // awaited none may have an effect.
        fixture.DoubleClickRow(fixture.SlotList(), 0);
        QTest::keyClick(&fixture.SlotList(), Qt::Key_Return);
        QTest::mouseClick(&fixture.UpdateButton(), Qt::LeftButton);
        QTest::mouseClick(&fixture.CancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(fixture.Dialog() == nullptr);
        // Still visible, so the click on Cancel did not leave the form.
        QVERIFY(fixture.Form().isVisible());
        // Update would have set the favourites type, so the unchanged course type shows that its
        // click was ignored.
        QCOMPARE(fixture.App().Doc().m_nUpdateType, std::int32_t{UPDATE_TYPE_COURSE});

        ReleaseNames(fixture);
        QVERIFY(fixture.WaitLoaded());
        QCOMPARE(fixture.Rows().front(), firstRow);
        // Once the load ends, the same click that was ignored before leads back to the main form.
        QVERIFY(fixture.CancelButton().isEnabled());
        QTest::mouseClick(&fixture.CancelButton(), Qt::LeftButton);
        QVERIFY(fixture.App().m_pMainView->isVisible());
    }

    void updateWritesTheFavouritesAndReturnsToTheMainForm()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        // The sample favourites must include something outdated, or the click below would do
        // nothing.
        QVERIFY(fixture.UpdateButton().isEnabled());
        fixture.Prompts().Clear();

        QTest::mouseClick(&fixture.UpdateButton(), Qt::LeftButton);
        // The type is set and the update form shown within the click itself, so neither is waited
        // for.
        QCOMPARE(fixture.App().Doc().m_nUpdateType, std::int32_t{UPDATE_TYPE_FAVORITES});
        QVERIFY(fixture.App().m_pUpdateView->isVisible());
        // Writing the data takes longer than a change of forms, hence the wait of up to 30
        // seconds.
        QVERIFY(uitest::WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, 30'000));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});

        // Every slot now holds the data the service offers, so the next visit marks none.
        const std::vector<emu::FavoriteRecord> favorites = fixture.Device().Favorites();
        for (int k = 1; k <= 15; ++k) {
            const emu::FavoriteRecord& record = favorites[static_cast<std::size_t>(k)];
            // Empty slots have no course, so there is no stamp of the service to compare theirs
            // with.
            if (record.n != 0) {
                QCOMPARE(record.stamp, fixture.Service().CourseStamp(record.n, record.s, record.g));
            }
        }
        // A fresh visit reads the device again, so the missing marks come from what was written
        // and not from rows kept in the form.
        QVERIFY(fixture.OpenFavoritesLoaded());
        for (const CSlotRow& row : fixture.Rows()) {
            QVERIFY(row.mark != QStringLiteral("mark"));
        }
        QVERIFY(!fixture.UpdateButton().isEnabled());
    }

    // The favourites of a gadget without the identity mark are listed, but Update writes
    // none of their data to it.
    void updateOnAnUnmarkedDeviceWritesNothing()
    {
        CFavoritesFixture fixture;
        emu::DeviceProfile gadget;
        // Apart from the mark the profile is the default one, so the form loads and offers Update
        // as usual.
        gadget.identityMark = false;
        QVERIFY(fixture.StartWithDevice(gadget));
        QVERIFY(fixture.OpenFavoritesLoaded());
        QVERIFY(fixture.UpdateButton().isEnabled());
        const std::vector<emu::FavoriteRecord> before = fixture.Device().Favorites();
        // Starting and loading have already exchanged reports, so the counter is reset to count
        // just what follows the click.
        fixture.Device().ResetCounters();
        fixture.Prompts().Clear();

        QTest::mouseClick(&fixture.UpdateButton(), Qt::LeftButton);
        QVERIFY(uitest::WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }));
        // Exactly one box, with the refusal text in English, and no box about completion.
        QCOMPARE(fixture.Prompts().Summary(),
                 QStringList{QStringLiteral("Kiro|") +
                             ToQString(OwnText(EOwnText::NOT_A_KIRO, LANGUAGE_ENGLISH))});
        QCOMPARE(fixture.Requests("md=13&"), 0);
        // The main form is already back; the pause gives a late data report time to arrive and be
        // counted.
        QTest::qWait(200);
        QCOMPARE(fixture.Device().DataReportsReceived(), 0);
        const std::vector<emu::FavoriteRecord> after = fixture.Device().Favorites();
        // The stamp is what a completed update renews, so equal stamps in every slot show that no
        // course was replaced.
        for (std::size_t k = 0; k < before.size(); ++k) {
            QCOMPARE(after[k].stamp, before[k].stamp);
        }
        // A refused update leaves the program running, unlike a failed load, which closes it.
        QVERIFY(!fixture.FrameClosed());
    }

    void everyLanguageFitsWithoutScrolling_data()
    {
        QTest::addColumn<int>("language");
        // One case for each language number from 0 to 4, named by that number in the test output.
        for (int language = 0; language < 5; ++language) {
            QTest::newRow(QByteArray::number(language)) << language;
        }
    }

    void everyLanguageFitsWithoutScrolling()
    {
        QFETCH(int, language);
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice({}, language));
        QVERIFY(fixture.OpenFavoritesLoaded());
        QTreeWidget& list = fixture.SlotList();
        QTest::qWait(50);  // the frame takes the form's size
        // Longer words in a language must neither widen the columns nor add height beyond what the
        // list can show.
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QVERIFY(!list.verticalScrollBar()->isVisible());
        QVERIFY(list.isColumnHidden(0));
        for (int column = 1; column < list.columnCount(); ++column) {
            // A column narrower than its header's size hint would cut the heading short.
            QVERIFY(list.columnWidth(column) >= list.header()->sectionSizeHint(column));
        }
    }

    void keyboardAndAccessibleNames()
    {
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        CFavoriteView& form = fixture.Form();
        for (const char* name : {"banner", "title", "slotList", "status", "legendPicture", "legend",
                                 "cancelButton", "updateButton"}) {
            // The widget's name is the failure message, which tells which of the eight lacks an
            // accessible name.
            QVERIFY2(!fixture.Find<QWidget>(&form, name)->accessibleName().isEmpty(), name);
        }
        // Reading order: the list, then Cancel, then Update.
        QCOMPARE(uitest::NextTabStop(&fixture.SlotList()), &fixture.CancelButton());
        QCOMPARE(uitest::NextTabStop(&fixture.CancelButton()), &fixture.UpdateButton());

        // Enter on the current row acts as a double-click on it.
        fixture.SlotList().setFocus();
        // Making the item current also selects it, and it is the selection that Enter acts on.
        fixture.SlotList().setCurrentItem(fixture.SlotList().topLevelItem(4));
        QTest::keyClick(&fixture.SlotList(), Qt::Key_Return);
        QVERIFY(fixture.WaitForDialog());
        QTest::keyClick(fixture.Dialog(), Qt::Key_Escape);
        QVERIFY(uitest::WaitFor([&] { return fixture.Dialog() == nullptr; }));
        // With no row selected, Enter opens nothing.
        fixture.SlotList().clearSelection();
        // Clearing the selection leaves row 4 current, so this shows that a current row alone does
        // not open the dialog.
        QTest::keyClick(&fixture.SlotList(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(fixture.Dialog() == nullptr);
    }
};

// Each slot ending in _data fills the table for the test it is named after, which then runs once
// per row.
QTEST_MAIN(CFavoriteViewTest)
#include "favorite_view_test.moc"
