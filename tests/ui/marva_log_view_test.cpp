// The location-log form: the read from the emulated device, the save dialog and the file.
#include "location_log/ui/marva_log_view.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "device_memory_map.h"
#include "location_log/log_file_name.h"
#include "main_screen/ui/tarvo_view.h"
#include "ui/support/desktop_fixture.h"

using namespace kiro;
using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::WaitFor;

namespace {

// The entry expected first in the prompt summary: "save|" followed by the file name built from
// today's local date. It is worked out afresh on each call, so no date is fixed in the tests.
QString Proposed()
{
    return QStringLiteral("save|") +
           QString::fromStdString(ProposedLogFileName(LocalDateOf(std::time(nullptr))));
}

// The expected bytes come straight from the emulator's memory, not through the form under test.
// QByteArray copies them, so the result outlives the local vector.
QByteArray DeviceLog(emu::EmulatedDevice& device)
{
    const std::vector<std::uint8_t> log = device.ReadMemory(emu::LOG_ADDRESS, emu::LOG_SIZE);
    return QByteArray(reinterpret_cast<const char*>(log.data()),
                      static_cast<qsizetype>(log.size()));
}

// A file that cannot be opened reads as empty, so a missing file fails the caller's comparison
// with non-empty bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class CMarvaLogViewTest : public QObject {
    Q_OBJECT

private:
    // The name must belong to a button in the form, because the search result is dereferenced
    // unchecked.
    static QAbstractButton& Button(QWidget* form, const char* name)
    {
        return *form->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Start-up in English with the device attached, then the log group's Start.
    static bool StartRead(CDesktopFixture& fixture)
    {
        if (!fixture.StartConnected()) {
            return false;
        }
        Button(fixture.App().m_pMainView, "startLogButton").click();
        // Compared straight after the click with no wait, so the switch to the log form has to
        // happen within the click itself.
        return fixture.App().Frame()->GetActiveView() == fixture.App().m_pLogView;
    }

    static bool BackOnMain(CDesktopFixture& fixture)
    {
        return WaitFor([&] { return fixture.App().m_pMainView->isVisible(); });
    }

private slots:
    void savedFileIsTheDeviceLogArea_data()
    {
        // "chosen" is what the save dialog answers, "saved" the name the file must then have on
        // disk: "round" has to end up as "round.kvt".
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("with extension") << "round.kvt"
                                        << "round.kvt";
        QTest::newRow("typed without extension") << "round"
                                                 << "round.kvt";
        QTest::newRow("an existing file replaced") << "old.kvt"
                                                   << "old.kvt";
    }

    void savedFileIsTheDeviceLogArea()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        QFile old(folder.filePath(QStringLiteral("old.kvt")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an older log, much shorter") > 0);
        // Closing flushes the old text to disk before the program gets to replace the file.
        old.close();
        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        // Queued before the read starts, since the dialog comes up by itself during the run and
        // needs its answer ready.
        fixture.Prompts().AnswerSaveDialog(folder.filePath(chosen));
        QVERIFY(StartRead(fixture));
        QVERIFY(BackOnMain(fixture));
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{Proposed(), QStringLiteral("Info|Complete")}));
        const QByteArray bytes = FileBytes(folder.filePath(saved));
        // The length is compared separately so that a wrong one is reported as a number; the
        // content check below only says yes or no.
        QCOMPARE(bytes.size(), qsizetype{65536});
        QVERIFY(bytes == DeviceLog(device));
        // The exact summary checked above guarantees that the list is not empty and that its first
        // entry is the save dialog.
        const test::CPrompt& dialog = fixture.Prompts().Prompts().front();
        QCOMPARE(dialog.owner, QStringLiteral("MarvaLog"));
        QCOMPARE(dialog.request.filter, QStringLiteral("MarvaLog file (*.kvt);;all files (*)"));
        QCOMPARE(dialog.request.defaultSuffix, QStringLiteral("kvt"));
        QVERIFY(dialog.request.askBeforeReplacing);
        // The bar must still stand at 1000 after the form has been left; the cancelled read below
        // has to stay under that value.
        QCOMPARE(fixture.Find<QProgressBar>(fixture.App().m_pLogView, "readBar")->value(), 1000);
    }

    // No answer is queued for the save dialog, which therefore counts as cancelled. The read is
    // dropped with an information box and the program carries on.
    void cancelledSaveDialog()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(StartRead(fixture));
        QVERIFY(BackOnMain(fixture));
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{Proposed(), QStringLiteral("Info|Operation aborted")}));
        QCOMPARE(fixture.Prompts().Prompts().back().icon, EBoxIcon::Information);
        QVERIFY(!fixture.FrameClosed());
    }

    void unwritableTargetEndsTheProgram()
    {
        QTemporaryDir folder;
        CDesktopFixture fixture;
        fixture.Attach();
        // The folder "missing" is never created, so creating the file fails even for root, whom
        // permission bits would not stop.
        fixture.Prompts().AnswerSaveDialog(folder.filePath(QStringLiteral("missing/round.kvt")));
        QVERIFY(StartRead(fixture));
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{Proposed(), QStringLiteral("Error|FileCreateError")}));
        QCOMPARE(fixture.Prompts().Prompts().back().icon, EBoxIcon::Error);
    }

    // Another user's link in a shared sticky folder: the file it points to stays as it was
    // (the test runs as root, so chown makes that user's files).
    void aStrangersLinkInASharedFolderIsNotFollowed()
    {
        if (::geteuid() != 0) {
            QSKIP("making a stranger's files needs root");
        }
        // Changing ownership takes a bare number, so no account with this id has to exist.
        constexpr uid_t STRANGER = 4242;
        QTemporaryDir folder;
        const QByteArray shared = QFile::encodeName(folder.filePath(QStringLiteral("shared")));
        const QByteArray chosen = QFile::encodeName(folder.filePath(QStringLiteral("chosen")));
        const QByteArray link = shared + "/round.kvt";
        // The umask can trim the mode given to mkdir, so chmod sets the sticky, world-writable
        // bits exactly.
        QVERIFY(::mkdir(shared.constData(), 0755) == 0 && ::chmod(shared.constData(), 01777) == 0);
        QFile victim(QFile::decodeName(chosen));
        QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write("theirs") > 0);
        victim.close();
        QVERIFY(::symlink(chosen.constData(), link.constData()) == 0);
        // lchown changes the link itself; chown would follow it and give away the target file
        // instead.
        QVERIFY(::lchown(link.constData(), STRANGER, STRANGER) == 0);
        CDesktopFixture fixture;
        fixture.Attach();
        fixture.Prompts().AnswerSaveDialog(QFile::decodeName(link));
        QVERIFY(StartRead(fixture));
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{Proposed(), QStringLiteral("Error|FileCreateError")}));
        QCOMPARE(FileBytes(QFile::decodeName(chosen)), QByteArray("theirs"));
    }

    void cancelDuringTheRead()
    {
        CDesktopFixture fixture;
        emu::DeviceFaults slow;
        slow.reportDelay = std::chrono::microseconds(2000);
        fixture.Attach();
        QVERIFY(fixture.StartConnected());
        QAbstractButton& start = Button(fixture.App().m_pMainView, "startLogButton");
        // Slowed only after start-up, which thus runs at full speed. The delay on each report
        // leaves time to click Cancel while the bar is between 0 and 1000.
        fixture.Device().SetFaults(slow);
        start.click();
        auto* bar = fixture.Find<QProgressBar>(fixture.App().m_pLogView, "readBar");
        QVERIFY(WaitFor([&] { return bar->value() > 0; }));
        Button(fixture.App().m_pLogView, "cancelButton").click();
        QVERIFY(BackOnMain(fixture));
        // The single entry also shows that no save dialog was opened.
        QCOMPARE(fixture.Prompts().Summary(),
                 QStringList{QStringLiteral("Kiro|Operation aborted")});
        QVERIFY(bar->value() < 1000);
    }

    // After the read's own box the golfer gets the main form back, not a dead Cancel.
    void failedReadReturnsToTheMainFormAfterItsBox()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.StartConnected());
        QAbstractButton& start = Button(fixture.App().m_pMainView, "startLogButton");
        emu::DeviceFaults silent;
        silent.silent = true;
        // The device falls silent only once connected, so it is the read that fails and not the
        // start-up.
        fixture.Device().SetFaults(silent);
        // Drops whatever start-up recorded, so that the first prompt checked below belongs to the
        // read.
        fixture.Prompts().Clear();
        start.click();
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, 60'000));
        QVERIFY(!fixture.Prompts().Prompts().empty());
        QCOMPARE(fixture.Prompts().Prompts().front().caption, QStringLiteral("Tarvo"));
        QVERIFY(!fixture.App().m_pLogView->isVisible());
        QVERIFY(!fixture.FrameClosed());
    }

    void filterInQtSyntax_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("qt");
        QTest::newRow("English") << "MarvaLog file (*.kvt)|*.kvt|all files (*.*)|*.*||"
                                 << "MarvaLog file (*.kvt);;all files (*)";
        QTest::newRow("Japanese") << "Marvaログファイル (*.kvt)|*.kvt|すべてのファイル (*.*)|*.*||"
                                  << "Marvaログファイル (*.kvt);;すべてのファイル (*)";
        // Qt takes the patterns from the parentheses, so a name without them gets its pattern
        // added: "Log" with "*.kvt" becomes "Log (*.kvt)".
        QTest::newRow("pattern not in the name") << "Log|*.kvt||"
                                                 << "Log (*.kvt)";
        QTest::newRow("empty") << ""
                               << "";
    }

    void filterInQtSyntax()
    {
        QFETCH(QString, table);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(table), qt);
    }
};

// The forms are widgets and need the QApplication this macro creates. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CMarvaLogViewTest)
#include "marva_log_view_test.moc"
