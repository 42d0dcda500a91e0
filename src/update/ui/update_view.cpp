#include "update/ui/update_view.h"

#include <QTimer>
#include <optional>

#include "main_screen/ui/tarvo_view.h"
#include "service/tarvo_doc.h"
#include "shell/text_ids.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "ui_update_view.h"
#include "update/package_download.h"
#include "update/package_request.h"
#include "update/package_write.h"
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
    m_pWork->cancel.store(0, std::memory_order_release);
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
    const std::optional<std::string> url = PackageRequestUrl(Doc());
    if (!url) {
        // An area outside the list (the service listed none): nothing is asked for, and the
        // golfer is told so rather than left before bars that never move.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                ShowBox(Text(TEXT_DOWNLOAD_FAILED), CAPTION_KIRO, EBoxIcon::Error);
                App().SwitchView(VIEW_MAIN);
            }
        });
        return;
    }
    m_strUrl = *url;
    IHttpClient& http = App().Links().http;
    IAlertSink& alerts = App().Alerts();
    Workers().StartPosting(
        this, [work = m_pWork, &http, &alerts, url = m_strUrl, language = App().Language(),
               progress = std::make_shared<CUiProgressSink>(m_pUi->downloadBar)] {
            const CPackageDownloadJob job{http, url, work->package, language};
            return PackageDownloadThread(job, work->cancel, *progress, alerts);
        });
}

void CUpdateView::StartPackageWrite()
{
    IClock& clock = App().Links().clock;
    m_ftWriteStart = clock.Now();
    const CPackageWriteJob job{App().m_hidDevices, clock, m_pWork->package, Doc().m_nUpdateType,
                               m_ftWriteStart};
    IAlertSink& alerts = App().Alerts();
    ISleepInhibitor& sleep = App().Links().sleep;
    Workers().StartPosting(this, [work = m_pWork, job, &alerts, &sleep,
                                  progress = std::make_shared<CUiProgressSink>(m_pUi->writeBar),
                                  messages = std::make_shared<CUiPostedMessageSink>(this)] {
        // The PC must not suspend halfway through; without a session manager it goes on.
        const CSleepInhibit awake = sleep.Hold(DEVICE_WRITE_REASON);
        return PackageWriteThread(job, work->cancel, *progress, alerts, *messages);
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
            g_bConnected = 0;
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
    m_pWork->cancel.store(1, std::memory_order_release);
}

}  // namespace kiro::ui
