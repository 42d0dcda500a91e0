// The course selection dialog, opened from a favourite slot: the walk through the emulated
// service's catalogue, Back, "NO Data", the course level's flags and column widths, a failed
// request, and a request still running when the dialog ends.
#include <QHeaderView>
#include <QTest>

#include "service/reply_bytes.h"
#include "service/tarvo_doc.h"
#include "shell/text_ids.h"
#include "ui/favorites/favorites_fixture.h"

using namespace kiro;
using namespace kiro::ui;
namespace uitest = kiro::ui::test;
using kiro::ui::test::CFavoritesFixture;

namespace {

// A list reply of these records, its length field matching them.
std::string ListReply(const std::vector<std::string>& records)
{
    // The record count takes one byte, so a reply can describe at most 255 records.
    std::string body(1, static_cast<char>(records.size()));
    for (const std::string& record : records) {
        body += record;
    }
    // The explicit 3 keeps the zero byte of the header, which a plain C string would drop. The
    // length field leaves out the count byte: two records of 10 bytes make a body of 21 and a
    // length of 20.
    return std::string("QZ\0", 3) + kiro::test::Le16(static_cast<unsigned>(body.size() - 1)) + body;
}

// The parentheses of the call also shield the commas of the list from the comparison macros, which
// would otherwise take them as separate arguments.
QList<int> Mds(std::initializer_list<int> mds)
{
    return QList<int>(mds);
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data; the static helpers are not slots and so are not run. Each test builds its
// own fixture, so nothing carries over between them. A list request's md is the dialog level plus
// 5: level 1 asks for md 6 and level 7, the courses, for md 12.
class CSelectGCDlgTest : public QObject {
    Q_OBJECT

private:
    // Start-up with the sample device, the favourites loaded, the list requests cleared.
    static bool Ready(CFavoritesFixture& fixture, std::optional<std::uint8_t> onlyArea = {})
    {
        // The narrowed catalogue has to be in place before start-up, so that the whole run sees
        // the same one.
        if (onlyArea) {
            fixture.Service().SetCatalogue(fixture.Service().GetCatalogue()->OnlyArea(*onlyArea));
        }
        if (!fixture.StartWithDevice() || !fixture.OpenFavoritesLoaded()) {
            return false;
        }
        // Clearing comes after the load, so that later checks of requests and prompts see only
        // what the dialog causes.
        fixture.Service().ClearRequestLog();
        fixture.Prompts().Clear();
        return true;
    }

    // Row 2 counts from zero and is the slot numbered "03".
    static bool OpenOnRow(CFavoritesFixture& fixture, int row = 2)
    {
        fixture.DoubleClickRow(fixture.SlotList(), row);
        return fixture.WaitForDialog();
    }

    static bool DialogEnded(CFavoritesFixture& fixture)
    {
        // Dialog() is null before a dialog opens too, so this means something only after OpenOnRow
        // has seen one.
        return uitest::WaitFor([&] { return fixture.Dialog() == nullptr; });
    }

    // Takes the dialog as an argument, so it works on a pointer the test has kept, where the
    // fixture's ItemList() looks up whichever dialog is open.
    static QTreeWidget* ItemListOf(CSelectGCDlg* dialog)
    {
        return dialog->findChild<QTreeWidget*>(QStringLiteral("itemList"));
    }

    static QPushButton* BackOf(CSelectGCDlg* dialog)
    {
        return dialog->findChild<QPushButton*>(QStringLiteral("backButton"));
    }

private slots:
    void singleEntryLevelsArePassedThroughBothWays()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture, emu::SINGLE_PATH_AREA));
        const std::vector<uitest::CSlotRow> rows = fixture.Rows();
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(6));
        // Levels 1 to 5 hold one entry each and are passed without a stop, yet each still sends
        // its request; level 6 is the first with a choice, hence md 6 to 11.
        QCOMPARE(fixture.ListRequestMds(), Mds({6, 7, 8, 9, 10, 11}));
        QCOMPARE(fixture.ItemNames(), (QStringList{"A", "B", "C"}));

        fixture.Service().ClearRequestLog();
        QTest::mouseClick(BackOf(fixture.Dialog()), Qt::LeftButton);
        QVERIFY(DialogEnded(fixture));
        // Back asks for the lists again on its way up: from level 6 it passes levels 5 to 1, md 10
        // down to 6, and with no level left to stop at the dialog ends.
        QCOMPARE(fixture.ListRequestMds(), Mds({10, 9, 8, 7, 6}));
        QCOMPARE(fixture.Rows(), rows);
        QVERIFY(fixture.Prompts().Prompts().empty());
    }

    void backFromTheCoursesLandsOnLevelSix()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture, emu::SINGLE_PATH_AREA));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(6));
        fixture.DoubleClickRow(fixture.ItemList(), 1);
        QVERIFY(fixture.WaitForLevel(7));
        // Cleared once level 7 is loaded, so that the log holds only what Back sends.
        fixture.Service().ClearRequestLog();
        QTest::mouseClick(BackOf(fixture.Dialog()), Qt::LeftButton);
        QVERIFY(fixture.WaitForLevel(6));
        // One request is enough here, since level 6 has three entries and so is not passed
        // through.
        QCOMPARE(fixture.ListRequestMds(), Mds({11}));
        QCOMPARE(fixture.ItemNames(), (QStringList{"A", "B", "C"}));
    }

    void anEmptyLevelSaysNoDataAndGoesBack_data()
    {
        QTest::addColumn<bool>("emptyCatalogue");
        QTest::addColumn<QList<int>>("mds");
        QTest::addColumn<bool>("ended");
        // With nothing at level 1 there is no level to return to, so the dialog ends after md 6.
        // An empty level 2 sends md 7 and then md 6 again, which leaves the dialog open on level
        // 1.
        QTest::newRow("level 1") << true << Mds({6}) << true;
        QTest::newRow("level 2") << false << Mds({6, 7, 6}) << false;
    }

    void anEmptyLevelSaysNoDataAndGoesBack()
    {
        QFETCH(bool, emptyCatalogue);
        QFETCH(QList<int>, mds);
        QFETCH(bool, ended);
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        // Swapped only after Ready, so that start-up and the favourites load still run on the full
        // catalogue.
        if (emptyCatalogue) {
            fixture.Service().SetCatalogue(emu::Catalogue{});
        }
        QVERIFY(OpenOnRow(fixture));
        if (!emptyCatalogue) {
            QVERIFY(fixture.WaitForLevel(1));
            // The constant serves as a row index here: the areas are listed in order, and this one
            // has no entries below it.
            fixture.DoubleClickRow(fixture.ItemList(), emu::EMPTY_AREA);
        }
        if (ended) {
            QVERIFY(DialogEnded(fixture));
        } else {
            // The third request is the return to level 1, so the wait that follows is for the
            // reloaded list and not the first one.
            QVERIFY(uitest::WaitFor([&] { return fixture.ListRequestMds().size() == 3; }));
            QVERIFY(fixture.WaitForLevel(1));
        }
        QCOMPARE(fixture.ListRequestMds(), mds);
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Tarvo|NO Data")});
    }

    void aCourseBringsItsOwnIdentifier()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture, emu::SINGLE_PATH_AREA));
        // Levels 2 and 4 chose other n and s than the course carries.
        fixture.Service().SetRawReply(
            12, ListReply({kiro::test::ItemRecord(0x999, 0x77, 4242, 1, "Raw Course"),
                           kiro::test::ItemRecord(5, 6, 7, 0, "Other")}));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(6));
        const CTarvoDoc& doc = fixture.App().Doc();
        // Shows that the walk so far has left another n in the document, so the match further down
        // can only come from the chosen course's record.
        QVERIFY(doc.m_nSelN != 0x999);
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        QVERIFY(fixture.WaitForLevel(7));
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        QVERIFY(DialogEnded(fixture));

        QCOMPARE(doc.m_nSelN, std::uint16_t{0x999});
        QCOMPARE(doc.m_nSelS, std::uint8_t{0x77});
        QCOMPARE(doc.m_nSelG, std::uint16_t{4242});
        QCOMPARE(doc.m_strSelName, std::u16string(u"Raw Course"));
        const uitest::CSlotRow row = fixture.Rows()[2];
        // The GCID is n, s and g in decimal: 0x999 is 2457 and 0x77 is 119, which with 4242 gives
        // "2457-119-4242".
        QCOMPARE(row, (uitest::CSlotRow{"03", "mark", "Raw Course", "2457-119-4242"}));
    }

    void theFlagColumnAndLegendShowAtTheCourseLevelOnly()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture, emu::SINGLE_PATH_AREA));
        // The fourth argument holds the flags. The values 1, 0, 2 and 3 cover each combination of
        // the two lowest bits.
        fixture.Service().SetRawReply(12, ListReply({kiro::test::ItemRecord(1, 1, 1, 1, "One"),
                                                     kiro::test::ItemRecord(1, 1, 2, 0, "Two"),
                                                     kiro::test::ItemRecord(1, 1, 3, 2, "Three"),
                                                     kiro::test::ItemRecord(1, 1, 4, 3, "Four")}));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(6));
        CSelectGCDlg* dialog = fixture.Dialog();
        QTreeWidget* list = ItemListOf(dialog);
        auto* legend = dialog->findChild<QLabel*>(QStringLiteral("legend"));
        auto* legendPicture = dialog->findChild<QLabel*>(QStringLiteral("legendPicture"));
        QVERIFY(list->isColumnHidden(0));
        QVERIFY(!legend->isVisible());
        QVERIFY(!legendPicture->isVisible());

        fixture.DoubleClickRow(*list, 0);
        QVERIFY(fixture.WaitForLevel(7));
        QVERIFY(!list->isColumnHidden(0));
        QCOMPARE(list->columnWidth(0), 20);
        QVERIFY(legend->isVisible());
        QVERIFY(legendPicture->isVisible());
        QCOMPARE(legend->text(), QStringLiteral("Compatible with Zadid Azer"));

        // Bit 0 of the flags shows the flag; bit 1 alone shows none.
        const QStringList expected = {"flag", "-", "-", "flag"};
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // Rows without the flag still have an image, so the icon alone cannot tell the two
            // apart and the accessible text decides.
            QVERIFY(!item->icon(0).isNull());
            shown.append(item->data(0, Qt::AccessibleTextRole).toString().isEmpty()
                             ? QStringLiteral("-")
                             : QStringLiteral("flag"));
        }
        QCOMPARE(shown, expected);

        // The same list widget serves all levels, so the column and legend shown for the courses
        // have to be hidden again on the way back.
        QTest::mouseClick(BackOf(dialog), Qt::LeftButton);
        QVERIFY(fixture.WaitForLevel(6));
        QVERIFY(list->isColumnHidden(0));
        QVERIFY(!legend->isVisible());
    }

    void theNameColumnFillsTheListOrFitsTheLongestName_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("16 characters") << 16;
        QTest::newRow("40 characters") << 40;
    }

    void theNameColumnFillsTheListOrFitsTheLongestName()
    {
        QFETCH(int, length);
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        const std::string name(static_cast<std::size_t>(length), 'W');
        // Replaces the reply for md 6, the first list the dialog asks for, so the long name is
        // there as soon as it opens.
        fixture.Service().SetRawReply(6, ListReply({kiro::test::ItemRecord(1, 0, 0, 0, "Short"),
                                                    kiro::test::ItemRecord(2, 0, 0, 0, name)}));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(1));
        CSelectGCDlg* dialog = fixture.Dialog();
        // A fixed width keeps the visible part of the list at no more than 332, well below what
        // the 40-character name needs.
        dialog->resize(332, dialog->height());
        QTreeWidget* list = ItemListOf(dialog);
        QVERIFY(uitest::WaitFor([&] { return list->viewport()->width() > 0; }));
        const int client = list->viewport()->width();
        // The name column takes 16 pixels a character with two characters to spare: 16 characters
        // need 288 and 40 need 672. The width of the viewport wins when it is larger.
        QCOMPARE(list->columnWidth(1), std::max(client, (length + 2) * 16));
        if (length == 40) {
            QCOMPARE(list->columnWidth(1), 672);
        }
    }

    void backAndDoubleClickWaitForTheRunningRequest()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(1));
        // Set only after level 1 has loaded; from here on requests with md 7 are kept unanswered.
        fixture.Service().HoldRequests(7);
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        QVERIFY(uitest::WaitFor([&] { return fixture.Service().HeldCount() == 1; }));
        CSelectGCDlg* dialog = fixture.Dialog();
        QVERIFY(dialog->RequestRunning());
        QTest::mouseClick(BackOf(dialog), Qt::LeftButton);
        // Back, a double-click and Enter are all tried while the request for level 2 is held, and
        // none of them may start a request or change the level.
        fixture.DoubleClickRow(fixture.ItemList(), 1);
        QTest::keyClick(ItemListOf(dialog), Qt::Key_Return);
        // Lets anything the three actions may have queued run before the checks.
        QCoreApplication::processEvents();
        // The level already counts as 2 while its list is still on the way.
        QCOMPARE(dialog->Level(), 2);
        QCOMPARE(fixture.ListRequestMds(), Mds({6, 7}));

        // Zero ends the holding for new requests; the one already held still has to be released by
        // itself.
        fixture.Service().HoldRequests(0);
        QVERIFY(fixture.Service().ReleaseOne());
        QVERIFY(fixture.WaitForLevel(2));
        // Checked again after the reply, since the ignored actions must not have been saved up and
        // carried out later either.
        QCOMPARE(fixture.ListRequestMds(), Mds({6, 7}));
    }

    void aFailedRequestEndsTheProgram()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        // Set after Ready, so start-up succeeds and the dialog's first request is the one to fail.
        fixture.Service().SetFault(emu::FaultMode::WrongMagic);
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(uitest::WaitFor([&] { return fixture.FrameClosed(); }));
        const std::vector<uitest::CPrompt>& prompts = fixture.Prompts().Prompts();
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{"Tarvo|Error: Download data pref", "Kiro|Failed to download."}));
        // The summary check above leaves the test if it fails, so a second prompt is certain to
        // exist here.
        QCOMPARE(prompts[1].owner, QStringLiteral("CSelectGCDlg"));
        QCOMPARE(prompts[1].icon, EBoxIcon::Error);
    }

    void aRequestLeftRunningByCloseDoesNotDisturbTheNextDialog_data()
    {
        QTest::addColumn<bool>("lateFails");
        QTest::newRow("late list") << false;
        QTest::newRow("late failure") << true;
    }

    void aRequestLeftRunningByCloseDoesNotDisturbTheNextDialog()
    {
        QFETCH(bool, lateFails);
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        CTarvoDoc& doc = fixture.App().Doc();
        // Emptied so that any entry appearing later proves that a late reply has reached the
        // document.
        doc.m_arrItemList.clear();
        const std::vector<uitest::CSlotRow> rows = fixture.Rows();
        fixture.Service().HoldRequests(6);
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(uitest::WaitFor([&] { return fixture.Service().HeldCount() == 1; }));
        // Escape, unlike Back, works while a request is running, and it leaves that request held
        // at the service.
        QTest::keyClick(fixture.Dialog(), Qt::Key_Escape);
        QVERIFY(DialogEnded(fixture));
        QCOMPARE(fixture.Rows(), rows);

        QVERIFY(OpenOnRow(fixture));
        QPointer<CSelectGCDlg> second = fixture.Dialog();
        // Two held requests: the one the first dialog left behind and the one the second dialog
        // has just sent.
        QVERIFY(uitest::WaitFor([&] { return fixture.Service().HeldCount() == 2; }));
        // The first request gets an answer of its own: neither its list nor its failure may
        // reach the second dialog or the document.
        if (lateFails) {
            fixture.Service().SetFault(emu::FaultMode::WrongMagic);
        } else {
            fixture.Service().SetRawReply(6,
                                          ListReply({kiro::test::ItemRecord(1, 0, 0, 0, "Late")}));
        }
        // The test counts on the oldest held request being released first, so this answers the
        // first dialog while the second goes on waiting.
        QVERIFY(fixture.Service().ReleaseOne());
        // The wait is meant to run out. It would end early on an entry in the document, a prompt,
        // the second dialog's request ending or the frame closing, and any of these fails the
        // test.
        QVERIFY(!uitest::WaitFor(
            [&] {
                return !doc.m_arrItemList.empty() || !fixture.Prompts().Prompts().empty() ||
                       !second->RequestRunning() || fixture.FrameClosed();
            },
            1500));
        QCOMPARE(fixture.Dialog(), second.data());
        QCOMPARE(ItemListOf(second)->topLevelItemCount(), 0);

        // The fault and the raw reply are removed before the second request is released, so that
        // it gets the catalogue's real areas.
        fixture.Service().SetFault(emu::FaultMode::None);
        fixture.Service().ClearRawReplies();
        fixture.Service().HoldRequests(0);
        QVERIFY(fixture.Service().ReleaseOne());
        QVERIFY(fixture.WaitForLevel(1));
        QCOMPARE(fixture.ItemNames().size(),
                 static_cast<qsizetype>(fixture.Service().Areas().size()));
        QVERIFY(!fixture.ItemNames().contains(QStringLiteral("Late")));
        // The walk goes on as if the first dialog had never been.
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        QVERIFY(fixture.WaitForLevel(2));
        // One md 6 from each dialog, then the md 7 of the second: the late reply caused no request
        // of its own.
        QCOMPARE(fixture.ListRequestMds(), Mds({6, 6, 7}));
        QVERIFY(fixture.Prompts().Prompts().empty());
    }

    void keyboardAndAccessibleNames()
    {
        CFavoritesFixture fixture;
        QVERIFY(Ready(fixture));
        QVERIFY(OpenOnRow(fixture));
        QVERIFY(fixture.WaitForLevel(1));
        CSelectGCDlg* dialog = fixture.Dialog();
        for (const char* name : {"heading", "itemList", "legendPicture", "legend", "backButton"}) {
            // The widget's name is passed as the message, so a failure tells which one in the loop
            // has no accessible name.
            QVERIFY2(
                !dialog->findChild<QWidget*>(QString::fromLatin1(name))->accessibleName().isEmpty(),
                name);
        }
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Golf Course"));
        QCOMPARE(uitest::NextTabStop(ItemListOf(dialog)), BackOf(dialog));

        // Enter on the current row chooses it; Escape ends the dialog at any level.
        QTreeWidget* list = ItemListOf(dialog);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(fixture.WaitForLevel(2));
        // The area index is the row counted from zero, so the second row gives 1.
        QCOMPARE(fixture.App().Doc().m_nAreaIndex, 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(DialogEnded(fixture));
    }
};

// The test class is declared in a .cpp file, so the moc output included below has to follow it
// here; without it the Q_OBJECT parts would not link.
QTEST_MAIN(CSelectGCDlgTest)
#include "select_gc_dlg_test.moc"
