// The bridge between workers and the UI thread, with real threads and a real event loop.
#include "shell/ui/thread_bridge.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "shell/ui/worker_threads.h"
#include "ui/support/desktop_fixture.h"
#include "ui/support/recording_prompt_service.h"

using namespace kiro;
using namespace kiro::ui;
using kiro::ui::test::CRecordingPromptService;
using kiro::ui::test::WaitFor;

namespace {

// Keeps the worker messages it receives, and on which thread.
class CMessageReceiver : public QObject {
public:
    explicit CMessageReceiver(std::vector<std::pair<int, int>>& received) : m_received(received) {}

    bool event(QEvent* event) override
    {
        if (event->type() == CWorkerMessageEvent::EventType()) {
            const auto* message = static_cast<CWorkerMessageEvent*>(event);
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
            m_received.emplace_back(message->Message(), message->WParam());
            return true;
        }
        return QObject::event(event);
    }

    bool onUiThread = true;

private:
    std::vector<std::pair<int, int>>& m_received;
};

}  // namespace

class CThreadBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void progressIsOnTheBarWhenTheWorkerGoesOn()
    {
        QProgressBar bar;
        bar.setRange(0, 1000);
        std::atomic<int> applied{-1};
        std::atomic<bool> appliedOnUiThread{true};
        connect(&bar, &QProgressBar::valueChanged, &bar, [&](int value) {
            appliedOnUiThread = appliedOnUiThread && QThread::currentThread() == qApp->thread();
            applied = value;
        });
        CUiProgressSink sink(&bar);
        std::vector<int> seen;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (const int position : {62, 500, 1000}) {
                sink.SetProgress(position);
                seen.push_back(applied.load());  // set by the UI thread before the call returned
            }
            done = true;
        });
        QVERIFY(WaitFor([&] { return done.load(); }));
        worker.join();
        QCOMPARE(seen, (std::vector<int>{62, 500, 1000}));
        QVERIFY(appliedOnUiThread);
        QCOMPARE(bar.value(), 1000);
    }

    void progressToABarThatIsGoneIsDropped()
    {
        auto* bar = new QProgressBar;
        CUiProgressSink sink(bar);
        delete bar;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            sink.SetProgress(250);
            done = true;
        });
        QVERIFY(WaitFor([&] { return done.load(); }));
        worker.join();
    }

    void alertIsShownOnTheUiThreadWhileTheWorkerWaits()
    {
        CRecordingPromptService prompts;
        std::atomic<bool> boxOpen{false};
        bool shownOnUiThread = false;
        prompts.OnPrompt([&](const test::CPrompt&) {
            shownOnUiThread = QThread::currentThread() == qApp->thread();
            boxOpen = true;
            QTest::qWait(50);  // the box stays open a while; the worker must not go on
            boxOpen = false;
        });
        CBoxQueue boxes(prompts);
        CUiAlertSink sink(boxes);
        std::atomic<bool> wentOnWhileOpen{false};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            sink.ShowAlert(u"USB Open Error");
            wentOnWhileOpen = boxOpen.load();
            done = true;
        });
        QVERIFY(WaitFor([&] { return done.load(); }));
        worker.join();
        QVERIFY(shownOnUiThread);
        QVERIFY(!wentOnWhileOpen);
        QCOMPARE(prompts.Summary(), QStringList{QStringLiteral("Tarvo|USB Open Error")});
    }

    void alertOnTheUiThreadIsShownAtOnce()
    {
        CRecordingPromptService prompts;
        CBoxQueue boxes(prompts);
        CUiAlertSink sink(boxes);
        sink.ShowAlert(u"read data error");
        QCOMPARE(prompts.Summary(), QStringList{QStringLiteral("Tarvo|read data error")});
    }

    // A worker's alert that comes while a form's box is open, and the outcome it posts
    // after, each wait for the box before: the golfer reads one at a time, in order.
    void boxesComeOneAtATimeInTheirOrder()
    {
        CRecordingPromptService prompts;
        prompts.HoldEachBox(150);
        CBoxQueue boxes(prompts);
        CUiAlertSink sink(boxes);
        QWidget frame;
        boxes.SetFrame(&frame);
        std::atomic<bool> formBoxUp{false};
        prompts.OnPrompt([&](const test::CPrompt& prompt) {
            if (prompt.text == QStringLiteral("Operation aborted")) {
                formBoxUp = true;
            }
        });
        std::thread worker;
        QTimer::singleShot(0, [&] {
            worker = std::thread([&] {
                while (!formBoxUp.load()) {
                    std::this_thread::yield();
                }
                sink.ShowAlert(u"Error: HID write");
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        boxes.WhenFree([&] {
                            boxes.ShowMessage(&frame, QStringLiteral("Failed to write"),
                                              QStringLiteral("Kiro"), EBoxIcon::Error);
                        });
                    },
                    Qt::QueuedConnection);
            });
            boxes.ShowMessage(nullptr, QStringLiteral("Operation aborted"), QStringLiteral("Kiro"),
                              EBoxIcon::Information);
        });
        QVERIFY(WaitFor([&] { return prompts.Prompts().size() == 3; }));
        worker.join();
        QCOMPARE(prompts.Summary(), (QStringList{QStringLiteral("Kiro|Operation aborted"),
                                                 QStringLiteral("Tarvo|Error: HID write"),
                                                 QStringLiteral("Kiro|Failed to write")}));
        for (const test::CPrompt& prompt : prompts.Prompts()) {
            QCOMPARE(prompt.othersOpen, 0);
            QCOMPARE(prompt.window, &frame);
        }
    }

    void postedMessagesArriveInOrderOnTheUiThreadLater()
    {
        std::vector<std::pair<int, int>> received;
        CMessageReceiver receiver(received);
        CUiPostedMessageSink sink(&receiver);
        std::thread worker([&] {
            sink.Post(WM_REMAINING_TIME, 3);
            sink.Post(WM_WRITE_DONE, 0);
        });
        worker.join();
        QVERIFY(received.empty());  // queued, not delivered inside Post
        QVERIFY(WaitFor([&] { return received.size() == 2; }));
        QCOMPARE(received, (std::vector<std::pair<int, int>>{{2032, 3}, {2029, 0}}));
        QVERIFY(receiver.onUiThread);
    }

    void messageToAFormThatIsGoneIsDropped()
    {
        std::vector<std::pair<int, int>> received;
        auto* receiver = new CMessageReceiver(received);
        CUiPostedMessageSink sink(receiver);
        std::thread([&] { sink.Post(WM_DOWNLOAD_DONE, 0); }).join();
        delete receiver;
        QTest::qWait(50);
        QVERIFY(received.empty());
    }

    void workerPostsItsOutcomeLastAndNothingForNone()
    {
        std::vector<std::pair<int, int>> received;
        CMessageReceiver receiver(received);
        CWorkerThreads workers;
        std::atomic<int> step{0};
        workers.StartPosting(&receiver, [&] {
            step = 1;
            return WM_LOG_READ_DONE;
        });
        workers.StartPosting(&receiver, [] { return WM_NONE; });
        QVERIFY(WaitFor([&] { return !workers.AnyRunning() && received.size() == 1; }));
        QTest::qWait(20);
        QCOMPARE(received, (std::vector<std::pair<int, int>>{{2024, 0}}));
        QCOMPARE(step.load(), 1);
    }

    void aWorkerStillRunningIsCounted()
    {
        CWorkerThreads workers;
        std::atomic<bool> release{false};
        workers.Start([&] {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        QVERIFY(workers.AnyRunning());
        release = true;
        QVERIFY(WaitFor([&] { return !workers.AnyRunning(); }));
    }
};

QTEST_MAIN(CThreadBridgeTest)
#include "thread_bridge_test.moc"
