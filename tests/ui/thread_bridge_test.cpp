// The bridge between workers and the UI thread, with real threads and a real event loop.
#include "shell/ui/thread_bridge.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "shell/ui/relay_to_ui.h"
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
    // The vector belongs to the caller and is held by reference, so it must outlive the receiver.
    // Without a callback, m_onMessage stays empty.
    explicit CMessageReceiver(std::vector<std::pair<int, int>>& received,
                              std::function<void()> onMessage = {})
        : m_received(received), m_onMessage(std::move(onMessage))
    {
    }

    // Runs on the thread this object lives on whenever the event comes through the queue. Worker
    // messages are recorded and end here; anything else goes on to QObject, so ordinary events
    // keep their usual handling.
    bool event(QEvent* event) override
    {
        if (event->type() == CWorkerMessageEvent::EventType()) {
            const auto* message = static_cast<CWorkerMessageEvent*>(event);
            // Once one message has come on another thread the flag stays false, however many good
            // ones follow.
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
            m_received.emplace_back(message->Message(), message->WParam());
            // Called after the message is stored, so the callback already finds it in the vector.
            // The check is needed because calling an empty std::function throws.
            if (m_onMessage) {
                m_onMessage();
            }
            return true;
        }
        return QObject::event(event);
    }

    // True also when no message has come at all, so a test must check the received messages as
    // well.
    bool onUiThread = true;

private:
    std::vector<std::pair<int, int>>& m_received;
    std::function<void()> m_onMessage;
};

}  // namespace

// Each slot builds its own widgets and sinks and shares only the relay. The test body is the UI
// thread: queued work reaches a widget only while a wait runs events, and the tests use this to
// tell "posted" from "delivered".
class CThreadBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void progressDoesNotWaitForTheUiThread()
    {
        QProgressBar bar;
        bar.setRange(0, 1000);
        std::atomic<bool> appliedOnUiThread{true};
        connect(&bar, &QProgressBar::valueChanged, &bar, [&](int) {
            appliedOnUiThread = appliedOnUiThread && QThread::currentThread() == qApp->thread();
        });
        // Read from the bar rather than taken as 0: a new QProgressBar holds -1 until a value is
        // set.
        const int before = bar.value();
        CUiProgressSink sink(m_relay, &bar);
        // The UI thread runs no events until the worker has ended: a sink that waited for it
        // would never return.
        std::thread([&] {
            for (const int position : {62, 500, 999}) {
                sink.SetProgress(position);
            }
        }).join();
        // The worker has ended but no events have run, so all three positions are at most queued
        // and the bar must still show its old value.
        QCOMPARE(bar.value(), before);
        QVERIFY(WaitFor([&] { return bar.value() == 999; }));
        QVERIFY(appliedOnUiThread);
    }

    void fastPositionsAreCoalescedAndTheLastIsShownBeforeTheOutcome()
    {
        QProgressBar bar;
        bar.setRange(0, 1000);
        int applied = 0;
        connect(&bar, &QProgressBar::valueChanged, &bar, [&](int) { ++applied; });
        std::vector<std::pair<int, int>> received;
        // No position sent is -1, so an outcome that never came cannot pass for one that found the
        // bar at 1000.
        int barAtOutcome = -1;
        // The bar is read at the moment the outcome is delivered, not after the wait, when a late
        // position could already have filled the gap.
        CMessageReceiver receiver(received, [&] { barAtOutcome = bar.value(); });
        CUiProgressSink sink(m_relay, &bar);
        CUiPostedMessageSink messages(m_relay, &receiver);
        std::thread worker([&] {
            for (int position = 1; position <= 1000; ++position) {
                sink.SetProgress(position);
            }
            // Posted by the same thread right after position 1000. If the sink held that last
            // position back for a later repaint, the outcome would overtake it and barAtOutcome
            // would be lower.
            messages.Post(WM_DOWNLOAD_DONE, 0);
        });
        QVERIFY(WaitFor([&] { return received.size() == 1; }));
        worker.join();
        QCOMPARE(barAtOutcome, 1000);
        // A change for each position would give 1000 here; fewer than 100 means that over nine in
        // ten were merged. The count goes into the failure message.
        QVERIFY2(applied < 100, qPrintable(QString::number(applied)));
    }

    void theNewestPositionIsShownAfterAPause()
    {
        QProgressBar bar;
        bar.setRange(0, 1000);
        CUiProgressSink sink(m_relay, &bar);
        // The second position comes while the first has just been painted, and no third
        // follows: the bar must not stay behind.
        std::thread([&] {
            sink.SetProgress(10);
            sink.SetProgress(20);
        }).join();
        QVERIFY(WaitFor([&] { return bar.value() == 20; }));
    }

    void progressToABarThatIsGoneIsDropped()
    {
        auto* bar = new QProgressBar;
        CUiProgressSink sink(m_relay, bar);
        // The bar goes before the first position is sent, so the sink has to notice by itself that
        // its target is gone. The test has no value to compare: it passes if nothing touches the
        // deleted bar.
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
            // qWait keeps running events, as an open box does. A sink that only posted the alert
            // and returned would let the worker read boxOpen as true in this time.
            QTest::qWait(50);  // the box stays open a while; the worker must not go on
            boxOpen = false;
        });
        CBoxQueue boxes(prompts);
        CUiAlertSink sink(boxes, m_relay);
        std::atomic<bool> wentOnWhileOpen{false};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            sink.ShowAlert(u"USB Open Error");
            wentOnWhileOpen = boxOpen.load();
            done = true;
        });
        // Events must run before the join: the worker is blocked until the UI thread has shown the
        // box, and joining first would leave each waiting for the other.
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
        CUiAlertSink sink(boxes, m_relay);
        // No event loop runs here, so a call that was queued and waited for would never return.
        // The box must be recorded by the time ShowAlert is back.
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
        CUiAlertSink sink(boxes, m_relay);
        QWidget frame;
        boxes.SetFrame(&frame);
        std::atomic<bool> formBoxUp{false};
        prompts.OnPrompt([&](const test::CPrompt& prompt) {
            if (prompt.text == QStringLiteral("Operation aborted")) {
                formBoxUp = true;
            }
        });
        std::thread worker;
        // Starts the scene from inside the event loop, as a click handler would. The worker is
        // started before the form's box, since the box may hold this handler until it closes.
        QTimer::singleShot(0, [&] {
            worker = std::thread([&] {
                // Holds the alert back until the form's box is really up; otherwise the alert
                // could come first and the order checked below would be a matter of luck.
                while (!formBoxUp.load()) {
                    std::this_thread::yield();
                }
                sink.ShowAlert(u"Error: HID write");
                // As the worker's outcome reaches its form: through the relay.
                m_relay.Post([&] {
                    // WhenFree puts the outcome off while another box is open. The calls use boxes
                    // and frame by reference, so the test waits for the third box before these go.
                    boxes.WhenFree([&] {
                        boxes.ShowMessage(&frame, QStringLiteral("Failed to write"),
                                          QStringLiteral("Kiro"), EBoxIcon::Error);
                    });
                });
            });
            // No owner is given, yet the check at the end expects the box over the frame: that
            // comes from SetFrame.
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
        CUiPostedMessageSink sink(m_relay, &receiver);
        std::thread worker([&] {
            sink.Post(WM_REMAINING_TIME, 3);
            sink.Post(WM_WRITE_DONE, 0);
        });
        worker.join();
        // Both Post calls have returned by now, so a direct delivery would already show in the
        // vector.
        QVERIFY(received.empty());  // queued, not delivered inside Post
        QVERIFY(WaitFor([&] { return received.size() == 2; }));
        // The message numbers are written out, 2032 for WM_REMAINING_TIME and 2029 for
        // WM_WRITE_DONE, so a change to either constant fails here. The second number of each pair
        // is the parameter.
        QCOMPARE(received, (std::vector<std::pair<int, int>>{{2032, 3}, {2029, 0}}));
        QVERIFY(receiver.onUiThread);
    }

    void messageToAFormThatIsGoneIsDropped()
    {
        std::vector<std::pair<int, int>> received;
        auto* receiver = new CMessageReceiver(received);
        CUiPostedMessageSink sink(m_relay, receiver);
        std::thread([&] { sink.Post(WM_DOWNLOAD_DONE, 0); }).join();
        // Unlike the bar test, the message is already posted when its receiver goes, so the target
        // must be checked at delivery and not only in Post.
        delete receiver;
        QTest::qWait(50);
        QVERIFY(received.empty());
    }

    void workerPostsItsOutcomeLastAndNothingForNone()
    {
        std::vector<std::pair<int, int>> received;
        CMessageReceiver receiver(received);
        CWorkerThreads workers(m_relay);
        std::atomic<int> step{0};
        // What the function returns is posted to the receiver once it ends, with 0 as the
        // parameter.
        workers.StartPosting(&receiver, [&] {
            step = 1;
            return WM_LOG_READ_DONE;
        });
        workers.StartPosting(&receiver, [] { return WM_NONE; });
        QVERIFY(WaitFor([&] { return !workers.AnyRunning() && received.size() == 1; }));
        // Gives a message wrongly posted for WM_NONE time to arrive; it would stand as a second
        // entry in the comparison.
        QTest::qWait(20);
        QCOMPARE(received, (std::vector<std::pair<int, int>>{{2024, 0}}));
        QCOMPARE(step.load(), 1);
    }

    void aWorkerStillRunningIsCounted()
    {
        CWorkerThreads workers(m_relay);
        std::atomic<bool> release{false};
        workers.Start([&] {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Certain to hold whether or not the thread has got going yet: the worker cannot end
        // before release is set.
        QVERIFY(workers.AnyRunning());
        release = true;
        QVERIFY(WaitFor([&] { return !workers.AnyRunning(); }));
    }

private:
    // Made with the test object, on the UI thread, as the application object makes its own.
    CUiRelay m_relay;
};

// Makes the QApplication that the widgets and qApp need, then runs every private slot as a test on
// the main thread.
QTEST_MAIN(CThreadBridgeTest)
#include "thread_bridge_test.moc"
