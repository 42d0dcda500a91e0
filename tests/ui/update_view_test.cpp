// The update form: downloads from the emulated service over HTTP, writes to the emulated
// device over its socket, and every way an update can end.
#include "update/ui/update_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <atomic>

#include "common/sleep_inhibitor.h"
#include "common/wide_text.h"
#include "device_memory_map.h"
#include "main_screen/ui/tarvo_view.h"
#include "package_builder.h"
#include "shell/own_texts.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/thread_bridge.h"
#include "support/logind_stand_in.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/support/desktop_fixture.h"
#include "update/package_reply.h"

using namespace kiro;
using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::Child;
using kiro::ui::test::SlowDevice;
using kiro::ui::test::WaitFor;

namespace {

// An upper limit for waits that span a whole download or a slow write, not a delay: the wait ends
// once its condition holds.
constexpr int LONG_WAIT_MS = 60'000;

// Reads the date straight from the emulated device's memory, so it shows what was really written
// and not what the program believes. The six characters lie at offsets 13 to 18 of the course
// header, such as "170401".
std::string CourseDate(emu::EmulatedDevice& device)
{
    const std::vector<std::uint8_t> date = device.ReadMemory(emu::COURSE_HEADER_ADDRESS + 13, 6);
    return {date.begin(), date.end()};
}

}  // namespace

// Each test builds its own service, device and program through the fixture, presses a real button
// and waits for one of two ends: the main form visible again, or the frame closed. The boxes
// shown, the requests the service got and the device's counters then tell whether that end was
// reached in the right way.
class CUpdateViewTest : public QObject {
    Q_OBJECT

private:
    // Start-up in English with one device, then the main form's Start of the given group.
    static bool StartUpdate(CDesktopFixture& fixture, const char* button)
    {
        if (!fixture.StartConnected()) {
            return false;
        }
        // Drops what start-up may have shown, so that a later Summary lists the update's boxes
        // alone.
        fixture.Prompts().Clear();
        Child<QAbstractButton>(fixture.App().m_pMainView, button).click();
        // click() runs its handler before it returns, so the switch of forms can be checked at
        // once. False also means that the fixture did not start connected.
        return fixture.App().Frame()->GetActiveView() == fixture.App().m_pUpdateView;
    }

    static QWidget* Update(CDesktopFixture& fixture) { return fixture.App().m_pUpdateView; }

private slots:
    void courseDataUpdateChangesTheDeviceAndReturns()
    {
        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        QCOMPARE(CourseDate(device), std::string("170401"));
        QVERIFY(StartUpdate(fixture, "startCourseButton"));
        // No events have run since the click, so messages from the worker are still waiting and
        // the form shows its first notice.
        QCOMPARE(
            Child<QLabel>(Update(fixture), "notice").text(),
            QStringLiteral("Downloading data.\n\nDo not remove the device or shut down the PC."));
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
        QCOMPARE(fixture.Prompts().Prompts().front().owner, QStringLiteral("Update"));
        QCOMPARE(CourseDate(device), fixture.Service().NewestCourseDate());
        const std::string area = fixture.Service().Areas().front().code;
        // The request carries the date the device held before the write, and it is sent once.
        QCOMPARE(fixture.Requests("md=4&mdl=STD&ga=" + area + "&udate=170401"), 1);
        // The form is hidden by now but keeps its last state; the bars and the notice are reset
        // when it is next shown.
        QCOMPARE(Child<QProgressBar>(Update(fixture), "downloadBar").value(), 1000);
        QCOMPARE(
            Child<QLabel>(Update(fixture), "notice").text(),
            QStringLiteral("Overwriting data.\n\nDo not remove the device or shut down the PC."));
        QVERIFY(!fixture.FrameClosed());
        // The update-end command belongs to the system update; after course data the device must
        // not get it.
        QCOMPARE(device.UpdateEndCount(), 0);
    }

    // Against a stand-in logind on a private bus, found as every D-Bus client finds the
    // system bus.
    void theWriteHoldsSleepOffFromItsFirstBlockToItsEnd()
    {
        const kiro::test::TempDir busDir;
        const kiro::test::CPrivateBus bus(busDir.Path());
        QVERIFY(bus.IsRunning());
        kiro::test::CLogindStandIn logind(bus.Address());
        QVERIFY(logind.IsServing());
        // Set before the fixture starts the program, so that its first look for the system bus
        // already finds the private one. Declared before the fixture, it also lasts until the
        // program is gone.
        const kiro::test::CScopedEnv onBus("DBUS_SYSTEM_BUS_ADDRESS", bus.Address());

        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        // Starts at -1, which no count of reports can be, so a run that never asks for the lock
        // fails the comparison below.
        std::atomic<int> writtenWhenTaken{-1};
        // Notes how many data reports the device had at the moment the lock was taken. If this
        // equals the count from before the update, no block went out ahead of the lock.
        logind.OnEachInhibit([&] { writtenWhenTaken = device.DataReportsReceived(); });
        const int before = device.DataReportsReceived();
        QVERIFY(StartUpdate(fixture, "startCourseButton"));
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});

        const auto calls = logind.Calls();
        // One lock covers the whole write; taking one for each block would give more calls and
        // could leave gaps between them.
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].what, std::string("sleep:idle"));
        QCOMPARE(calls[0].why, std::string(DEVICE_WRITE_REASON));
        QCOMPARE(writtenWhenTaken.load(), before);
        // Without this the test would also pass for an update that wrote nothing, since the two
        // counts would then be equal anyway.
        QVERIFY(device.DataReportsReceived() > before);
        // Given back with the write, while the program runs on.
        QVERIFY(logind.Released(0, std::chrono::seconds(5)));
        QVERIFY(!fixture.FrameClosed());
    }

    // The main form reads the device again once it is back, so that a second update asks for
    // what the device now lacks rather than for the package just written.
    void aSecondCourseUpdateAsksWithTheDatesJustWritten()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(StartUpdate(fixture, "startCourseButton"));
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        const std::string newest = fixture.Service().NewestCourseDate();
        // Both conditions are needed. The date shows that the device has been read again, and the
        // button must be enabled because click() on a disabled button does nothing.
        QVERIFY(WaitFor([&] {
            return WideToUtf8(fixture.App().Doc().m_strCourseDataDate) == newest &&
                   fixture.Find<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton")
                       ->isEnabled();
        }));
        fixture.Prompts().Clear();
        Child<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton").click();
        QCOMPARE(fixture.App().Frame()->GetActiveView(), fixture.App().m_pUpdateView);
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        // Requests counts over the whole run: the first update asked with the old date and the
        // second with the new one, once each. A stale date would give 2 here and 0 below.
        QCOMPARE(fixture.Requests("&udate=170401"), 1);
        QCOMPARE(fixture.Requests("&udate=" + newest), 1);
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
    }

    // The service listed no area: nothing is asked for, the golfer is told, and the main form
    // comes back rather than bars that never move.
    void noAreaToAskForSaysSoAndReturns()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.StartConnected());
        // The list is emptied after start-up and before the click. StartUpdate leaves no room
        // between the two, so its steps are done by hand here.
        fixture.App().Doc().m_arrAreaList.clear();
        fixture.Prompts().Clear();
        Child<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton").click();
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }));
        QCOMPARE(fixture.Prompts().Summary(),
                 QStringList{QStringLiteral("Kiro|Failed to download.")});
        QCOMPARE(fixture.Prompts().Prompts().front().icon, EBoxIcon::Error);
        QCOMPARE(fixture.Requests("md=4&"), 0);
        // Leaves time for a late close of the frame to show; the main form being visible does not
        // rule that out.
        QTest::qWait(100);
        QVERIFY(!fixture.FrameClosed());
    }

    // A gadget that reuses the ids but lacks the identity mark shows as connected, yet every
    // update says in the run's language that nothing is written, and it gets no block.
    void anUnmarkedDeviceGetsNoBlock_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("request");
        // Six rows in all: the course button in each of the five languages, then the system button
        // once. The request column holds the start of the query that must not reach the service.
        for (int language = 0; language < 5; ++language) {
            QTest::addRow("course %d", language)
                << QStringLiteral("startCourseButton") << language << QStringLiteral("md=4&");
        }
        QTest::addRow("system") << QStringLiteral("startSystemButton") << 1
                                << QStringLiteral("md=3&");
    }

    void anUnmarkedDeviceGetsNoBlock()
    {
        QFETCH(QString, button);
        QFETCH(int, language);
        QFETCH(QString, request);
        CDesktopFixture fixture;
        emu::DeviceProfile gadget;
        gadget.identityMark = false;
        emu::EmulatedDevice& device = fixture.Attach(gadget);
        QVERIFY(fixture.StartConnected(language));
        // The version is shown and, by the next check, not empty: the device counts as connected,
        // so the refusal below cannot come from a missing device.
        QCOMPARE(Child<QLabel>(fixture.App().m_pMainView, "deviceVersion").text(),
                 ToQString(fixture.App().Doc().m_strDeviceVersion));
        QVERIFY(!fixture.App().Doc().m_strDeviceVersion.empty());
        // Start-up has talked to the device already. From here on, any data report counted comes
        // from the update.
        device.ResetCounters();
        fixture.Prompts().Clear();

        Child<QAbstractButton>(fixture.App().m_pMainView, button.toLatin1().constData()).click();
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }));
        const QString text = ToQString(OwnText(EOwnText::NOT_A_KIRO, language));
        // Guards the comparison after it: with an empty text for some language, a box that says
        // nothing would match.
        QVERIFY(!text.isEmpty());
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Kiro|") + text});
        QCOMPARE(fixture.Prompts().Prompts().front().icon, EBoxIcon::Error);
        QCOMPARE(fixture.Requests(request.toStdString()), 0);
        // A write started by mistake would run on a worker, so it gets time to reach the device
        // before the counters are checked.
        QTest::qWait(200);
        QCOMPARE(device.DataReportsReceived(), 0);
        QCOMPARE(device.UpdateEndCount(), 0);
        QCOMPARE(CourseDate(device), std::string("170401"));
        QVERIFY(!fixture.FrameClosed());
        QVERIFY(Child<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton").isEnabled());
    }

    void systemUpdateEndsWithTheUpdateEndCommand()
    {
        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        QVERIFY(StartUpdate(fixture, "startSystemButton"));
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }, LONG_WAIT_MS));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
        // Both halves are checked: one package asked for, and the update-end command sent exactly
        // once after it.
        QCOMPARE(fixture.Requests("md=3&mdl=STD&scode=NML"), 1);
        QCOMPARE(device.UpdateEndCount(), 1);
    }

    // The main form shows the version just written, whether the device stays on the bus after
    // the update-end command or restarts, leaving it a while; it is never read while away.
    void systemUpdateShowsTheNewVersion_data()
    {
        QTest::addColumn<int>("awayMs");
        // With 0 the device stays on the bus; with 1500 it leaves for a second and a half after
        // the update-end command.
        QTest::newRow("stays") << 0;
        QTest::newRow("leaves and comes back") << 1500;
    }

    void systemUpdateShowsTheNewVersion()
    {
        QFETCH(int, awayMs);
        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        // Must be set before the update starts, since the device acts on it when the update-end
        // command comes.
        device.SetAwayAfterUpdateEnd(std::chrono::milliseconds(awayMs));
        QVERIFY(StartUpdate(fixture, "startSystemButton"));
        QWidget* main = fixture.App().m_pMainView;
        auto& version = Child<QLabel>(main, "deviceVersion");
        auto& picture = Child<QLabel>(main, "connectionPicture");
        QVERIFY(WaitFor([&] { return main->isVisible(); }, LONG_WAIT_MS));
        // Gathered while waiting, because the disconnected picture lasts only as long as the
        // device is away and is gone once the version shows.
        bool sawItAway = false;
        QVERIFY(WaitFor([&] {
            sawItAway = sawItAway || picture.accessibleName() == QStringLiteral("Disconnected");
            return version.text() == QStringLiteral("2.10");
        }));
        // Works both ways: with 1500 the form must have shown the device as gone, and with 0 it
        // must not have.
        QCOMPARE(sawItAway, awayMs > 0);
        QCOMPARE(version.accessibleDescription(), QString());  // the newest: not pink any more
        QCOMPARE(fixture.Prompts().Summary(), QStringList{QStringLiteral("Info|Complete")});
        QVERIFY(Child<QAbstractButton>(main, "startSystemButton").isEnabled());
        QVERIFY(!fixture.FrameClosed());
    }

    void cancelDuringTheDownloadLeavesTheDeviceAlone()
    {
        emu::ServiceOptions options = ui::test::SmallPackages();
        // Small packages keep the test short, and the pause of 30 ms in the slow body keeps the
        // download open long enough to cancel it.
        options.slowPause = std::chrono::milliseconds(30);
        CDesktopFixture fixture(options);
        emu::EmulatedDevice& device = fixture.Attach();
        QVERIFY(fixture.StartConnected());
        auto& start = Child<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton");
        // Set only after start-up, which needs the service too, so that the slow body falls on the
        // package download.
        fixture.Service().SetFault(emu::FaultMode::SlowBody);
        device.ResetCounters();
        start.click();
        auto& bar = Child<QProgressBar>(Update(fixture), "downloadBar");
        // Waits until data has really come in, so the cancel falls inside the download and not
        // before it.
        QVERIFY(WaitFor([&] { return bar.value() > 0; }));
        Child<QAbstractButton>(Update(fixture), "cancelButton").click();
        QVERIFY(WaitFor([&] { return fixture.App().m_pMainView->isVisible(); }));
        // One box only: a cancelled download is not also reported as a failed one, and the program
        // goes on with the main form.
        QCOMPARE(fixture.Prompts().Summary(),
                 QStringList{QStringLiteral("Kiro|Operation aborted")});
        QCOMPARE(fixture.Prompts().Prompts().front().icon, EBoxIcon::Information);
        QCOMPARE(device.DataReportsReceived(), 0);
        QCOMPARE(CourseDate(device), std::string("170401"));
        // The frame must stay open; a cancel during the write closes it, and a close arriving late
        // would show in this time.
        QTest::qWait(200);
        QVERIFY(!fixture.FrameClosed());
    }

    // Each box is held open a while, as the golfer reads it: the next comes only once it is
    // closed, and every one stands over the frame.
    void cancelDuringTheWriteEndsTheProgram()
    {
        CDesktopFixture fixture;
        // The slow device stretches the write, so that it is still running when the bar has moved
        // and Cancel is pressed.
        fixture.Attach().SetFaults(SlowDevice());
        QVERIFY(StartUpdate(fixture, "startCourseButton"));
        fixture.Prompts().HoldEachBox(300);
        auto& bar = Child<QProgressBar>(Update(fixture), "writeBar");
        // Once the write bar has moved, blocks have reached the device and the cancel can no
        // longer leave it as it was. That is why this case ends the program.
        QVERIFY(WaitFor([&] { return bar.value() > 0; }, LONG_WAIT_MS));
        Child<QAbstractButton>(Update(fixture), "cancelButton").click();
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }, LONG_WAIT_MS));
        // The order follows the way the cancel travels: the form's own box, then the alert of the
        // worker whose write was broken off, then the outcome it posts last.
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{QStringLiteral("Kiro|Operation aborted"),
                              QStringLiteral("Tarvo|Error: HID write"),
                              QStringLiteral("Kiro|Failed to write")}));
        QCOMPARE(fixture.Prompts().Prompts()[0].icon, EBoxIcon::Information);
        QCOMPARE(fixture.Prompts().Prompts()[2].icon, EBoxIcon::Error);
        for (const ui::test::CPrompt& prompt : fixture.Prompts().Prompts()) {
            QCOMPARE(prompt.othersOpen, 0);
            QCOMPARE(prompt.window, fixture.App().Frame());
        }
    }

    // Exit during the write ends the program at once, with no box and no wait for the device.
    void exitDuringTheWriteClosesWithoutABox()
    {
        CDesktopFixture fixture;
        fixture.Attach().SetFaults(SlowDevice());
        QVERIFY(StartUpdate(fixture, "startCourseButton"));
        auto& bar = Child<QProgressBar>(Update(fixture), "writeBar");
        QVERIFY(WaitFor([&] { return bar.value() > 0; }, LONG_WAIT_MS));
        Child<QAbstractButton>(Update(fixture), "exitButton").click();
        // Uses the normal wait, not the long one: closing must not depend on how long the slow
        // device takes.
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{});
        // The write still runs; a cancel lets it end before the fixture goes.
        Child<QAbstractButton>(Update(fixture), "cancelButton").click();
    }

    // Entries that give no block: the Cancel button must still end the write at once, not
    // after the minutes of fixed waits that the rest of the package holds.
    void cancelEndsAPackageOfEntriesThatGiveNoBlock()
    {
        CDesktopFixture fixture;
        emu::EmulatedDevice& device = fixture.Attach();
        const std::optional<std::string> package = emu::BuildBareHeadPackage(2000);
        QVERIFY(package.has_value());
        // Put in place before the update starts, so that the system update downloads this package.
        // The size is sent beside the data and must match it for the download to count as
        // complete.
        fixture.Service().SetRawReply(
            3, kiro::test::PackageReply(static_cast<std::uint32_t>(package->size()), *package));
        QVERIFY(StartUpdate(fixture, "startSystemButton"));
        auto& notice = Child<QLabel>(Update(fixture), "notice");
        // The write bar is no sign of progress here, as no block is ever written; the change of
        // notice tells that the write has begun.
        QVERIFY(
            WaitFor([&] { return notice.text().startsWith("Overwriting data."); }, LONG_WAIT_MS));
        QTest::qWait(300);  // well into the entries
        QElapsedTimer took;
        // Started before the click, so time spent in the click handler counts too.
        took.start();
        Child<QAbstractButton>(Update(fixture), "cancelButton").click();
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }, LONG_WAIT_MS));
        // Generous for a loaded machine; the fault it guards against takes minutes.
        QVERIFY2(took.elapsed() < 5000, QByteArray::number(took.elapsed()).constData());
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{QStringLiteral("Kiro|Operation aborted"),
                              QStringLiteral("Tarvo|Error: HID write"),
                              QStringLiteral("Kiro|Failed to write")}));
        // Shows that the package did what the test needs: the write was running, yet not one data
        // report went out.
        QCOMPARE(device.DataReportsReceived(), 0);
        QCOMPARE(device.UpdateEndCount(), 0);
    }

    void failedDownloadEndsTheProgram()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.StartConnected());
        auto& start = Child<QAbstractButton>(fixture.App().m_pMainView, "startSystemButton");
        // Start-up asks the same service and has to succeed, so the fault is set between start-up
        // and the click. For this reason StartUpdate is not used.
        fixture.Service().SetFault(emu::FaultMode::HtmlErrorPage);
        start.click();
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        // The worker's alert names the error first and the form's outcome follows. Unlike a
        // cancelled download, a failed one closes the frame.
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{QStringLiteral("Tarvo|Error: Download data"),
                              QStringLiteral("Kiro|Failed to download.")}));
        QCOMPARE(fixture.Prompts().Prompts()[1].icon, EBoxIcon::Error);
    }

    void remainingTime_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("shown");
        // The number goes into one fixed text for each language, so 1 gives "1 minutes" in
        // English. The languages are given by index: 0 Japanese, 1 English, 4 traditional Chinese.
        QTest::newRow("English 3") << 1 << 3 << "Remaining time 3 minutes";
        QTest::newRow("English 1, no singular") << 1 << 1 << "Remaining time 1 minutes";
        QTest::newRow("Japanese") << 0 << 12 << "残り 約 12 分";
        QTest::newRow("traditional Chinese") << 4 << 3 << "剩餘時間 3 分鐘";
    }

    void remainingTime()
    {
        QFETCH(int, language);
        QFETCH(int, minutes);
        QFETCH(QString, shown);
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(language));
        CWorkerMessageEvent message(WM_REMAINING_TIME, minutes);
        // sendEvent delivers before it returns, so the label can be checked without a wait. It
        // does not take the event over, which lets the message live on the stack; postEvent would
        // need one from the heap.
        QCoreApplication::sendEvent(Update(fixture), &message);
        QCOMPARE(Child<QLabel>(Update(fixture), "remainingTime").text(), shown);
    }

    void aSecondShowResetsTheBarsAndTheEstimate()
    {
        CDesktopFixture fixture;
        QVERIFY(fixture.Start());
        fixture.App().Doc().m_nAreaIndex = -1;  // nothing to ask for: no worker starts
        fixture.App().SwitchView(VIEW_UPDATE);
        CWorkerMessageEvent minutes(WM_REMAINING_TIME, 4);
        QCoreApplication::sendEvent(Update(fixture), &minutes);
        // Set by hand, as no worker runs to move the bars. Values other than 0 are needed, or the
        // checks after the second show would pass without any reset.
        Child<QProgressBar>(Update(fixture), "downloadBar").setValue(1000);
        Child<QProgressBar>(Update(fixture), "writeBar").setValue(500);
        // The form has to be left and shown again, since it is the showing that resets it.
        fixture.App().SwitchView(VIEW_MAIN);
        fixture.App().SwitchView(VIEW_UPDATE);
        QCOMPARE(Child<QProgressBar>(Update(fixture), "downloadBar").value(), 0);
        QCOMPARE(Child<QProgressBar>(Update(fixture), "writeBar").value(), 0);
        QVERIFY(Child<QLabel>(Update(fixture), "notice").text().startsWith("Downloading data."));
        QCOMPARE(Child<QLabel>(Update(fixture), "remainingTime").text(), QString());
        QCOMPARE(fixture.Requests("md=4"), 0);
        // Confirms the premise as well: with a worker running, its messages could change the bars
        // and the notice behind the checks.
        QVERIFY(!fixture.App().Workers().AnyRunning());
    }

    void exitDuringTheDownloadClosesWithoutABox()
    {
        emu::ServiceOptions options = ui::test::SmallPackages();
        options.slowPause = std::chrono::milliseconds(30);
        CDesktopFixture fixture(options);
        fixture.Attach();
        QVERIFY(fixture.StartConnected());
        auto& start = Child<QAbstractButton>(fixture.App().m_pMainView, "startCourseButton");
        fixture.Service().SetFault(emu::FaultMode::SlowBody);
        fixture.Prompts().Clear();
        start.click();
        // Pressed straight after the start, without waiting for the bar: the slow body keeps the
        // download unfinished for certain.
        Child<QAbstractButton>(Update(fixture), "exitButton").click();
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        // Leaving by Exit is the user's own choice and gives neither the aborted box nor a
        // failure, unlike Cancel.
        QCOMPARE(fixture.Prompts().Summary(), QStringList{});
        // The download still runs; a cancel lets it end before the fixture goes.
        Child<QAbstractButton>(Update(fixture), "cancelButton").click();
    }
};

// Creates the QApplication and runs the slots in order; a slot whose name has a partner ending in
// _data runs once for each row of it.
QTEST_MAIN(CUpdateViewTest)
#include "update_view_test.moc"
