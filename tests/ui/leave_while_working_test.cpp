// Leaving while a download, a write or a log read runs ends the real program's process at
// once: no crash, no wait for the device or the network.
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "device_socket_server.h"
#include "emulated_device.h"
#include "service_emulator.h"
#include "support/background_child.h"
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
        // Started by posix_spawn, not QProcess: clang 14's ThreadSanitizer run time fails its
        // own check in a child forked through glibc's clone(), which QProcess uses.
        test::BackgroundChild probe({KIRO_LEAVE_PROBE, stage.toStdString(), how.toStdString()}, {},
                                    {{"KIRO_UPDATE_URL", service.BaseUrl()},
                                     {"KIRO_EMULATOR_DIR", folder.path().toStdString()},
                                     {"QT_QPA_PLATFORM", "offscreen"}});
        QCOMPARE(QString::fromStdString(probe.ReadLine(std::chrono::seconds(60))),
                 QStringLiteral("leaving"));
        const auto asked = std::chrono::steady_clock::now();
        // It may have ended already, before the line was read.
        const std::optional<int> status = probe.WaitFor(std::chrono::seconds(5));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - asked);
        QVERIFY(status.has_value());
        QCOMPARE(*status, 0);
        QVERIFY2(took.count() < 1000, qPrintable(QString::number(took.count()) + " ms"));
    }
};

QTEST_GUILESS_MAIN(CLeaveWhileWorkingTest)
#include "leave_while_working_test.moc"
