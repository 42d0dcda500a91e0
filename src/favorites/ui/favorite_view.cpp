/*
 * Shows the favourites table, lets the user put another course into a slot and starts the
 * favourites update. Showing the form starts a worker that reads the device's slots; its message
 * starts a second one for the course names, and only that one's success fills the list and ends
 * the loading state. While m_bLoading is set, cancelling, updating and changing a slot do nothing.
 * Row r of the list stands for slot r + 1 throughout.
 */
#include "favorites/ui/favorite_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>
#include <array>

#include "common/update_type.h"
#include "favorites/catalog_threads.h"
#include "favorites/favorite_slots.h"
#include "favorites/slot_list_rules.h"
#include "favorites/ui/report_list.h"
#include "favorites/ui/select_gc_dlg.h"
#include "service/tarvo_doc.h"
#include "shell/text_ids.h"
#include "shell/ui/outside_text.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "ui_favorite_view.h"

namespace kiro::ui {

namespace {

// The order must match the labels given to setHeaderLabels, and the loops over the visible columns
// run from COLUMN_SLOT to COLUMN_GCID.
enum ESlotColumn : int {
    COLUMN_NONE = 0,
    COLUMN_SLOT = 1,
    COLUMN_MARK = 2,
    COLUMN_NAME = 3,
    COLUMN_GCID = 4,
};

// The least widths of the columns; a header or a name that needs more gets more.
constexpr int SLOT_WIDTH = 50;
constexpr int MARK_WIDTH = 16;
constexpr int NAME_WIDTH = 300;
constexpr int GCID_WIDTH = 5;

}  // namespace

CFavoriteView::CFavoriteView(const CFormLinks& links, int childId, QWidget* parent)
    : CFormView(links, childId, parent), m_pUi(std::make_unique<Ui::CFavoriteView>())
{
    m_pUi->setupUi(this);
    ShowBanner(m_pUi->banner);
    connect(m_pUi->cancelButton, &QPushButton::clicked, this, &CFavoriteView::OnCancel);
    connect(m_pUi->updateButton, &QPushButton::clicked, this, &CFavoriteView::OnUpdate);
    connect(m_pUi->slotList, &QTreeWidget::itemDoubleClicked, this, &CFavoriteView::ChangeSlot);
    OnEnterKey(*m_pUi->slotList, [this] { ChangeSlot(); });
    SelectCurrentOnFirstArrow(*m_pUi->slotList);
}

void CFavoriteView::keyPressEvent(QKeyEvent* event)
{
    // Escape is Cancel, as in a dialog; the selection dialog takes its own Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCancel();
        return;
    }
    CFormView::keyPressEvent(event);
}

// Defined here because ui_favorite_view.h makes the type that m_pUi owns complete, which its
// deletion needs.
CFavoriteView::~CFavoriteView() = default;

void CFavoriteView::OnInitialUpdate()
{
    m_pUi->updateButton->setEnabled(false);

    // Both icons must be ready before FillSlotList, which puts them into the rows.
    m_iconEmpty = SvgIcon(QStringLiteral(":/images/slot_empty.svg"));
    m_iconUpdate = SvgIconOnBadge(QStringLiteral(":/images/update_mark.svg"));
    QTreeWidget& list = *m_pUi->slotList;
    list.setHeaderLabels({QString(), Text(TEXT_SLOT), Text(TEXT_UPDATE), Text(TEXT_GOLF_COURSE),
                          QStringLiteral("GCID")});
    list.headerItem()->setTextAlignment(COLUMN_SLOT, Qt::AlignRight | Qt::AlignVCenter);
    list.headerItem()->setTextAlignment(COLUMN_MARK, Qt::AlignCenter);
    list.header()->setSectionsMovable(false);
    // A frame wider than the columns gives the rest to the last one.
    list.header()->setStretchLastSection(true);

    const QString title = Text(TEXT_FAVORITES);
    const QString legend = Text(TEXT_NEEDS_UPDATE);
    m_pUi->title->setText(title);
    m_pUi->legend->setText(legend);
    m_pUi->legendPicture->setPixmap(
        SvgPixmap(QStringLiteral(":/images/legend_arrow.svg"), QSize(16, 16), devicePixelRatioF()));
    m_pUi->cancelButton->setText(Text(TEXT_CANCEL));
    m_pUi->updateButton->setText(Text(TEXT_UPDATE));

    list.setAccessibleName(title);
    m_pUi->title->setAccessibleName(title);
    m_pUi->legend->setAccessibleName(legend);
    m_pUi->legendPicture->setAccessibleName(legend);
    m_pUi->cancelButton->setAccessibleName(m_pUi->cancelButton->text());
    m_pUi->updateButton->setAccessibleName(m_pUi->updateButton->text());
    m_pUi->status->setAccessibleName(Text(TEXT_CHOOSE_SLOT));

    // Room for every row the list can show and for each language's headers, measured on
    // empty rows; the first visit shows no rows until the table has arrived.
    FillSlotList();
    // The row height is taken from row 0, so this must come after FillSlotList and before the
    // clear. Sixteen row heights are reserved, one more than the fifteen rows shown at most, plus
    // the header and the frame on both sides.
    list.setMinimumHeight(list.header()->sizeHint().height() +
                          list.sizeHintForRow(0) * (LAST_FAVORITE_SLOT + 1) +
                          2 * list.frameWidth());
    list.clear();
}

QWidget* CFavoriteView::FirstFocus()
{
    // The list's keys only pick a slot, and Enter waits for the load.
    return m_pUi->slotList;
}

void CFavoriteView::OnShowForm()
{
    StartFavoriteRead();
}

void CFavoriteView::SetStatus(int textId)
{
    const QString status = Text(textId);
    m_pUi->status->setText(status);
    m_pUi->status->setAccessibleName(status);
}

// Cancel simply follows the flag, but the update button is worked out anew from the slots when
// loading ends, so it stays disabled if no slot needs an update.
void CFavoriteView::SetLoading(bool loading)
{
    m_bLoading = loading;
    // Visibly waiting, not silently ignoring the golfer.
    m_pUi->cancelButton->setEnabled(!loading);
    if (loading) {
        m_pUi->updateButton->setEnabled(false);
    } else {
        RefreshUpdateButton();
    }
}

void CFavoriteView::StartFavoriteRead()
{
    // The loading state is set before the worker starts, so no click can act on slots that are
    // being rewritten.
    SetLoading(true);
    SetStatus(TEXT_LOADING_FAVORITES);
    CTarvoDoc& doc = Doc();
    Workers().StartPosting(this, [&doc] { return FavoriteReadThread(doc); });
}

void CFavoriteView::StartCourseNames()
{
    SetStatus(TEXT_CHECKING_COURSES);
    CTarvoDoc& doc = Doc();
    IAlertSink& alerts = App().Alerts();
    // The captures refer to the document and the alert sink themselves, not to these local names,
    // so the lambda stays valid after this function returns.
    Workers().StartPosting(this, [&doc, &alerts] { return CourseNameThread(doc, alerts); });
}

// Takes the loading steps in order. The names can only be asked for once the slots are read,
// because each request is built from the slot's GCID.
void CFavoriteView::OnWorkerMessage(EPostedMessage message, int)
{
    switch (message) {
        case WM_FAVORITES_READ:
            StartCourseNames();
            break;
        case WM_CATALOG_DONE:
            SetStatus(TEXT_CHOOSE_SLOT);
            FillSlotList();
            ShowFirstRowCurrent(*m_pUi->slotList);
            // Comes last, when the list is filled and the service stamps that decide the update
            // button are in place.
            SetLoading(false);
            break;
        case WM_FAVORITES_READ_FAILED:
        case WM_CATALOG_FAILED:
            OnLoadFailed(message == WM_CATALOG_FAILED);
            break;
        default:
            break;
    }
}

// The source picks the box: a catalogue failure gets the service failure box, a failed device read
// the plain error box.
void CFavoriteView::OnLoadFailed(bool fromService)
{
    // The form stays in its loading state: nothing is to be done with a table that did not
    // arrive, and the program is on its way out.
    if (fromService) {
        ShowServiceFailureBox(Text(TEXT_COMMUNICATION_FAILURE), CAPTION_KIRO);
    } else {
        ShowBox(Text(TEXT_COMMUNICATION_FAILURE), CAPTION_KIRO, EBoxIcon::Error);
    }
    CloseApplication();
}

void CFavoriteView::FillSlotList()
{
    QTreeWidget& list = *m_pUi->slotList;
    list.clear();
    // The first column is a placeholder that never shows; clearing the list shows it again.
    list.setColumnHidden(COLUMN_NONE, true);
    const CTarvoDoc& doc = Doc();
    const int rows = ShownSlotCount(doc.m_strModel);
    const QString markName = Text(TEXT_NEEDS_UPDATE);
    for (int k = FIRST_FAVORITE_SLOT; k <= rows; ++k) {
        const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        // Empty slots get a row too, with the number only; skipping them would break the fixed
        // step between row and slot that ChangeSlot and OnSlotChosen count on.
        auto* row = new QTreeWidgetItem(&list);
        row->setText(COLUMN_SLOT, ToQString(SlotNumberText(k)));
        row->setTextAlignment(COLUMN_SLOT, Qt::AlignRight | Qt::AlignVCenter);
        if (!IsSlotFilled(slot)) {
            continue;
        }
        const bool needsUpdate = slot.NeedsUpdate();
        row->setIcon(COLUMN_MARK, needsUpdate ? m_iconUpdate : m_iconEmpty);
        row->setData(COLUMN_MARK, Qt::AccessibleTextRole, needsUpdate ? markName : QString());
        row->setText(COLUMN_NAME, OutsideText(slot.m_strName));
        row->setText(COLUMN_GCID, ToQString(slot.GetGcidText()));
    }
    // Fitted after the rows are in, so that the widths take in their texts as well as the headers.
    FitColumn(list, COLUMN_SLOT, SLOT_WIDTH);
    FitColumn(list, COLUMN_MARK, MARK_WIDTH);
    FitColumn(list, COLUMN_NAME, NAME_WIDTH);
    FitColumn(list, COLUMN_GCID, GCID_WIDTH);
    // The least width that shows all visible columns: both frame edges plus columns 1 to 4,
    // without the hidden column 0.
    int width = 2 * list.frameWidth();
    for (int column = COLUMN_SLOT; column <= COLUMN_GCID; ++column) {
        width += list.columnWidth(column);
    }
    list.setMinimumWidth(width);
}

void CFavoriteView::RefreshUpdateButton()
{
    m_pUi->updateButton->setEnabled(FirstSlotNeedingUpdate(Doc()).has_value());
}

void CFavoriteView::ChangeSlot()
{
    // m_pDialog is set as long as a selection dialog is open, so a second double click or Enter
    // cannot open another one.
    if (m_bLoading || m_pDialog) {
        return;
    }
    const int row = SelectedRow(*m_pUi->slotList);
    if (row < 0) {
        return;
    }
    // Row 0 is slot 1.
    const int slot = row + FIRST_FAVORITE_SLOT;
    m_pDialog = new CSelectGCDlg(CFormLinks{App(), Doc(), Prompts(), Workers()}, this);
    // The slot number is captured by value, so the choice goes to the slot the dialog was opened
    // for, whatever row is selected later.
    connect(m_pDialog, &QDialog::finished, this,
            [this, slot](int result) { OnSlotChosen(slot, result); });
    // Returns at once; the outcome comes through the finished signal, which is why that is
    // connected first.
    m_pDialog->open();
}

void CFavoriteView::OnSlotChosen(int slot, int result)
{
    // This runs inside the dialog's own finished signal, so the dialog may only be deleted later,
    // from the event loop.
    m_pDialog->deleteLater();
    m_pDialog = nullptr;
    if (result != QDialog::Accepted) {
        return;
    }
    Doc().SetSlotCourse(slot);
    // The golfer's place stays: the edited slot selected, no column narrower than before.
    QTreeWidget& list = *m_pUi->slotList;
    // Indexed by column number; element 0, the hidden column, is not used.
    std::array<int, COLUMN_GCID + 1> widths{};
    for (int column = COLUMN_SLOT; column <= COLUMN_GCID; ++column) {
        widths[static_cast<std::size_t>(column)] = list.columnWidth(column);
    }
    FillSlotList();
    // Widths only grow: a column that was 340 wide and now fits 300 goes back to 340. The GCID
    // column is left out because the last section stretches by itself.
    for (int column = COLUMN_SLOT; column < COLUMN_GCID; ++column) {
        list.setColumnWidth(
            column, std::max(list.columnWidth(column), widths[static_cast<std::size_t>(column)]));
    }
    // Refilling has deleted the old rows, so the edited one is looked up again by its index.
    if (QTreeWidgetItem* row = list.topLevelItem(slot - FIRST_FAVORITE_SLOT)) {
        list.setCurrentItem(row);
        list.scrollToItem(row);
    }
    // The new course has differing stamps, so the button may have to be enabled now.
    RefreshUpdateButton();
}

void CFavoriteView::OnCancel()
{
    // Escape calls this directly, past the disabled button, so the flag is tested here as well.
    if (m_bLoading) {
        return;
    }
    App().SwitchView(VIEW_MAIN);
}

void CFavoriteView::OnUpdate()
{
    if (m_bLoading) {
        return;
    }
    // Stored before the switch, so the document already holds the update type when the update view
    // comes up.
    Doc().m_nUpdateType = UPDATE_TYPE_FAVORITES;
    App().SwitchView(VIEW_UPDATE);
}

}  // namespace kiro::ui
