#pragma once

// The favourites form and the selection dialog on the real frame, driven through the event
// loop as a user would: mouse and keys on the widgets, the device and the service emulated.
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "favorites/ui/favorite_view.h"
#include "favorites/ui/select_gc_dlg.h"
#include "main_screen/ui/tarvo_view.h"
#include "ui/support/desktop_fixture.h"

namespace kiro::ui::test {

// What a row of the slot list shows: the slot number, "mark" for the update mark, "-" for
// the empty image and nothing when the slot is empty, the name and the GCID.
struct CSlotRow {
    QString number;
    QString mark;
    QString name;
    QString gcid;

    bool operator==(const CSlotRow&) const = default;
};

// The widget that Tab moves to from `widget`.
QWidget* NextTabStop(QWidget* widget);

class CFavoritesFixture : public CDesktopFixture {
public:
    using CDesktopFixture::CDesktopFixture;

    // StartConnected with device "a" attached first.
    bool StartWithDevice(const emu::DeviceProfile& profile = {}, int language = 1);

    CFavoriteView& Form() { return *App().m_pFavoriteView; }
    QTreeWidget& SlotList() { return *Find<QTreeWidget>(&Form(), "slotList"); }
    QString Status() { return Find<QLabel>(&Form(), "status")->text(); }
    QPushButton& UpdateButton() { return *Find<QPushButton>(&Form(), "updateButton"); }
    QPushButton& CancelButton() { return *Find<QPushButton>(&Form(), "cancelButton"); }

    // Clicks the main form's favourites command.
    bool OpenFavorites();
    // Waits until the load has shown text 42.
    bool WaitLoaded();
    bool OpenFavoritesLoaded() { return OpenFavorites() && WaitLoaded(); }

    std::vector<CSlotRow> Rows();
    // Selects the row with a click and double-clicks it.
    void DoubleClickRow(QTreeWidget& list, int row);

    // The open selection dialog, or null.
    CSelectGCDlg* Dialog();
    bool WaitForDialog();
    QTreeWidget& ItemList() { return *Find<QTreeWidget>(Dialog(), "itemList"); }
    // Waits until the dialog shows the level's list and no request runs.
    bool WaitForLevel(int level);
    QStringList ItemNames();

    // The md of each list request the service received since the last clear.
    QList<int> ListRequestMds();
};

}  // namespace kiro::ui::test
