#pragma once

#include <functional>

class QTreeWidget;

namespace kiro::ui {

// What the slot list and the selection dialog's list do alike.

// A column as wide as the larger of `minimum`, its header and its widest cell.
void FitColumn(QTreeWidget& list, int column, int minimum);

// Enter or Return on the list runs `action`, as a double-click on the row would; the key goes
// no further, so no default button sees it.
void OnEnterKey(QTreeWidget& list, std::function<void()> action);

// Up or Down on a list with a current row and nothing selected selects that row instead of
// moving past it; the current row is framed across all its columns.
void SelectCurrentOnFirstArrow(QTreeWidget& list);
// After the list fills: its first row is current, framed but not selected.
void ShowFirstRowCurrent(QTreeWidget& list);

// The first selected row, or -1.
int SelectedRow(const QTreeWidget& list);

}  // namespace kiro::ui
