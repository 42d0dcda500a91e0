// Once the golfer has chosen a language, Qt's own texts are in it and every window draws Han
// text with that language's face; the next run in the process starts from the system's look.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <optional>

#include "main_screen/ui/tarvo_view.h"
#include "shell/text_table.h"
#include "shell/ui/qt_prompt_service.h"
#include "ui/support/desktop_fixture.h"

using namespace kiro;
using namespace kiro::ui;
using namespace kiro::ui::test;

namespace {

// Qt's English for the save dialog, the replace question and the boxes' buttons.
const QStringList ENGLISH = {
    QStringLiteral("Save As"),
    QStringLiteral("Look in:"),
    QStringLiteral("File name:"),
    QStringLiteral("&Save"),
    QStringLiteral("Save"),
    QStringLiteral("Cancel"),
    QStringLiteral("&Cancel"),
    QStringLiteral("Files of type:"),
    QStringLiteral("&OK"),
    QStringLiteral("Back"),
    QStringLiteral("Forward"),
    QStringLiteral("Detail View"),
    QStringLiteral("List View"),
    QStringLiteral("Create New Folder"),
    QStringLiteral("Show Details..."),
    QStringLiteral("Hide Details..."),
};

enum class EQtWindow { SaveDialog, Box, DetailedBox };

// The English texts a window's buttons, labels and title show.
QStringList EnglishIn(QWidget& window)
{
    QStringList shown{window.windowTitle()};
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            shown << button->text() << button->toolTip();
        }
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            shown << label->text();
        }
    }
    QStringList english;
    for (const QString& text : shown) {
        if (ENGLISH.contains(text)) {
            english << text;
        }
    }
    return english;
}

// Opens a modal window through open and returns the English it shows, a box's details
// unfolded as well; the window is then closed. Nothing when no window came up.
std::optional<QStringList> EnglishShownBy(const std::function<void()>& open)
{
    std::optional<QStringList> english;
    WhenModal([&](QWidget& modal) {
        if (english.has_value()) {
            return true;
        }
        english = EnglishIn(modal);
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole) {
                    button->click();  // the details, whose button then offers to hide them
                    *english += EnglishIn(modal);
                }
            }
        }
        qobject_cast<QDialog*>(&modal)->reject();
        return true;
    });
    open();
    return english;
}

}  // namespace

class CLanguageLookTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsInJapanese_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("save dialog") << int(EQtWindow::SaveDialog);
        QTest::newRow("box") << int(EQtWindow::Box);
        QTest::newRow("box with details") << int(EQtWindow::DetailedBox);
    }

    void qtTextsInJapanese()
    {
        QFETCH(int, window);
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(LANGUAGE_JAPANESE));
        CQtPromptService prompts;
        QWidget* const frame = fixture.App().Frame();
        const std::optional<QStringList> english = EnglishShownBy([&] {
            switch (static_cast<EQtWindow>(window)) {
                case EQtWindow::SaveDialog:
                    prompts.AskSaveFileName(frame,
                                            {QStringLiteral("(*.kvt)"), QStringLiteral("kvt"),
                                             QStringLiteral("kiro20190305"), true});
                    break;
                case EQtWindow::Box:
                    prompts.ShowMessage(frame, QStringLiteral("テスト"), QStringLiteral("Kiro"),
                                        EBoxIcon::Information);
                    break;
                case EQtWindow::DetailedBox:
                    prompts.ShowDetailedMessage(frame, QStringLiteral("テスト"),
                                                QStringLiteral("Error"), EBoxIcon::Error,
                                                QStringLiteral("127.0.0.1:9"));
                    break;
            }
        });
        QVERIFY(english.has_value());
        QVERIFY2(english->isEmpty(), qPrintable(english->join(QStringLiteral(", "))));
    }

    void faceOfTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("face");
        QTest::newRow("ja") << LANGUAGE_JAPANESE << "Noto Sans CJK JP";
        QTest::newRow("ko") << LANGUAGE_KOREAN << "Noto Sans CJK KR";
        QTest::newRow("zh-hans") << LANGUAGE_CHINESE_SIMPLIFIED << "Noto Sans CJK SC";
        QTest::newRow("zh-hant") << LANGUAGE_CHINESE_TRADITIONAL << "Noto Sans CJK TC";
    }

    void faceOfTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, face);
        const QFont system = QApplication::font();
        {
            CDesktopFixture fixture;
            QVERIFY(fixture.Start(language));
            // A form's label and a box made after the choice draw with the face itself.
            auto* note = fixture.Find<QLabel>(fixture.App().m_pMainView, "courseNote");
            QCOMPARE(note->fontInfo().family(), face);
            QMessageBox box;
            QCOMPARE(box.fontInfo().family(), face);
        }
        QCOMPARE(QApplication::font(), system);
    }

    // Before the choice each language's line of the language dialog is drawn in its own face,
    // whatever the desktop's language.
    void languageDialogLinesInTheirFaces()
    {
        const QStringList faces = {
            QStringLiteral("Noto Sans CJK JP"), QString(), QStringLiteral("Noto Sans CJK KR"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC")};
        QStringList drawn;
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(LANGUAGE_ENGLISH, [&](QDialog& dialog) {
            for (int line = 0; line < int(faces.size()); ++line) {
                auto* label = dialog.findChild<QLabel*>(QStringLiteral("prompt%1").arg(line));
                drawn << (label != nullptr ? label->fontInfo().family() : QStringLiteral("none"));
            }
        }));
        QCOMPARE(drawn.size(), faces.size());
        for (int line = 0; line < int(faces.size()); ++line) {
            if (!faces[line].isEmpty()) {
                QCOMPARE(drawn[line], faces[line]);
            }
        }
    }

    void englishKeepsTheSystemLook()
    {
        const QFont system = QApplication::font();
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(LANGUAGE_ENGLISH));
        QCOMPARE(QApplication::font(), system);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(CLanguageLookTest)
#include "language_look_test.moc"
