// Desktop sessions recorded against the emulated device and service, then replayed with
// neither running: the forms show the same.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <functional>

#include "main_screen/ui/tarvo_view.h"
#include "recording/session_recording.h"
#include "replay/replay_process.h"
#include "service/tarvo_doc.h"
#include "support/temp_dir.h"
#include "ui/support/desktop_fixture.h"

using namespace kiro;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::WaitFor;

namespace {

namespace fs = std::filesystem;

// The order matters: the tests read index 1 as the device's version and index 2 as the newest
// version.
constexpr const char* SHOWN[] = {"deviceModel", "deviceVersion", "latestVersion"};
// For the system update, which includes the device's absence and return.
constexpr int LONG_WAIT_MS = 60'000;

QLabel& MainLabel(CDesktopFixture& fixture, const char* name)
{
    return *fixture.Find<QLabel>(fixture.App().m_pMainView, name);
}

QStringList Shown(CDesktopFixture& fixture)
{
    QStringList texts;
    for (const char* name : SHOWN) {
        texts.append(MainLabel(fixture, name).text());
    }
    return texts;
}

// What a session does with the started program; empty when it went as it should, otherwise
// what did not.
using Session = std::function<QString(CDesktopFixture&)>;

// The session against the emulators, recorded to file; prepare sets the device up first.
QString Record(const fs::path& file, const std::function<void(emu::EmulatedDevice&)>& prepare,
               const Session& session)
{
    // The recording and its HTTP client are created outside the inner block, so they outlive the
    // fixture that uses them.
    const CHttpTimeouts timeouts{std::chrono::seconds(5), std::chrono::seconds(5)};
    std::string error;
    const std::unique_ptr<CSessionRecording> recording = CSessionRecording::Start(
        file, {"kiro-tool", WideToUtf8(CTarvoDoc::GetToolVersion()), {"kiro-tool"}, false}, error);
    if (!recording) {
        return QString::fromStdString(error);
    }
    const std::unique_ptr<IHttpClient> http = recording->MakeHttpClient(timeouts, nullptr);
    QString failed;
    {
        CDesktopFixture fixture;
        // The device is prepared before the program gets its transport, so the setup is not part
        // of what the transport records.
        prepare(fixture.Attach());
        // Wrapping the real transport passes the device traffic through the recording, as its HTTP
        // client does for the service.
        fixture.UseTransport(
            recording->Wrap(MakeHidTransport(fixture.Settings(), std::chrono::seconds(1))));
        fixture.UseHttp(*http);
        failed = session(fixture);
    }
    // Finished only after the fixture is gone, and also after a failed session. An error in
    // finishing takes precedence over the session's own.
    if (!recording->Finish(0, error)) {
        return QString::fromStdString(error);
    }
    return failed.isEmpty() ? QString() : QStringLiteral("recorded: ") + failed;
}

// The same session against the recording alone.
QString Replay(const fs::path& file, const fs::path& devices, const Session& session)
{
    // The replay process and the program share this folder: it is passed to the one and becomes
    // the other's emulator folder.
    fs::create_directory(devices);
    kiro::test::ReplayProcess replay(file, devices);
    if (!replay.Serving()) {
        return QStringLiteral("the replay does not serve");
    }
    QString failed;
    {
        // No device is attached to this fixture, so the device that the form shows must come from
        // the replay.
        CDesktopFixture fixture;
        CSettings settings = fixture.Settings();
        // Both addresses are replaced before the session starts the program, which then talks to
        // the replay for device and service alike.
        settings.updateUrl = replay.Url();
        settings.emulatorDir = devices.string();
        fixture.UseSettings(settings);
        failed = session(fixture);
        // A session that went well still fails if the fixture's own service was used, since the
        // recording alone should have answered.
        if (failed.isEmpty() && fixture.Requests("") != 0) {
            failed = QStringLiteral("the emulated service was asked");
        }
    }
    // Stopped once the fixture is gone, so the program no longer uses it. A session failure is
    // reported ahead of the replay's exit code and error output.
    const kiro::test::ChildResult replayed = replay.Stop();
    if (!failed.isEmpty()) {
        return QStringLiteral("replayed: ") + failed;
    }
    return replayed.exitCode == 0 ? QString() : QString::fromStdString(replayed.err);
}

}  // namespace

class CDesktopReplayTest : public QObject {
    Q_OBJECT

private slots:
    void startWithADeviceReplays()
    {
        const kiro::test::TempDir dir;
        const fs::path file = dir.Path() / "desktop.jsonl";
        QStringList recorded;
        const QString failed = Record(
            file, [](emu::EmulatedDevice&) {},
            [&](CDesktopFixture& fixture) {
                // The newest version reads as dashes until the service has answered; waiting for
                // it puts that answer in the recording too.
                if (!fixture.StartConnected() ||
                    !WaitFor([&] { return Shown(fixture)[2] != QStringLiteral("-----"); })) {
                    return QStringLiteral("no device and newest version shown");
                }
                recorded = Shown(fixture);
                return QString();
            });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // Checks the recorded run against a fixed value, so that two runs showing the same wrong
        // version do not pass.
        QCOMPARE(recorded[1], QStringLiteral("2.05"));

        const QString replayed =
            Replay(file, dir.Path() / "replayed", [&](CDesktopFixture& fixture) {
                // Waits for all three labels to equal the recorded ones. On failure the labels as
                // they stand are returned, joined by bars, and become the test's message.
                const bool same =
                    fixture.StartConnected() && WaitFor([&] { return Shown(fixture) == recorded; });
                return same ? QString() : Shown(fixture).join(QLatin1Char('|'));
            });
        QVERIFY2(replayed.isEmpty(), qPrintable(replayed));
    }

    // A system update after which the device restarts: the replay takes it off the bus and
    // back as it was recorded, and the main form then reads the version just written.
    void systemUpdateWhoseDeviceRestartsReplays()
    {
        // One session serves both runs, so the replay has to meet the same conditions as the
        // recorded run.
        const Session update = [](CDesktopFixture& fixture) {
            if (!fixture.StartConnected()) {
                return QStringLiteral("not connected");
            }
            // Removes boxes from the start, so that the check at the end sees those of the update
            // alone.
            fixture.Prompts().Clear();
            fixture.Find<QAbstractButton>(fixture.App().m_pMainView, "startSystemButton")->click();
            QLabel& picture = MainLabel(fixture, "connectionPicture");
            bool sawItAway = false;
            const bool shown = WaitFor(
                [&] {
                    // The absence is brief and over by the time the new version shows, so each
                    // poll looks for it and remembers a sighting.
                    sawItAway =
                        sawItAway || picture.accessibleName() == QStringLiteral("Disconnected");
                    return fixture.App().m_pMainView->isVisible() &&
                           MainLabel(fixture, "deviceVersion").text() == QStringLiteral("2.10");
                },
                LONG_WAIT_MS);
            // Both are required: a new version without a sighting would mean that the restart was
            // not shown. The message gives both flags and the boxes seen.
            if (!shown || !sawItAway) {
                return QStringLiteral("shown %1, seen away %2: %3")
                    .arg(shown)
                    .arg(sawItAway)
                    .arg(fixture.Prompts().Summary().join(QLatin1Char(';')));
            }
            // Exactly one box may have appeared; an extra one fails the session and is named in
            // the result.
            const QStringList boxes = fixture.Prompts().Summary();
            return boxes == QStringList{QStringLiteral("Info|Complete")}
                       ? QString()
                       : boxes.join(QLatin1Char(';'));
        };
        const kiro::test::TempDir dir;
        const fs::path file = dir.Path() / "system-update.jsonl";
        const QString failed = Record(
            file,
            [](emu::EmulatedDevice& device) {
                // Keeps the device away for 1.5 seconds after the update ends, long enough for the
                // polling session to see it disconnected.
                device.SetAwayAfterUpdateEnd(std::chrono::milliseconds(1500));
            },
            update);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString replayed = Replay(file, dir.Path() / "replayed", update);
        QVERIFY2(replayed.isEmpty(), qPrintable(replayed));
    }
};

// Supplies main with a QApplication and runs the private slots. The moc include below is needed
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(CDesktopReplayTest)
#include "desktop_replay_test.moc"
