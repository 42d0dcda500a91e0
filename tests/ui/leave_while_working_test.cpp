// Leaving while a download, a write or a log read runs ends the real program's process at
// once: no crash, no wait for the device or the network.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "device_socket_server.h"
#include "emulated_device.h"
#include "service_emulator.h"
#include "ui/support/desktop_fixture.h"

using namespace kiro;

class CLeaveWhileWorkingTest : public QObject {
    Q_OBJECT

private slots:
    void processEndsAtOnce_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("how");
        for (const char* stage : {"download", "write", "log"}) {
            for (const char* how : {"exit", "close"}) {
                QTest::newRow((QByteArray(stage) + " " + how).constData()) << stage << how;
            }
        }
    }

    void processEndsAtOnce()
    {
        QFETCH(QString, stage);
        QFETCH(QString, how);
        emu::ServiceOptions options = ui::test::SmallPackages();
        options.slowPause = std::chrono::milliseconds(50);
        emu::ServiceEmulator service(options);
        QVERIFY(service.Start(0));
        QTemporaryDir folder;
        emu::EmulatedDevice device;
        const emu::DeviceSocketServer server(device, (folder.path() + "/a.sock").toStdString());
        QVERIFY(server.IsListening());
        // Slow enough that the operation still runs when the probe leaves.
        emu::DeviceFaults slow;
        slow.reportDelay = std::chrono::milliseconds(5);
        device.SetFaults(slow);
        if (stage == "download") {
            service.SetFault(emu::FaultMode::SlowBody);
        }
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KIRO_UPDATE_URL", QString::fromStdString(service.BaseUrl()));
        env.insert("KIRO_EMULATOR_DIR", folder.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(KIRO_LEAVE_PROBE), {stage, how});
        QVERIFY(probe.waitForStarted());
        QVERIFY(ui::test::WaitFor([&] { return probe.canReadLine(); }, 60'000));
        QCOMPARE(probe.readLine().trimmed(), QByteArray("leaving"));
        QElapsedTimer clock;
        clock.start();
        // It may have ended already, before the line was read.
        const bool ended = probe.state() == QProcess::NotRunning || probe.waitForFinished(5000);
        const qint64 took = clock.elapsed();
        QVERIFY(ended);
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(took < 1000, qPrintable(QString::number(took) + " ms"));
    }
};

QTEST_GUILESS_MAIN(CLeaveWhileWorkingTest)
#include "leave_while_working_test.moc"
