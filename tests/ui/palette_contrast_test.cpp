// Every form and dialog under the style's palette, a dark one and a high-contrast one: each
// text stands out from what is behind it, and so does the update mark of a selected row.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

#include "shell/text_table.h"
#include "shell/ui/qt_prompt_service.h"
#include "ui/support/contrast.h"
#include "ui/support/form_tour.h"
#include "ui/support/shown_widgets.h"
#include "ui/support/test_palettes.h"

using namespace kiro;
using namespace kiro::ui;
using namespace kiro::ui::test;

namespace {

// The guidelines' least contrast for text, and for a mark that carries meaning.
constexpr double TEXT_CONTRAST = 4.5;
constexpr double MARK_CONTRAST = 3.0;

QStringList UnreadableTexts(QWidget& window, const QString& stop)
{
    QStringList faults;
    const QImage drawn = window.grab().toImage();
    for (const CShownText& shown : ShownTexts(window)) {
        const double contrast = InkContrast(WindowArea(drawn, shown.area));
        if (contrast < TEXT_CONTRAST) {
            faults.append(QStringLiteral("%1: %2 \"%3\" at %4:1")
                              .arg(stop, shown.widget->objectName(), shown.text.left(30))
                              .arg(contrast, 0, 'f', 2));
        }
    }
    return faults;
}

void AddPaletteRows()
{
    QTest::addColumn<int>("palette");
    const std::vector<CNamedPalette> palettes = TestPalettes();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        QTest::newRow(qPrintable(palettes[i].name)) << int(i);
    }
}

void UsePalette(int index)
{
    QApplication::setPalette(TestPalettes()[std::size_t(index)].palette);
}

}  // namespace

class CPaletteContrastTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void everyTextStandsOut_data() { AddPaletteRows(); }

    void everyTextStandsOut()
    {
        QFETCH(int, palette);
        UsePalette(palette);
        CFavoritesFixture fixture;
        QStringList faults;
        int stops = 0;
        QVERIFY(TourForms(fixture, LANGUAGE_ENGLISH, [&](QWidget& window, const QString& stop) {
            ++stops;
            faults += UnreadableTexts(window, stop);
        }));
        QVERIFY(stops >= 8);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A real box, as the queue shows it over the frame, with its cause unfolded.
    void boxTextStandsOut_data() { AddPaletteRows(); }

    void boxTextStandsOut()
    {
        QFETCH(int, palette);
        UsePalette(palette);
        CDesktopFixture fixture;
        QVERIFY(fixture.Start(LANGUAGE_ENGLISH));
        QStringList faults;
        bool seen = false;
        WhenModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            if (box == nullptr || seen) {
                return seen;
            }
            seen = true;
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole) {
                    button->click();
                }
            }
            QTest::qWait(50);
            faults = UnreadableTexts(*box, QStringLiteral("box"));
            box->accept();
            return true;
        });
        CQtPromptService prompts;
        prompts.ShowDetailedMessage(fixture.App().Frame(),
                                    QStringLiteral("Server connection error"),
                                    QStringLiteral("Error"), EBoxIcon::Error,
                                    QStringLiteral("update host 127.0.0.1:9: refused"));
        QVERIFY(seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void selectedUpdateMarkStandsOut_data() { AddPaletteRows(); }

    void selectedUpdateMarkStandsOut()
    {
        QFETCH(int, palette);
        UsePalette(palette);
        CFavoritesFixture fixture;
        QVERIFY(fixture.StartWithDevice());
        QVERIFY(fixture.OpenFavoritesLoaded());
        QTreeWidget& list = fixture.SlotList();
        int marked = -1;
        for (int row = 0; row < list.topLevelItemCount() && marked < 0; ++row) {
            if (!list.topLevelItem(row)->data(2, Qt::AccessibleTextRole).toString().isEmpty()) {
                marked = row;
            }
        }
        QVERIFY(marked >= 0);
        list.setFocus();
        list.setCurrentItem(list.topLevelItem(marked));
        QVERIFY(list.topLevelItem(marked)->isSelected());
        QTest::qWait(50);
        const QImage drawn = list.viewport()->grab().toImage();
        const QRect cell = list.visualRect(list.model()->index(marked, 2));
        const QImage area = WindowArea(drawn, cell);
        // The cell stands on the selection, not on the list's base.
        QVERIFY(BackgroundOf(area) != list.palette().color(QPalette::Base));
        QVERIFY2(InkContrast(area) >= MARK_CONTRAST,
                 qPrintable(QString::number(InkContrast(area))));
    }
};

QTEST_MAIN(CPaletteContrastTest)
#include "palette_contrast_test.moc"
