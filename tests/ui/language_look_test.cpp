// Once the golfer has chosen a language, Qt's own texts are in it and every window draws Han
// text with that language's face; the next run in the process starts from the system's look.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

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
    QStringLiteral("Save As"),    QStringLiteral("Look in:"),
    QStringLiteral("File name:"), QStringLiteral("&Save"),
    QStringLiteral("Save"),       QStringLiteral("Cancel"),
    QStringLiteral("&Cancel"),    QStringLiteral("Files of type:"),
    QStringLiteral("&OK"),        QStringLiteral("Back"),
    QStringLiteral("Forward"),    QStringLiteral("Detail View"),
    QStringLiteral("List View"),  QStringLiteral("Create New Folder"),
};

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

}  // namespace

class CLanguageLookTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsInJapanese()
    {
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(LANGUAGE_JAPANESE));
        CQtPromptService prompts;

        QStringList english;
        bool seen = false;
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr) {
                return false;
            }
            seen = true;
            english = EnglishIn(*dialog);
            dialog->reject();
            return true;
        });
        prompts.AskSaveFileName(fixture.App().Frame(),
                                {QStringLiteral("(*.kvt)"), QStringLiteral("kvt"),
                                 QStringLiteral("kiro20190305"), true});
        QVERIFY(seen);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));

        seen = false;
        WhenModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (box == nullptr) {
                return false;
            }
            seen = true;
            english = EnglishIn(*box);
            box->accept();
            return true;
        });
        prompts.ShowMessage(fixture.App().Frame(), QStringLiteral("テスト"), QStringLiteral("Kiro"),
                            EBoxIcon::Information);
        QVERIFY(seen);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(", "))));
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
