/*
 * Runs the course walk as a chain of list requests, one at a time. StartItemList hands a worker a
 * fresh result object; its message comes back through event to OnListMessage, which stores the
 * list, and OnListArrived then shows it, goes on by itself or steps back. SelectEntry and Back
 * move m_walk and start the next request or end the dialog. m_pRequest doubles as the busy flag
 * that holds off the user's commands, and m_bEnded shuts out what arrives after the end.
 */
#include "favorites/ui/select_gc_dlg.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>
#include <cmath>

#include "favorites/catalog_threads.h"
#include "favorites/item_list_columns.h"
#include "favorites/ui/course_name_font.h"
#include "favorites/ui/report_list.h"
#include "service/tarvo_doc.h"
#include "shell/text_ids.h"
#include "shell/ui/outside_text.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/service_failure.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "shell/ui/thread_bridge.h"
#include "ui_select_gc_dlg.h"

namespace kiro::ui {

namespace {

enum EItemColumn : int {
    COLUMN_FLAG = 0,
    COLUMN_NAME = 1,
};

}  // namespace

// A request's failure text is shown while its dialog still runs; that of a request whose
// dialog has ended is dropped with the rest of its completion.
class CSelectGCDlg::CRequestAlerts final : public IAlertSink {
public:
    CRequestAlerts(IPromptService& prompts, CUiRelay& relay, CSelectGCDlg* dialog)
        : m_prompts(prompts), m_relay(relay), m_pDialog(dialog)
    {
    }

    void ShowAlert(const WideText& text) override
    {
        // The dialog is checked inside the lambda, on the UI thread, where it can end: m_pDialog
        // is null once it is destroyed, and m_bEnded covers one that has ended but still exists.
        // The text is captured by reference and must live until the lambda has run.
        CallOnUiThread(m_relay, [this, &text] {
            if (m_pDialog && !m_pDialog->m_bEnded) {
                m_prompts.ShowAppMessage(m_pDialog, ToQString(text));
            }
        });
    }

private:
    IPromptService& m_prompts;
    CUiRelay& m_relay;
    QPointer<CSelectGCDlg> m_pDialog;
};

CSelectGCDlg::CSelectGCDlg(const CFormLinks& links, QWidget* parent)
    : QDialog(parent),
      m_pUi(std::make_unique<Ui::CSelectGCDlg>()),
      m_links(links),
      m_walk(links.doc),
      m_pAlerts(std::make_shared<CRequestAlerts>(links.prompts, links.workers.Relay(), this))
{
    m_pUi->setupUi(this);
    // The legend keeps its room at every level, so the dialog does not jump at level 7.
    for (QWidget* legend :
         {static_cast<QWidget*>(m_pUi->legendPicture), static_cast<QWidget*>(m_pUi->legend)}) {
        QSizePolicy policy = legend->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        legend->setSizePolicy(policy);
    }
    ShowLegend(false);

    CTarvoApp& app = m_links.app;
    const QString heading = app.Text(TEXT_SELECT_COURSE);
    const QString legend = app.Text(TEXT_ZADID_AZER);
    m_pUi->heading->setText(heading);
    m_pUi->legend->setText(legend);
    m_pUi->backButton->setText(app.Text(TEXT_CANCEL));
    m_pUi->legendPicture->setPixmap(
        SvgPixmap(QStringLiteral(":/images/legend_flag.svg"), QSize(16, 16), devicePixelRatioF()));
    setAccessibleName(windowTitle());
    m_pUi->heading->setAccessibleName(heading);
    m_pUi->itemList->setAccessibleName(heading);
    m_pUi->legend->setAccessibleName(legend);
    m_pUi->legendPicture->setAccessibleName(legend);
    m_pUi->backButton->setAccessibleName(m_pUi->backButton->text());

    m_iconEmpty = SvgIcon(QStringLiteral(":/images/slot_empty.svg"));
    m_iconFlag = SvgIcon(QStringLiteral(":/images/flag.svg"));
    QTreeWidget& list = *m_pUi->itemList;
    list.setHeaderLabels({QStringLiteral("GV"), QStringLiteral("Item")});
    list.header()->setMinimumSectionSize(0);
    // FitColumns sets both widths itself; a stretched last section would override the name
    // column's.
    list.header()->setStretchLastSection(false);
    list.setFont(CourseNameFont(app.Language(), NAME_FONT_POINTS));
    list.setColumnHidden(COLUMN_FLAG, true);

    connect(&list, &QTreeWidget::itemDoubleClicked, this, &CSelectGCDlg::OnListActivated);
    OnEnterKey(list, [this] { OnListActivated(); });
    SelectCurrentOnFirstArrow(list);
    connect(m_pUi->backButton, &QPushButton::clicked, this, &CSelectGCDlg::Back);

    StartItemList();
}

CSelectGCDlg::~CSelectGCDlg() = default;

void CSelectGCDlg::done(int result)
{
    // accept, reject and Esc all pass through here, so the flag is set however the dialog ends,
    // before QDialog reports the result.
    m_bEnded = true;
    QDialog::done(result);
}

bool CSelectGCDlg::event(QEvent* event)
{
    if (event->type() == CWorkerMessageEvent::EventType()) {
        if (!m_bEnded) {
            OnListMessage(static_cast<CWorkerMessageEvent*>(event)->Message());
        }
        return true;
    }
    return QDialog::event(event);
}

void CSelectGCDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FitColumns();
}

void CSelectGCDlg::StartItemList()
{
    m_pRequest = std::make_shared<CItemListResult>();
    const CTarvoDoc& doc = m_links.doc;
    // The worker gets its own suffix and shared ownership of the result and the alerts, so it can
    // finish after the dialog is gone; only the document is borrowed and must outlast the request.
    m_links.workers.StartPosting(
        this, [&doc, suffix = m_walk.CurrentSuffix(), result = m_pRequest, alerts = m_pAlerts] {
            *result = ItemListThread(doc, suffix, *alerts);
            return result->message;
        });
}

void CSelectGCDlg::OnListMessage(EPostedMessage message)
{
    // Moving the pointer out clears the busy flag before the answer is handled. Otherwise Back,
    // called from OnListArrived, would return at once, and a request started there would be lost
    // when the flag was cleared afterwards.
    const std::shared_ptr<CItemListResult> result = std::move(m_pRequest);
    if (!result) {
        return;
    }
    if (message == WM_CATALOG_DONE) {
        m_links.doc.m_arrItemList = std::move(result->items);
        OnListArrived();
    } else if (message == WM_CATALOG_FAILED) {
        OnRequestFailed();
    }
}

void CSelectGCDlg::OnListArrived()
{
    switch (m_walk.NextStep(m_links.doc.m_arrItemList.size())) {
        case ECatalogStep::ShowList:
            FillList();
            ShowLegend(m_walk.Level() == CCatalogWalk::COURSE_LEVEL);
            break;
        case ECatalogStep::ChooseFirst:
            // This and the back steps leave the rows on screen untouched: until a ShowList comes
            // they belong to an earlier level, though m_arrItemList already holds the new list.
            SelectEntry(0);
            break;
        case ECatalogStep::NoDataThenBack:
            m_links.prompts.ShowAppMessage(this, m_links.app.Text(TEXT_NO_DATA));
            Back();
            break;
        case ECatalogStep::GoBack:
        case ECatalogStep::WalkEnded:
            Back();
            break;
    }
}

void CSelectGCDlg::OnRequestFailed()
{
    m_links.prompts.ShowDetailedMessage(
        this, m_links.app.Text(TEXT_DOWNLOAD_FAILED), QString::fromLatin1(CAPTION_KIRO),
        EBoxIcon::Error, ServiceFailureDetails(m_links.app.Links().cause, m_links.app.Language()));
    m_links.app.CloseApplication();
    reject();
}

void CSelectGCDlg::SelectEntry(std::size_t index)
{
    if (!m_walk.SelectEntry(index)) {
        return;
    }
    // Level 0 after a successful choice means the walk is complete; a deeper level still needs its
    // own list.
    if (m_walk.Level() == 0) {
        accept();
        return;
    }
    StartItemList();
}

void CSelectGCDlg::Back()
{
    if (RequestRunning()) {
        return;
    }
    // With no level left to return to, the dialog is rejected; otherwise the previous level's list
    // is requested anew, since the document keeps just the latest one.
    if (!m_walk.Back()) {
        reject();
        return;
    }
    StartItemList();
}

void CSelectGCDlg::OnListActivated()
{
    if (RequestRunning()) {
        return;
    }
    const int row = SelectedRow(*m_pUi->itemList);
    // After FillList the first row is framed but not selected, so Enter finds -1 and takes entry
    // 0, the row the user sees framed.
    SelectEntry(row < 0 ? 0 : static_cast<std::size_t>(row));
}

void CSelectGCDlg::FillList()
{
    QTreeWidget& list = *m_pUi->itemList;
    list.clear();
    const QString flagName = m_links.app.Text(TEXT_ZADID_AZER);
    for (const CItemList& entry : m_links.doc.m_arrItemList) {
        // Rows are added in the order of m_arrItemList, so that a row's number is the entry index
        // OnListActivated passes on.
        auto* row = new QTreeWidgetItem(&list);
        const bool flag = OffersZadidAzer(entry);
        row->setIcon(COLUMN_FLAG, flag ? m_iconFlag : m_iconEmpty);
        row->setData(COLUMN_FLAG, Qt::AccessibleTextRole, flag ? flagName : QString());
        row->setText(COLUMN_NAME, OutsideText(entry.m_strName));
        // The width rule can cut a long name in a wide script; the whole name stays readable.
        row->setToolTip(COLUMN_NAME, OutsideToolTip(row->text(COLUMN_NAME)));
    }
    // FitColumns reads this length, so it is set first; a later resize reuses it.
    m_nLongestName = LongestNameLength(m_links.doc.m_arrItemList);
    FitColumns();
    ShowFirstRowCurrent(list);
}

void CSelectGCDlg::FitColumns()
{
    QTreeWidget& list = *m_pUi->itemList;
    const int flagWidth = FlagColumnWidth(m_walk.Level());
    list.setColumnHidden(COLUMN_FLAG, flagWidth == 0);
    list.setColumnWidth(COLUMN_FLAG, flagWidth);
    // The rule's 16 pixels a character belong to its 14-point font on a 96-dpi screen; a
    // larger font, or a screen set to draw text larger, gets wider characters.
    const double scale = list.font().pointSizeF() / NAME_FONT_POINTS * list.logicalDpiY() / 96.0;
    // The 14-point font at 120 dpi gives a scale of 1.25 and so 20 pixels a character; a 21-point
    // one at 96 dpi gives 1.5 and 24.
    const auto characterWidth = static_cast<int>(std::lround(NAME_CHARACTER_WIDTH * scale));
    list.setColumnWidth(COLUMN_NAME, NameColumnWidth(list.viewport()->width(), flagWidth,
                                                     m_nLongestName, characterWidth));
}

void CSelectGCDlg::ShowLegend(bool shown)
{
    m_pUi->legendPicture->setVisible(shown);
    m_pUi->legend->setVisible(shown);
}

}  // namespace kiro::ui
