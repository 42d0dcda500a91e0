/*
 * Drives the favourites form and its selection dialog through widget clicks, and reads back what
 * they show. Opening goes in steps: a device is attached and the program connected, the main
 * view's command opens the form, and a wait on the status label tells that the slots are loaded.
 * The readers turn list widgets and the service's request log into plain values that a test can
 * compare. The dialog is looked up afresh on each call, so no pointer to it is kept here.
 */
#include "ui/favorites/favorites_fixture.h"

#include <QApplication>
#include <QTest>
#include <regex>

#include "service/tarvo_doc.h"
#include "shell/text_ids.h"

namespace kiro::ui::test {

QWidget* NextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    // Coming back to the start ends the loop, so a widget with no other visible Tab stop in its
    // chain gets itself as the answer.
    while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) {
        next = next->nextInFocusChain();
    }
    return next;
}

bool CFavoritesFixture::StartWithDevice(const emu::DeviceProfile& profile, int language)
{
    Attach(profile);
    return StartConnected(language);
}

bool CFavoritesFixture::OpenFavorites()
{
    auto* command = Find<QPushButton>(App().m_pMainView, "settingButton");
    // A disabled button ignores the click, so this is reported as a failure to open.
    if (!command->isEnabled()) {
        return false;
    }
    QTest::mouseClick(command, Qt::LeftButton);
    return Form().isVisible();
}

bool CFavoritesFixture::WaitLoaded()
{
    const QString ready = App().Text(TEXT_CHOOSE_SLOT);
    return WaitFor([this, ready] { return Status() == ready; });
}

std::vector<CSlotRow> CFavoritesFixture::Rows()
{
    std::vector<CSlotRow> rows;
    QTreeWidget& list = SlotList();
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        QString mark;
        if (!item->icon(2).isNull()) {
            // The mark and the empty image are both non-null icons; only the mark carries
            // accessible text, which is what tells them apart.
            mark = item->data(2, Qt::AccessibleTextRole).toString().isEmpty()
                       ? QStringLiteral("-")
                       : QStringLiteral("mark");
        }
        rows.push_back({item->text(1), mark, item->text(3), item->text(4)});
    }
    return rows;
}

void CFavoritesFixture::DoubleClickRow(QTreeWidget& list, int row)
{
    // The middle of what is shown of the row: a long name can take it past the list's edge.
    const QPoint at =
        list.visualItemRect(list.topLevelItem(row)).intersected(list.viewport()->rect()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

CSelectGCDlg* CFavoritesFixture::Dialog()
{
    for (CSelectGCDlg* dialog : Form().findChildren<CSelectGCDlg*>()) {
        // A dialog that is hidden but still a child of the form does not count as open.
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

bool CFavoritesFixture::WaitForDialog()
{
    return WaitFor([this] { return Dialog() != nullptr; });
}

bool CFavoritesFixture::WaitForLevel(int level)
{
    return WaitFor([this, level] {
        CSelectGCDlg* dialog = Dialog();
        // The level number can change while its request still runs, so the end of the request and
        // a filled list are awaited too. A level whose list stays empty never satisfies this.
        return dialog != nullptr && dialog->Level() == level && !dialog->RequestRunning() &&
               ItemList().topLevelItemCount() > 0;
    });
}

QStringList CFavoritesFixture::ItemNames()
{
    QStringList names;
    QTreeWidget& list = ItemList();
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        names.append(list.topLevelItem(i)->text(1));
    }
    return names;
}

QList<int> CFavoritesFixture::ListRequestMds()
{
    static const std::regex listMd("[?&]md=([0-9]+)");
    QList<int> mds;
    for (const std::string& target : Service().RequestLog()) {
        std::smatch match;
        if (std::regex_search(target, match, listMd)) {
            const int md = std::stoi(match[1]);
            // Other requests can carry an md as well; only 6 to 12, the lists of levels 1 to 7,
            // are kept, in log order.
            if (md >= 6 && md <= 12) {
                mds.append(md);
            }
        }
    }
    return mds;
}

}  // namespace kiro::ui::test
