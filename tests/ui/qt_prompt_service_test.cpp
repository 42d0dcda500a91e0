// The real boxes and the real save dialog, answered through the event loop as a user would.
#include "shell/ui/qt_prompt_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/support/desktop_fixture.h"

using namespace kiro::ui;

using kiro::ui::test::WhenModal;

class CQtPromptServiceTest : public QObject {
    Q_OBJECT

private slots:
    void boxes_data()
    {
        QTest::addColumn<bool>("application");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("shown");
        QTest::newRow("Error") << false << int(EBoxIcon::Error) << "Error"
                               << int(QMessageBox::Critical);
        QTest::newRow("Info") << false << int(EBoxIcon::Information) << "Info"
                              << int(QMessageBox::Information);
        QTest::newRow("application title")
            << true << int(EBoxIcon::None) << "Tarvo" << int(QMessageBox::NoIcon);
    }

    void boxes()
    {
        QFETCH(bool, application);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(int, shown);
        QString title;
        QString text;
        int boxIcon = -1;
        Qt::TextFormat format = Qt::AutoText;
        WhenModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (box == nullptr) {
                return false;
            }
            title = box->windowTitle();
            text = box->text();
            boxIcon = box->icon();
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        CQtPromptService prompts;
        QWidget owner;
        const QString name = QStringLiteral("<b>Course</b> & <i>co</i>");  // from the service
        if (application) {
            prompts.ShowAppMessage(nullptr, name);
        } else {
            prompts.ShowMessage(&owner, name, caption, static_cast<EBoxIcon>(icon));
        }
        QCOMPARE(title, caption);
        QCOMPARE(text, name);
        QCOMPARE(boxIcon, shown);
        QCOMPARE(format, Qt::PlainText);
    }

    void saveDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("name without extension") << "round"
                                                << "round.kvt";
        QTest::newRow("own extension kept") << "round.bin"
                                            << "round.bin";
    }

    void saveDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        QString filter;
        QString proposed;
        WhenModal([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog == nullptr) {
                return false;
            }
            filter = dialog->nameFilters().join(QStringLiteral(";;"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = name->text();
            dialog->setDirectory(folder.path());
            name->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        CQtPromptService prompts;
        const std::optional<QString> chosen = prompts.AskSaveFileName(
            nullptr, {QStringLiteral("MarvaLog file (*.kvt);;all files (*)"), QStringLiteral("kvt"),
                      QStringLiteral("kiro20190305"), true});
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, folder.filePath(saved));
        QCOMPARE(proposed, QStringLiteral("kiro20190305"));
        QCOMPARE(filter, QStringLiteral("MarvaLog file (*.kvt);;all files (*)"));
    }

    void saveDialogAsksBeforeReplacing()
    {
        QTemporaryDir folder;
        QFile existing(folder.filePath(QStringLiteral("old.kvt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        bool asked = false;
        WhenModal([&](QWidget& modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
                dialog->setDirectory(folder.path());
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                    ->setText(QStringLiteral("old.kvt"));
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                return false;  // the question comes next
            }
            if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                asked = true;
                box->button(QMessageBox::No)->click();
                QWidget* const dialog = QApplication::activeModalWidget();
                if (auto* still = qobject_cast<QFileDialog*>(dialog)) {
                    still->reject();
                }
                return true;
            }
            return false;
        });
        CQtPromptService prompts;
        const std::optional<QString> chosen = prompts.AskSaveFileName(
            nullptr, {QStringLiteral("MarvaLog file (*.kvt)"), QStringLiteral("kvt"),
                      QStringLiteral("kiro20190305"), true});
        QVERIFY(asked);
        QVERIFY(!chosen.has_value());
    }
};

QTEST_MAIN(CQtPromptServiceTest)
#include "qt_prompt_service_test.moc"
