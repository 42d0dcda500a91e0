// Names from a hostile service, walked through every form and dialog: every widget shows them
// as written, with the bidirectional controls made visible, and nothing they name is loaded.
#include "shell/ui/outside_text.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "common/unique_fd.h"
#include "favorites/slot_list_rules.h"
#include "service/tarvo_doc.h"
#include "shell/text_table.h"
#include "shell/ui/qt_text.h"
#include "ui/support/form_tour.h"

using namespace kiro;
using namespace kiro::ui;
using namespace kiro::ui::test;

namespace {

constexpr char PROBE[] = "p.png";

// The controls a name may carry to reverse itself or what stands beside it.
bool HasBidiControl(const QString& text)
{
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
            c == 0x200F || c == 0x061C) {
            return true;
        }
    }
    return false;
}

// Everything the windows of one stop show or say, checked as it is met.
class CShownTexts {
public:
    CShownTexts(const CTarvoDoc& doc, QString prefix) : m_doc(doc), m_prefix(std::move(prefix)) {}

    void Check(QWidget& window, const QString& stop)
    {
        m_stop = stop;
        Plain(window.windowTitle(), QStringLiteral("window title"));
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            Plain(widget->toolTip(), widget->objectName() + QStringLiteral(" tooltip"));
            Plain(widget->accessibleName(), widget->objectName() + QStringLiteral(" name"));
            Plain(widget->accessibleDescription(),
                  widget->objectName() + QStringLiteral(" description"));
        }
        for (QLabel* label : window.findChildren<QLabel*>()) {
            Plain(label->text(), label->objectName());
            if (label->textFormat() != Qt::PlainText) {
                Fault(label->objectName() + QStringLiteral(" reads its text as markup"));
            }
        }
        if (stop == QStringLiteral("main-connected")) {
            CheckMainForm(window);
        } else if (stop == QStringLiteral("favorites")) {
            CheckSlots(*window.findChild<QTreeWidget*>(QStringLiteral("slotList")));
        } else if (stop.startsWith(QStringLiteral("selection"))) {
            CheckItems(*window.findChild<QTreeWidget*>(QStringLiteral("itemList")));
        }
    }

    int HostileShown() const { return m_hostileShown; }
    const QStringList& Faults() const { return m_faults; }

private:
    void CheckMainForm(QWidget& window)
    {
        auto* areas = window.findChild<QComboBox*>(QStringLiteral("areaChoice"));
        for (int i = 0; i < areas->count() && i < int(m_doc.m_arrAreaList.size()); ++i) {
            Shows(areas->itemText(i), m_doc.m_arrAreaList[std::size_t(i)].m_strName,
                  QStringLiteral("area %1").arg(i));
        }
    }

    void CheckSlots(QTreeWidget& list)
    {
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const CFavoriteSlot& slot =
                m_doc.m_arrFavoriteSlots[std::size_t(row + FIRST_FAVORITE_SLOT)];
            if (!slot.m_strName.empty()) {
                Shows(list.topLevelItem(row)->text(3), slot.m_strName,
                      QStringLiteral("slot %1").arg(row + FIRST_FAVORITE_SLOT));
            }
            Said(list, row, 3);
        }
    }

    void CheckItems(QTreeWidget& list)
    {
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list.topLevelItem(row);
            const QString where = QStringLiteral("entry %1").arg(row);
            Shows(item->text(1), m_doc.m_arrItemList[std::size_t(row)].m_strName, where);
            if (item->toolTip(1) != OutsideToolTip(item->text(1))) {
                Fault(where + QStringLiteral(" tooltip ") + item->toolTip(1));
            }
            Said(list, row, 1);
        }
        HoverFirstName(list);
    }

    // The tooltip as the golfer's pointer brings it up.
    void HoverFirstName(QTreeWidget& list)
    {
        QTreeWidgetItem* item = list.topLevelItem(0);
        const QRect cell = list.visualRect(list.indexFromItem(item, 1));
        QHelpEvent hover(QEvent::ToolTip, cell.center(),
                         list.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list.viewport(), &hover);
        if (!QToolTip::isVisible() || QToolTip::text() != item->toolTip(1)) {
            Fault(QStringLiteral("hover shows ") + QToolTip::text());
        }
        QToolTip::hideText();
    }

    // What a screen reader reads for the cell.
    void Said(QTreeWidget& list, int row, int column)
    {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&list);
        QAccessibleInterface* cell = table != nullptr && table->tableInterface() != nullptr
                                         ? table->tableInterface()->cellAt(row, column)
                                         : nullptr;
        if (cell != nullptr) {
            Plain(cell->text(QAccessible::Name), QStringLiteral("cell said"));
        }
    }

    void Shows(const QString& shown, const WideText& arrived, const QString& where)
    {
        if (shown != OutsideText(arrived)) {
            Fault(where + QStringLiteral(" shows ") + shown);
        }
        // The service's own part of the name was cut to its field, from the end.
        const QString hostile = OutsideText(m_prefix).left(40);
        m_hostileShown += shown.startsWith(hostile) ? 1 : 0;
    }

    void Plain(const QString& text, const QString& where)
    {
        if (HasBidiControl(text)) {
            Fault(where + QStringLiteral(" carries a bidirectional control"));
        }
    }

    void Fault(const QString& what) { m_faults.append(m_stop + QStringLiteral(": ") + what); }

    const CTarvoDoc& m_doc;
    QString m_prefix;
    QString m_stop;
    QStringList m_faults;
    int m_hostileShown = 0;
};

}  // namespace

class COutsideTextTest : public QObject {
    Q_OBJECT

private slots:
    void hostileNamesStayPlain_data()
    {
        QTest::addColumn<QString>("prefix");
        // Whether the areas carry it too: their list must fit in 1024 bytes.
        QTest::addColumn<bool>("areas");
        // %1 is the probe file: an image that a name read as markup would load.
        QTest::newRow("markup") << QStringLiteral("<b>bold</b><i>x</i> &amp; <u>y</u> ") << true;
        QTest::newRow("image") << QStringLiteral("<img src=\"%1\"> ") << true;
        QTest::newRow("file image") << QStringLiteral("<img src=\"file://%1\"> ") << true;
        QTest::newRow("image, long")
            << QStringLiteral("<img src=\"%1\"><img src=\"file://%1\"> ") << false;
        QTest::newRow("bidi") << QStringLiteral("\u202Eevil\u202C txt.exe ") << true;
        QTest::newRow("every bidi control")
            << QStringLiteral("\u202A\u202B\u202D\u2066\u2067\u2068\u2069\u200E\u200F\u061C ")
            << false;
        QTest::newRow("1000 characters") << QString(1000, QChar(u'長')) << false;
    }

    void hostileNamesStayPlain()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, areas);
        // A short path, so that a name holding it still fits its field.
        QTemporaryDir probeDir(QDir::tempPath() + QStringLiteral("/kXXXXXX"));
        const QString probe = probeDir.filePath(QString::fromLatin1(PROBE));
        {
            QFile file(probe);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64, 'x'));
        }
        prefix = prefix.contains(QStringLiteral("%1")) ? prefix.arg(probe) : prefix;
        const CUniqueFd watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        QVERIFY(watch.Get() >= 0);
        QVERIFY(inotify_add_watch(watch.Get(), QFile::encodeName(probe).constData(),
                                  IN_OPEN | IN_ACCESS) >= 0);

        emu::ServiceOptions options = SmallPackages();
        options.namePrefix = prefix.toStdString();
        options.namePrefixOnAreas = areas;
        CFavoritesFixture fixture(options);
        std::unique_ptr<CShownTexts> texts;
        const bool toured =
            TourForms(fixture, LANGUAGE_ENGLISH, [&](QWidget& window, const QString& stop) {
                if (!texts) {
                    texts = std::make_unique<CShownTexts>(fixture.App().Doc(), prefix);
                }
                texts->Check(window, stop);
            });
        QVERIFY2(toured, qPrintable(fixture.Prompts().Summary().join(QLatin1Char('\n'))));
        QVERIFY2(texts->Faults().isEmpty(), qPrintable(texts->Faults().join(QLatin1Char('\n'))));
        // The boxes on the way, and the causes under them.
        for (const CPrompt& box : fixture.Prompts().Prompts()) {
            QVERIFY2(!HasBidiControl(box.text) && !HasBidiControl(box.details),
                     qPrintable(box.caption + QLatin1Char('|') + box.text));
        }
        // Areas, slots and every level's entries carried the service's part.
        QVERIFY(texts->HostileShown() > 10);
        char events[4096];
        QCOMPARE(read(watch.Get(), events, sizeof events), ssize_t(-1));
    }
};

QTEST_MAIN(COutsideTextTest)
#include "outside_text_test.moc"
