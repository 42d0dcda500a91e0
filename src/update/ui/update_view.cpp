#include "update/ui/update_view.h"

#include <QTimer>

#include "service/tarvo_doc.h"
#include "shell/own_texts.h"
#include "shell/text_ids.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "ui_update_view.h"
#include "update/remaining_time.h"

namespace kiro::ui {

CUpdateView::CUpdateView(const CFormLinks& links, int childId, QWidget* parent)
    : CFormView(links, childId, parent), m_pUi(std::make_unique<Ui::CUpdateView>())
{
    m_pUi->setupUi(this);
    ShowBanner(m_pUi->banner);
    m_pUi->notice->setFocusPolicy(Qt::TabFocus);
    connect(m_pUi->cancelButton, &QPushButton::clicked, this, &CUpdateView::OnCancel);
    connect(m_pUi->exitButton, &QPushButton::clicked, this, &CUpdateView::CloseApplication);
}

CUpdateView::~CUpdateView() = default;

QWidget* CUpdateView::FirstFocus()
{
    // The notice says what runs; a screen reader reads it out, and a stray key does nothing.
    return m_pUi->notice;
}

void CUpdateView::OnInitialUpdate()
{
    m_pUi->downloadBar->setRange(0, 1000);
    m_pUi->writeBar->setRange(0, 1000);
    m_strRemainingTime.clear();
    m_pUi->downloadLabel->setText(Text(TEXT_DOWNLOAD));
    m_pUi->writeLabel->setText(Text(TEXT_WRITE));
    m_pUi->downloadBar->setAccessibleName(Text(TEXT_DOWNLOAD));
    m_pUi->writeBar->setAccessibleName(Text(TEXT_WRITE));
    m_pUi->cancelButton->setText(Text(TEXT_CANCEL));
    m_pUi->exitButton->setText(Text(TEXT_EXIT));
    PushTexts();
}

void CUpdateView::PushTexts()
{
    m_pUi->notice->setText(DisplayText(m_strNotice));
    m_pUi->remainingTime->setText(m_strRemainingTime);
}

void CUpdateView::OnShowForm()
{
    // Each visit is an update of its own; a worker of the last one keeps its own work.
    m_pWork = std::make_shared<CWork>(
        CPackageUpdateLinks{Doc(), App().Links().clock, App().Links().sleep});
    // The last estimate belongs to the update before; this one has none yet.
    m_strRemainingTime.clear();
    StartPackageDownload();
}

void CUpdateView::StartPackageDownload()
{
    m_pUi->downloadBar->setValue(0);
    m_pUi->writeBar->setValue(0);
    m_strNotice = Text(TEXT_DOWNLOADING);
    PushTexts();
    // The desktop never writes to a device that does not identify itself as a Kiro.
    switch (m_pWork->update.Start(false)) {
        case EUpdateStart::Ready:
        case EUpdateStart::Forced:
            break;
        case EUpdateStart::NotMarked:
            ReturnToMainForm(ToQString(OwnText(EOwnText::NOT_A_KIRO, App().Language())));
            return;
        case EUpdateStart::NothingToAsk:
            // An area outside the list (the service listed none): the golfer is told so
            // rather than left before bars that never move.
            ReturnToMainForm(Text(TEXT_DOWNLOAD_FAILED));
            return;
    }
    Workers().StartPosting(this, [work = m_pWork, progress = std::make_shared<CUiProgressSink>(
                                                      Workers().Relay(), m_pUi->downloadBar)] {
        return work->update.Download(work->cancel, *progress);
    });
}

void CUpdateView::ReturnToMainForm(const QString& text)
{
    // After the switch to this form has finished, so the main form takes over cleanly.
    QTimer::singleShot(0, this, [this, text] {
        if (isVisible()) {
            ShowBox(text, CAPTION_KIRO, EBoxIcon::Error);
            App().SwitchView(VIEW_MAIN);
        }
    });
}

void CUpdateView::StartPackageWrite()
{
    m_ftWriteStart = App().Links().clock.Now();
    Workers().StartPosting(
        this, [work = m_pWork, writeStart = m_ftWriteStart,
               progress = std::make_shared<CUiProgressSink>(Workers().Relay(), m_pUi->writeBar),
               messages = std::make_shared<CUiPostedMessageSink>(Workers().Relay(), this)] {
            return work->update.Write(writeStart, work->cancel, *progress, *messages);
        });
}

void CUpdateView::OnDownloadDone()
{
    m_strNotice = Text(TEXT_OVERWRITING);
    PushTexts();
    StartPackageWrite();
}

void CUpdateView::OnWorkerMessage(EPostedMessage message, int wParam)
{
    switch (message) {
        case WM_DOWNLOAD_DONE:
            OnDownloadDone();
            break;
        case WM_DOWNLOAD_CANCELLED:
            ShowBox(Text(TEXT_ABORTED), CAPTION_KIRO, EBoxIcon::Information);
            App().SwitchView(VIEW_MAIN);
            break;
        case WM_DOWNLOAD_FAILED:
            ShowServiceFailureBox(Text(TEXT_DOWNLOAD_FAILED), CAPTION_KIRO);
            CloseApplication();
            break;
        case WM_WRITE_DONE:
            ShowBox(Text(TEXT_COMPLETE), CAPTION_INFO, EBoxIcon::Information);
            // What the device holds has changed: the main form reads it again, or it would
            // show the old version and a second update would ask for the package just
            // written. A device that restarts after system data is read once it is back; the
            // poll sees no device while it is away.
            if (m_pWork->update.DeviceNeedsReading()) {
                App().ReadDeviceAgain();
            }
            App().SwitchView(VIEW_MAIN);
            break;
        case WM_WRITE_CANCELLED:
            // The write failure follows.
            ShowBox(Text(TEXT_ABORTED), CAPTION_KIRO, EBoxIcon::Information);
            break;
        case WM_WRITE_FAILED:
            ShowBox(Text(TEXT_WRITE_FAILED), CAPTION_KIRO, EBoxIcon::Error);
            CloseApplication();
            break;
        case WM_REMAINING_TIME:
            m_strRemainingTime =
                ToQString(FormatRemainingTime(App().GetText(TEXT_REMAINING), wParam));
            PushTexts();
            break;
        default:
            break;
    }
}

void CUpdateView::OnCancel()
{
    if (m_pWork) {
        m_pWork->cancel.store(1, std::memory_order_release);
    }
}

}  // namespace kiro::ui
