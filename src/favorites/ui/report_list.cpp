/*
 * Adds keyboard handling, column fitting and row lookup to a plain QTreeWidget through free
 * functions, without subclassing it. The two key behaviours are event filters that the list owns
 * as children, so they end with it and can hold on to it. ShowFirstRowCurrent and the arrow filter
 * belong together: one leaves a row current but unselected, the other turns the first arrow press
 * into its selection.
 */
#include "favorites/ui/report_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>

namespace kiro::ui {

namespace {

class CEnterKeyFilter final : public QObject {
public:
    CEnterKeyFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

class CFirstArrowFilter final : public QObject {
public:
    explicit CFirstArrowFilter(QTreeWidget* list) : QObject(list), m_list(*list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QTreeWidgetItem* const current = m_list.currentItem();
            if ((key == Qt::Key_Down || key == Qt::Key_Up) && current != nullptr &&
                m_list.selectedItems().isEmpty()) {
                // Setting the same row current again selects it; swallowing the key then keeps the
                // view from moving on to the next row.
                m_list.setCurrentItem(current);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget& m_list;
};

}  // namespace

void SelectCurrentOnFirstArrow(QTreeWidget& list)
{
    list.setAllColumnsShowFocus(true);
    list.installEventFilter(new CFirstArrowFilter(&list));
}

void ShowFirstRowCurrent(QTreeWidget& list)
{
    if (QTreeWidgetItem* const first = list.topLevelItem(0)) {
        // A plain setCurrentItem would select the row as well, and the first Down would then go to
        // the second row.
        list.setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    }
}

void FitColumn(QTreeWidget& list, int column, int minimum)
{
    // With a minimum of 40, a header of 52 and cells of 47, the column becomes 52 wide.
    const int header = list.header()->sectionSizeHint(column);
    // QTreeView hides the measure that every item view offers.
    const int cells = static_cast<const QAbstractItemView&>(list).sizeHintForColumn(column);
    list.setColumnWidth(column, std::max({minimum, header, cells}));
}

void OnEnterKey(QTreeWidget& list, std::function<void()> action)
{
    list.installEventFilter(new CEnterKeyFilter(&list, std::move(action)));
}

int SelectedRow(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.first());
}

}  // namespace kiro::ui
