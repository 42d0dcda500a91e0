// The main form: start-up, the device poll and the commands, against the emulated device and
// service.
#include "main_screen/ui/tarvo_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "favorites/ui/favorite_view.h"
#include "location_log/ui/marva_log_view.h"
#include "support/scripted_transport.h"
#include "ui/support/desktop_fixture.h"
#include "update/ui/update_view.h"

using namespace kiro;
using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::EPromptKind;
using kiro::ui::test::WaitFor;

namespace {

const QString SERVER_ERROR = QStringLiteral("Error|Server connection error");
// The buttons that need a connected device. The web, log page and exit buttons are left out, as
// they work without one.
const char* const COMMANDS[] = {"startCourseButton", "startSystemButton", "settingButton",
                                "startLogButton"};

}  // namespace

// Each test starts the whole program in a fixture of its own, sets up the emulated service and
// devices, and reads the result from the main form's widgets and from the recorded prompts.
// Whatever start-up itself asks for has to be set before Start; what the device poll finds arrives
// later through the event loop and has to be waited for.
class CTarvoViewTest : public QObject {
    Q_OBJECT

private:
    // Looks only below the main form, so an object name that another form uses as well, such as
    // exitButton, finds the main form's widget.
    template <typename Widget>
    static Widget& Get(CDesktopFixture& fixture, const char* name)
    {
        return ui::test::Child<Widget>(fixture.App().m_pMainView, name);
    }

    static QString Label(CDesktopFixture& fixture, const char* name)
    {
        return Get<QLabel>(fixture, name).text();
    }

    // Asks whether all four buttons are in the given state. With some enabled and some not the
    // answer is false for either value, so a half-finished change passes neither check.
    static bool CommandsEnabled(CDesktopFixture& fixture, bool enabled)
    {
        for (const char* name : COMMANDS) {
            if (Get<QAbstractButton>(fixture, name).isEnabled() != enabled) {
                return false;
            }
        }
        return true;
    }

    // The commands becoming enabled is taken as the sign that the poll has found and read a
    // device. Tests call this before they look at labels or click a command.
    static bool WaitConnected(CDesktopFixture& fixture)
    {
        return WaitFor([&] { return CommandsEnabled(fixture, true); });
    }

    // The pink background marks a system data version that differs from the newest one. It is read
    // from the label's palette, not from painted pixels.
    static bool Pink(CDesktopFixture& fixture)
    {
        return Get<QLabel>(fixture, "deviceVersion").palette().color(QPalette::Window) ==
               QColor(255, 192, 192);
    }

    // The picture has no text to compare, so its state is read from the name it gives to assistive
    // tools, which is in the language of the run.
    static QString PictureName(CDesktopFixture& fixture)
    {
        return Get<QLabel>(fixture, "connectionPicture").accessibleName();
    }

    // Every other form was created and took its texts once.
    static void VerifyOtherFormsCreated(CDesktopFixture& fixture)
    {
        CTarvoApp& app = fixture.App();
        QVERIFY(app.m_pUpdateView != nullptr && app.m_pLogView != nullptr &&
                app.m_pFavoriteView != nullptr);
        // Four direct children means the main form and the three others, each created a single
        // time.
        QCOMPARE(
            app.Frame()->findChildren<CFormView*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
        // The expected captions are English, so a caller has to start the program in English.
        QCOMPARE(fixture.Find<QAbstractButton>(app.m_pUpdateView, "cancelButton")->text(),
                 QStringLiteral("Cancel"));
        QCOMPARE(fixture.Find<QAbstractButton>(app.m_pLogView, "exitButton")->text(),
                 QStringLiteral("Exit"));
    }

private slots:
    void languageChoice_data()
    {
        // The picks are rows of the language list, chosen one after another, and the row number is
        // also the language number: 0 Japanese, 1 English, 2 Korean, 3 simplified Chinese.
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("start");
        QTest::newRow("OK untouched") << QList<int>{} << false << 0 << QStringLiteral("開始");
        // The last pick counts: English and then Japanese must give language 0, not 1.
        QTest::newRow("English, then Japanese, OK")
            << QList<int>{1, 0} << false << 0 << QStringLiteral("開始");
        // Escape accepts the current row and does not fall back to the first: with Korean picked
        // the language is 2.
        QTest::newRow("Korean, Escape") << QList<int>{2} << true << 2 << QStringLiteral("시작");
        QTest::newRow("simplified Chinese, OK")
            << QList<int>{3} << false << 3 << QStringLiteral("开始");
    }

    void languageChoice()
    {
        QFETCH(QList<int>, picks);
        QFETCH(bool, escape);
        QFETCH(int, language);
        QFETCH(QString, start);
        CDesktopFixture fixture;
        // The answer has to be in place before Launch, as the dialog comes up during it.
        fixture.AnswerLanguageDialog(std::vector<int>(picks.begin(), picks.end()), escape);
        QVERIFY(fixture.Launch());
        QCOMPARE(fixture.App().Language(), language);
        QCOMPARE(Get<QAbstractButton>(fixture, "startCourseButton").text(), start);
        // The chosen number must also reach the service, in exactly one request; for Korean that
        // is "md=14&l=2".
        QCOMPARE(fixture.Requests("md=14&l=" + std::to_string(language)), 1);
        QCOMPARE(fixture.Prompts().Summary(), QStringList{});
    }

    void languageDialogOffersTheFiveLanguagesJapaneseFirst()
    {
        CDesktopFixture fixture;
        QStringList names;
        QString prompt;
        // The callback runs while the dialog is open. The list and the prompt lines are copied out
        // there, because the dialog's widgets cannot be counted on once Start has returned.
        QVERIFY(fixture.Start(1, [&](QDialog& dialog) {
            auto* list = dialog.findChild<QComboBox*>(QStringLiteral("languageList"));
            for (int i = 0; i < list->count(); ++i) {
                names.append(list->itemText(i));
            }
            // Joins the five prompt labels with a blank line after each, so the check below covers
            // both the order of the lines and their wording.
            for (int line = 0; line < 5; ++line) {
                prompt += dialog.findChild<QLabel*>(QStringLiteral("prompt%1").arg(line))->text() +
                          QStringLiteral("\n\n");
            }
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Language"));
            // Without the close button in the title bar, the dialog is left by OK or Escape, and
            // both give a language.
            QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        }));
        QCOMPARE(names, (QStringList{QStringLiteral("日本語"), QStringLiteral("English"),
                                     QStringLiteral("한국어"), QStringLiteral("中文(簡体字)"),
                                     QStringLiteral("中文(繁体字)")}));
        QVERIFY(prompt.startsWith(QStringLiteral("言語を選択してください\n\nSelect language")));
    }

    void toolVersionCheck_data()
    {
        QTest::addColumn<QString>("newest");
        QTest::addColumn<bool>("outdated");
        QTest::newRow("newer second field") << QStringLiteral("1.4.0.0") << true;
        QTest::newRow("no dot at all") << QStringLiteral("1") << true;
        // A first field of 2 against the tool's 1 is enough, although the other three fields are
        // equal.
        QTest::newRow("older own major") << QStringLiteral("2.3.0.2") << true;
        QTest::newRow("newer third field") << QStringLiteral("1.3.9.9") << false;
        QTest::newRow("same") << QStringLiteral("1.3.0.2") << false;
    }

    void toolVersionCheck()
    {
        QFETCH(QString, newest);
        QFETCH(bool, outdated);
        CDesktopFixture fixture;
        // Start-up asks for the version, so the service must know it before Start.
        fixture.Service().SetNewestToolVersion(newest.toStdString());
        QVERIFY(fixture.Start());
        VerifyOtherFormsCreated(fixture);
        if (outdated) {
            QCOMPARE(fixture.Prompts().Summary(),
                     (QStringList{QStringLiteral("Info|New version of the tool is available to "
                                                 "install. "),
                                  QStringLiteral("page|http://jp.kiro.test/dxp/kiro/update.php")}));
            QCOMPARE(fixture.Prompts().Prompts().front().owner, QStringLiteral("CTarvoView"));
            QCOMPARE(fixture.Prompts().Prompts().front().icon, EBoxIcon::Information);
            // The outdated tool stops after the version check and never gets as far as this
            // request.
            QCOMPARE(fixture.Requests("md=14"), 0);
            QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        } else {
            QCOMPARE(fixture.Prompts().Summary(), QStringList{});
            QCOMPARE(Label(fixture, "latestVersion"), QStringLiteral("2.10"));
            // The choice is filled from the service's list, so its length is compared with that
            // list and not with a fixed number.
            QCOMPARE(Get<QComboBox>(fixture, "areaChoice").count(),
                     static_cast<int>(fixture.Service().Areas().size()));
            // A close is queued and takes effect in the event loop, so the loop has to run for a
            // moment before the frame counts as still open.
            QTest::qWait(100);
            QVERIFY(!fixture.FrameClosed());
        }
    }

    void serverErrorAtStartUp_data()
    {
        // Start-up makes two requests in a row. Either the first one (md=1, the version) fails or
        // the second one (md=14), and the user must see the same error both times.
        QTest::addColumn<bool>("versionFails");
        QTest::newRow("md=1") << true;
        QTest::newRow("md=14") << false;
    }

    void serverErrorAtStartUp()
    {
        QFETCH(bool, versionFails);
        CDesktopFixture fixture;
        if (versionFails) {
            fixture.Service().SetFault(emu::FaultMode::HtmlErrorPage);
        } else {
            // Spoils the reply to request 14 alone, so the version check before it still succeeds.
            fixture.Service().SetRawReply(14, "<html>busy</html>");
        }
        QVERIFY(fixture.Start());
        QCOMPARE(fixture.Prompts().Summary(), QStringList{SERVER_ERROR});
        QCOMPARE(fixture.Prompts().Prompts().front().icon, EBoxIcon::Error);
        // Over the frame, which is on the screen by then, not at the corner of the screen.
        QCOMPARE(fixture.Prompts().Prompts().front().window, fixture.App().Frame());
        QVERIFY(fixture.Prompts().Prompts().front().windowShown);
        // The cause, as the command-line tool words it, and where to look further.
        const QString details = fixture.Prompts().Prompts().front().details;
        // The emulated service's port is taken from the service itself, as the details must name
        // the host and port that were really asked.
        const QString host = QStringLiteral("127.0.0.1:%1").arg(fixture.Service().Port());
        QVERIFY2(details.startsWith(QStringLiteral("update host ") + host + ": HTTP status "),
                 qPrintable(details));
        QVERIFY(
            details.endsWith(QStringLiteral("\nRun \"kiro doctor\" in a terminal to see "
                                            "what is in the way and how to fix it.")));
        // If the version request fails the second one must not be sent; otherwise it is sent once
        // and not repeated after the bad reply.
        QCOMPARE(fixture.Requests("md=14"), versionFails ? 0 : 1);
        // Even a start that fails creates all the forms, and the frame closes only afterwards,
        // through the event loop.
        VerifyOtherFormsCreated(fixture);
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
    }

    void pollWithoutDevice()
    {
        CDesktopFixture fixture;
        QVERIFY(fixture.Start());
        // The picture gets its name from the first poll, so this wait makes sure that the poll has
        // run before the rest is read.
        QVERIFY(WaitFor([&] { return PictureName(fixture) == QStringLiteral("Disconnected"); }));
        QVERIFY(CommandsEnabled(fixture, false));
        QCOMPARE(Label(fixture, "deviceVersion"), QStringLiteral("-----"));
        QVERIFY(Pink(fixture));  // "-----" against a newest version that is not empty
        // The area is offered only for a connected device that has a choice of area, so both the
        // list and its label are hidden here.
        QVERIFY(Get<QComboBox>(fixture, "areaChoice").isHidden());
        QVERIFY(Get<QLabel>(fixture, "areaLabel").isHidden());
        QCOMPARE(g_bConnected, 0);
    }

    void deviceThatMayNotBeOpenedIsNamedUnderThePicture_data()
    {
        // Covers all five languages, since the hint and the picture's name must both follow the
        // language of the run.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("picture");  // the connection picture's name, in the language
        QTest::newRow("ja") << 0 << QStringLiteral("開く権限がありません")
                            << QStringLiteral("未接続");
        QTest::newRow("en") << 1 << QStringLiteral("this user may not open it")
                            << QStringLiteral("Disconnected");
        QTest::newRow("ko") << 2 << QStringLiteral("열 권한이 없습니다")
                            << QStringLiteral("연결 안 됨");
        QTest::newRow("zh-CN") << 3 << QStringLiteral("无权打开") << QStringLiteral("未连接");
        QTest::newRow("zh-TW") << 4 << QStringLiteral("無權開啟") << QStringLiteral("未連接");
    }

    void deviceThatMayNotBeOpenedIsNamedUnderThePicture()
    {
        QFETCH(int, language);
        QFETCH(QString, says);
        QFETCH(QString, picture);
        CDesktopFixture fixture;
        auto transport = std::make_unique<kiro::test::CScriptedTransport>();
        // The reference is taken before the transport is moved into the fixture. The move hands
        // over the pointer and leaves the object where it is, so the test can still change the
        // nodes later, while the fixture is alive.
        kiro::test::CScriptedTransport& nodes = *transport;
        nodes.Add("/dev/hidraw4", {EProbeStatus::PermissionDenied, kiro::test::KIRO_IDS});
        // Replaces the transport before Start, so that the first poll already meets the refused
        // node.
        fixture.UseTransport(std::move(transport));
        QVERIFY(fixture.Start(language));
        auto& hint = Get<QLabel>(fixture, "accessHint");
        QVERIFY(WaitFor([&] { return hint.isVisible(); }));
        QCOMPARE(PictureName(fixture), picture);
        // The hint must name the very node that was refused, say why in the user's language, and
        // point to the command that helps.
        QVERIFY2(hint.text().contains(QStringLiteral("/dev/hidraw4")), qPrintable(hint.text()));
        QVERIFY2(hint.text().contains(says), qPrintable(hint.text()));
        QVERIFY(hint.text().contains(QStringLiteral("kiro doctor")));
        QCOMPARE(hint.accessibleName(), hint.text());
        // A device that is seen but cannot be opened counts as not connected.
        QVERIFY(CommandsEnabled(fixture, false));

        // Unplugged: nothing is refused any more, and the hint goes.
        nodes.Add("/dev/hidraw4", {EProbeStatus::Gone, std::nullopt});
        QVERIFY(WaitFor([&] { return hint.isHidden(); }));
    }

    void pollSeesOneDevice_data()
    {
        // The label leaves out the usual values STD and NML and joins what remains with a colon:
        // STD/NML gives an empty label, EX0/NML gives EX0, STD/LCQ gives LCQ and EX0/LCQ gives
        // EX0:LCQ. The area choice depends on the model alone: shown for STD, hidden for EX0.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("areaChoice");
        QTest::newRow("STD/NML") << "STD"
                                 << "NML"
                                 << "" << true;
        QTest::newRow("EX0/NML") << "EX0"
                                 << "NML"
                                 << "EX0" << false;
        QTest::newRow("EX0/LCQ") << "EX0"
                                 << "LCQ"
                                 << "EX0:LCQ" << false;
        QTest::newRow("STD/LCQ") << "STD"
                                 << "LCQ"
                                 << "LCQ" << true;
    }

    void pollSeesOneDevice()
    {
        QFETCH(QString, model);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(bool, areaChoice);
        CDesktopFixture fixture;
        QVERIFY(fixture.Start());
        auto& areas = Get<QComboBox>(fixture, "areaChoice");
        areas.setCurrentIndex(2);  // the compact model takes the first area whatever was chosen
        emu::DeviceProfile profile;
        profile.model = model.toStdString();
        profile.serviceCode = code.toStdString();
        // Attached after the start, so the poll has to notice a device that was not there before.
        fixture.Attach(profile);
        QVERIFY(WaitConnected(fixture));
        QCOMPARE(g_bConnected, 1);
        QCOMPARE(PictureName(fixture), QStringLiteral("Connected"));
        QCOMPARE(Label(fixture, "deviceModel"), label);
        QCOMPARE(Label(fixture, "deviceVersion"), QStringLiteral("2.05"));
        // The device has 2.05 and the service offers 2.10, so the version stands on pink.
        QVERIFY(Pink(fixture));
        QCOMPARE(areas.isHidden(), !areaChoice);
        QCOMPARE(Get<QLabel>(fixture, "areaLabel").isHidden(), !areaChoice);
        // For STD the index 2 chosen above must survive the connection; for EX0 it must go back to
        // 0, although the list is hidden.
        QCOMPARE(areas.currentIndex(), areaChoice ? 2 : 0);
        QCOMPARE(fixture.Prompts().Summary(), QStringList{});
    }

    // On the form's own colours: white, and after a theme changed while the device shows, the
    // new ones. The version keeps a palette of its own, and the poll, which leaves a device that
    // shows the same alone, must not keep it on the old one.
    void deviceWithTheNewestSystemDataIsOnTheFormsColours()
    {
        CDesktopFixture fixture;
        emu::DeviceProfile profile;
        // The same version as the service's newest, so there is nothing to warn about: no pink, no
        // description and no tooltip.
        profile.systemVersion = "2.10";
        fixture.Attach(profile);
        QVERIFY(fixture.Start());
        QVERIFY(WaitConnected(fixture));
        QVERIFY(!Pink(fixture));
        QCOMPARE(Get<QLabel>(fixture, "deviceVersion").accessibleDescription(), QString());
        QCOMPARE(Get<QLabel>(fixture, "deviceVersion").toolTip(), QString());

        // Kept so that the application's palette can be put back; it is shared by all the tests in
        // this program.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(235, 235, 235));
        QApplication::setPalette(dark);
        QTest::qWait(1200);  // a poll tick, with nothing changed on the device
        // A copy of the palette, taken while the dark one is in force. The application's palette
        // is restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the later tests dark.
        const QPalette shown = Get<QLabel>(fixture, "deviceVersion").palette();
        QApplication::setPalette(before);
        // The version label must draw its background in the theme's Base colour and its text in
        // the Text colour, like an entry field, and not in the Window pair.
        QCOMPARE(shown.color(QPalette::Window), QColor(30, 30, 30));
        QCOMPARE(shown.color(QPalette::WindowText), QColor(235, 235, 235));
    }

    // What the pink shows is said in the run's language; the picture is named in it too.
    void colourAndPictureAreSaid_data()
    {
        // All five languages are listed, as colour and picture alone say nothing to a user who
        // cannot see them.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notNewest");
        QTest::addColumn<QString>("connected");
        QTest::newRow("Japanese") << 0 << QStringLiteral("最新のシステムデータではありません")
                                  << QStringLiteral("接続");
        QTest::newRow("English") << 1 << QStringLiteral("This is not the newest system data")
                                 << QStringLiteral("Connected");
        QTest::newRow("Korean") << 2 << QStringLiteral("최신 시스템 데이터가 아닙니다")
                                << QStringLiteral("연결됨");
        QTest::newRow("simplified Chinese")
            << 3 << QStringLiteral("不是最新的系统数据") << QStringLiteral("已连接");
        QTest::newRow("traditional Chinese")
            << 4 << QStringLiteral("不是最新的系統資料") << QStringLiteral("已連接");
    }

    void colourAndPictureAreSaid()
    {
        QFETCH(int, language);
        QFETCH(QString, notNewest);
        QFETCH(QString, connected);
        CDesktopFixture fixture;
        // Attached before the start, so the device is already there at the first poll; its version
        // is older than the newest, which gives the pink.
        fixture.Attach();
        QVERIFY(fixture.Start(language));
        QVERIFY(WaitConnected(fixture));
        const auto& version = Get<QLabel>(fixture, "deviceVersion");
        QVERIFY(Pink(fixture));
        QCOMPARE(version.accessibleDescription(), notNewest);
        QCOMPARE(version.toolTip(), notNewest);
        QCOMPARE(PictureName(fixture), connected);
        // The buddy ties the label to the list, which lets assistive tools announce the list by
        // the label's text.
        QCOMPARE(Get<QLabel>(fixture, "areaLabel").buddy(), &Get<QComboBox>(fixture, "areaChoice"));
    }

    // Enter and Return press the focused button, as Space does.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        // Return and Enter on the number pad are different keys in Qt, so each has a row.
        QTest::newRow("Return") << static_cast<int>(Qt::Key_Return);
        QTest::newRow("Enter") << static_cast<int>(Qt::Key_Enter);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.Start());
        QVERIFY(WaitConnected(fixture));
        auto& setting = Get<QAbstractButton>(fixture, "settingButton");
        // The button must have the focus first, as the key is meant to press the focused button
        // and no other.
        setting.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&setting, static_cast<Qt::Key>(key));
        QCOMPARE(fixture.App().Frame()->GetActiveView(), fixture.App().m_pFavoriteView);
    }

    void removalDisconnects()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.Start());
        QVERIFY(WaitConnected(fixture));
        // "a" is the device that Attach adds when it is given no name.
        fixture.Detach("a");
        QVERIFY(WaitFor([&] { return CommandsEnabled(fixture, false); }));
        QCOMPARE(PictureName(fixture), QStringLiteral("Disconnected"));
        QCOMPARE(Label(fixture, "deviceVersion"), QStringLiteral("-----"));
        QCOMPARE(g_bConnected, 0);
    }

    // Each box is read for a while, or closed at once: the next comes a second after it closed.
    void twoDevicesWarnOncePerTick_data()
    {
        // The time for which each warning box stays open before it is closed.
        QTest::addColumn<int>("readMs");
        QTest::newRow("closed at once") << 0;
        QTest::newRow("read a while") << 600;
    }

    void twoDevicesWarnOncePerTick()
    {
        QFETCH(int, readMs);
        CDesktopFixture fixture;
        fixture.Prompts().HoldEachBox(readMs);
        fixture.Attach();
        QVERIFY(fixture.Start());
        // The first device has to be connected before the second comes; the end of the test checks
        // that this connection is kept.
        QVERIFY(WaitConnected(fixture));
        QElapsedTimer clock;
        clock.start();
        QList<qint64> shownAt;
        // Notes the time at which each box appears. It is set before the second device is
        // attached, so the first warning is not missed.
        fixture.Prompts().OnPrompt(
            [&](const ui::test::CPrompt&) { shownAt.append(clock.elapsed()); });
        fixture.Attach({}, "b");
        // Three boxes give two gaps to measure.
        QVERIFY(WaitFor([&] { return shownAt.size() >= 3; }));
        for (const QString& line : fixture.Prompts().Summary()) {
            QCOMPARE(line, QStringLiteral("Error|Please connect one device at a time."));
        }
        for (const ui::test::CPrompt& prompt : fixture.Prompts().Prompts()) {
            QCOMPARE(prompt.window, fixture.App().Frame());
            QVERIFY(prompt.windowShown);
        }
        for (qsizetype i = 1; i < shownAt.size(); ++i) {
            // The gap runs from one box appearing to the next, so it includes the reading time: at
            // least 900 ms for a box closed at once, and 1500 ms for one read for 600 ms. The 900
            // leaves 100 ms of room below the full second for timer jitter.
            QVERIFY2(shownAt[i] - shownAt[i - 1] >= readMs + 900,
                     "the next box before a second had passed since the last one closed");
        }
        // The second device brings only warnings; the first one stays connected and usable.
        QVERIFY(CommandsEnabled(fixture, true));
        QCOMPARE(PictureName(fixture), QStringLiteral("Connected"));
    }

    void failedIdentityReadEndsTheProgram()
    {
        CDesktopFixture fixture;
        // A silent device can be found but does not answer, so the poll fails when it tries to
        // read the identity.
        emu::DeviceFaults silent;
        silent.silent = true;
        fixture.Attach().SetFaults(silent);
        QVERIFY(fixture.Start());
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        const auto& prompts = fixture.Prompts().Prompts();
        // Two boxes, in this order: the message of the device operation that failed, then the main
        // form's own error before it closes the frame.
        QCOMPARE(prompts.size(), std::size_t{2});
        QCOMPARE(prompts[0].kind, EPromptKind::AppMessage);  // the device operation's own text
        QCOMPARE(prompts[0].caption, QStringLiteral("Tarvo"));
        QCOMPARE(fixture.Prompts().Summary().back(),
                 QStringLiteral("Error|Communication failed with device"));
        QVERIFY(CommandsEnabled(fixture, false));
        QTest::qWait(1500);  // the poll has stopped: no further read, no further box
        QCOMPARE(fixture.Prompts().Prompts().size(), std::size_t{2});
    }

    void webPagesByLanguage_data()
    {
        // Japanese alone has a log page of its own; in the other rows both buttons open the same
        // site. English and traditional Chinese share the international site, and Korean has its
        // own.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("log");
        QTest::newRow("Japanese") << 0 << "http://jp.kiro.test/"
                                  << "http://jp.kiro.test/mypage/PlayData/kiro/";
        QTest::newRow("English") << 1 << "http://intl.kiro.test/"
                                 << "http://intl.kiro.test/";
        QTest::newRow("Korean") << 2 << "http://kr.kiro.test/"
                                << "http://kr.kiro.test/";
        QTest::newRow("traditional Chinese") << 4 << "http://intl.kiro.test/"
                                             << "http://intl.kiro.test/";
    }

    void webPagesByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, site);
        QFETCH(QString, log);
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(language));
        // No device is attached, so this also shows that the two page buttons do not wait for one.
        Get<QAbstractButton>(fixture, "webSiteButton").click();
        Get<QAbstractButton>(fixture, "logPageButton").click();
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{QStringLiteral("page|") + site, QStringLiteral("page|") + log}));
    }

    // Without a browser the golfer is given the address, to open it elsewhere.
    void pageWithoutABrowserShowsItsAddress()
    {
        CDesktopFixture fixture;
        QVERIFY(fixture.Start());
        // The browser is taken away only after the start, as the page is opened by the click
        // below.
        fixture.Prompts().WithoutBrowser();
        Get<QAbstractButton>(fixture, "webSiteButton").click();
        // The attempt to open the page is recorded first and the error follows it, with the same
        // address in full.
        QCOMPARE(fixture.Prompts().Summary(),
                 (QStringList{QStringLiteral("page|http://intl.kiro.test/"),
                              QStringLiteral("Error|No browser could open the page. Open this "
                                             "address:\n\nhttp://intl.kiro.test/")}));
        QCOMPARE(fixture.Prompts().Prompts().back().window, fixture.App().Frame());
    }

    // An outdated tool without a browser: the address of the new version comes before the end.
    void outdatedToolWithoutABrowserGivesTheDownloadAddress()
    {
        CDesktopFixture fixture;
        fixture.Service().SetNewestToolVersion("1.4.0.0");
        // Set before Start this time, because an outdated tool opens its download page during
        // start-up.
        fixture.Prompts().WithoutBrowser();
        QVERIFY(fixture.Start());
        QCOMPARE(
            fixture.Prompts().Summary(),
            (QStringList{QStringLiteral("Info|New version of the tool is available to "
                                        "install. "),
                         QStringLiteral("page|http://jp.kiro.test/dxp/kiro/update.php"),
                         QStringLiteral("Error|No browser could open the page. Open this "
                                        "address:\n\nhttp://jp.kiro.test/dxp/kiro/update.php")}));
        // The address is shown while the frame is still open; the close is queued and happens once
        // the event loop runs.
        QVERIFY(!fixture.FrameClosed());
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
    }

    void exitClosesAtOnce()
    {
        CDesktopFixture fixture;
        QVERIFY(fixture.Start());
        Get<QAbstractButton>(fixture, "exitButton").click();
        QVERIFY(!fixture.FrameClosed());  // queued: it takes effect in the event loop
        QVERIFY(WaitFor([&] { return fixture.FrameClosed(); }));
        QCOMPARE(fixture.Prompts().Summary(), QStringList{});
    }

    void commandsStoreTheirChoiceAndSwitch_data()
    {
        // The update type that must be stored afterwards: 0 for course data and 1 for system data.
        // The 7 for favourites is the value the test puts there beforehand, so that row checks
        // that the command leaves the type alone.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("updateType");
        QTest::addColumn<int>("form");
        QTest::newRow("course data") << "startCourseButton" << 0 << VIEW_UPDATE;
        QTest::newRow("system data") << "startSystemButton" << 1 << VIEW_UPDATE;
        QTest::newRow("favourites") << "settingButton" << 7 << VIEW_FAVORITES;
    }

    void commandsStoreTheirChoiceAndSwitch()
    {
        QFETCH(QString, button);
        QFETCH(int, updateType);
        QFETCH(int, form);
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.Start());
        QVERIFY(WaitConnected(fixture));
        // A value that neither update command writes, so a command that stores nothing is not
        // mistaken for one that stores 0 or 1.
        fixture.App().Doc().m_nUpdateType = 7;
        // Moved away from the first area, so that the index 1 checked below can only come from
        // this choice.
        Get<QComboBox>(fixture, "areaChoice").setCurrentIndex(1);
        // Keyboard only: focus and Space, as a user without a mouse would.
        auto& command = Get<QAbstractButton>(fixture, button.toLatin1().constData());
        command.setFocus();
        QTest::keyClick(&command, Qt::Key_Space);
        QCOMPARE(fixture.App().Doc().m_nUpdateType, updateType);
        // The stored area is checked for course data alone.
        if (updateType == 0) {
            QCOMPARE(fixture.App().Doc().m_nAreaIndex, 1);
        }
        // Both sides are cast to the common base, as the conditional needs a single type and the
        // two forms have different classes.
        CFormView* const expected = form == VIEW_UPDATE
                                        ? static_cast<CFormView*>(fixture.App().m_pUpdateView)
                                        : static_cast<CFormView*>(fixture.App().m_pFavoriteView);
        QCOMPARE(fixture.App().Frame()->GetActiveView(), expected);
        QVERIFY(fixture.App().m_pMainView->isHidden());
        if (form == VIEW_UPDATE) {
            // The update it started is not under test here: a cancel ends it before the
            // fixture goes, instead of a whole download and write.
            fixture.Find<QAbstractButton>(fixture.App().m_pUpdateView, "cancelButton")->click();
            // The cancel only asks the worker to stop, so the test waits until none is running
            // before the fixture is taken down.
            QVERIFY(WaitFor([&] { return !fixture.App().Workers().AnyRunning(); }));
        }
    }

    void tabOrderFollowsTheReadingOrder()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.Start());
        // Without a device the area choice, where the walk starts, is hidden.
        QVERIFY(WaitConnected(fixture));
        QStringList order;
        QWidget* widget = &Get<QComboBox>(fixture, "areaChoice");
        // Eight stops, one for each control that the Tab key should reach on this form.
        for (int i = 0; i < 8; ++i) {
            order.append(widget->objectName());
            // Moves on at least one widget, then skips those that do not take focus by Tab or are
            // not shown. The focus chain runs through the whole window, so widgets of the other
            // forms are passed over as invisible.
            do {
                widget = widget->nextInFocusChain();
            } while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible());
        }
        QCOMPARE(order, (QStringList{"areaChoice", "startCourseButton", "startSystemButton",
                                     "settingButton", "logPageButton", "startLogButton",
                                     "webSiteButton", "exitButton"}));
    }

    void everyControlHasANameAndShowsPlainText()
    {
        CDesktopFixture fixture;
        fixture.Attach();
        QVERIFY(fixture.Start());
        QVERIFY(WaitConnected(fixture));
        const QList<QWidget*> forms = {fixture.App().m_pMainView, fixture.App().m_pUpdateView,
                                       fixture.App().m_pLogView};
        for (QWidget* form : forms) {
            for (QWidget* widget : form->findChildren<QWidget*>()) {
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    // Left to itself a QLabel guesses the format, and text from a device or the
                    // service that looked like markup would be rendered as such.
                    QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
                }
                // The controls that need a name for assistive tools: buttons, lists, progress bars
                // and labels that show a picture. A label with text is its own name.
                const bool named = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                                   qobject_cast<QComboBox*>(widget) != nullptr ||
                                   widget->inherits("QProgressBar") ||
                                   (qobject_cast<QLabel*>(widget) != nullptr &&
                                    !qobject_cast<QLabel*>(widget)->pixmap().isNull());
                // Asks whether the control itself is hidden, not whether it is visible: the
                // controls on the update and log forms are invisible as long as their form is, and
                // would otherwise all be skipped.
                if (named && !widget->isHidden()) {
                    QAccessibleInterface* const accessible =
                        QAccessible::queryAccessibleInterface(widget);
                    QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                             qPrintable(widget->objectName()));
                }
            }
        }
    }
};

QTEST_MAIN(CTarvoViewTest)
#include "tarvo_view_test.moc"
