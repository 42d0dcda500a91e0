// The desktop program's start with a device attached, recorded against the emulated device
// and service, then replayed with neither running: the main form shows the same.
#include <QLabel>
#include <QTest>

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

constexpr const char* SHOWN[] = {"deviceModel", "deviceVersion", "latestVersion"};

QStringList Shown(CDesktopFixture& fixture)
{
    QStringList texts;
    for (const char* name : SHOWN) {
        texts.append(fixture.Find<QLabel>(fixture.App().m_pMainView, name)->text());
    }
    return texts;
}

}  // namespace

class CDesktopReplayTest : public QObject {
    Q_OBJECT

private slots:
    void startWithADeviceReplays()
    {
        const kiro::test::TempDir dir;
        const std::filesystem::path file = dir.Path() / "desktop.jsonl";
        const CHttpTimeouts timeouts{std::chrono::seconds(5), std::chrono::seconds(5)};
        QStringList recorded;
        {
            std::string error;
            const std::unique_ptr<CSessionRecording> recording = CSessionRecording::Start(
                file, {"kiro-tool", WideToUtf8(CTarvoDoc::GetToolVersion()), {"kiro-tool"}, false},
                error);
            QVERIFY2(recording, error.c_str());
            const std::unique_ptr<IHttpClient> http = recording->MakeHttpClient(timeouts, nullptr);
            {
                CDesktopFixture fixture;
                fixture.Attach();
                fixture.UseTransport(
                    recording->Wrap(MakeHidTransport(fixture.Settings(), std::chrono::seconds(1))));
                fixture.UseHttp(*http);
                QVERIFY(fixture.StartConnected());
                QVERIFY(WaitFor([&] { return Shown(fixture)[2] != QStringLiteral("-----"); }));
                recorded = Shown(fixture);
            }
            QVERIFY(recording->Finish(0, error));
        }
        QCOMPARE(recorded[1], QStringLiteral("2.05"));

        const std::filesystem::path devices = dir.Path() / "replayed";
        std::filesystem::create_directory(devices);
        kiro::test::ReplayProcess replay(file, devices);
        QVERIFY(replay.Serving());
        {
            CDesktopFixture fixture;
            CSettings settings = fixture.Settings();
            settings.updateUrl = replay.Url();
            settings.emulatorDir = devices.string();
            fixture.UseSettings(settings);
            QVERIFY(fixture.StartConnected());
            QVERIFY(WaitFor([&] { return Shown(fixture) == recorded; }));
            QCOMPARE(fixture.Requests(""), 0);
        }
        const kiro::test::ChildResult replayed = replay.Stop();
        QVERIFY2(replayed.exitCode == 0, replayed.err.c_str());
    }
};

QTEST_MAIN(CDesktopReplayTest)
#include "desktop_replay_test.moc"
