/*
 * Showing the form starts a read of the device's log on a worker, and the message the worker ends
 * with decides what follows: a save dialog and a file, or the way back to the main screen. The
 * buffer and the cancel flag sit in one shared block; the worker gets the buffer to fill, and the
 * form takes from it only after WM_LOG_READ_DONE.
 */
#include "location_log/ui/marva_log_view.h"

#include <QFile>
#include <QStringList>
#include <ctime>
#include <optional>

#include "location_log/log_file.h"
#include "location_log/log_file_name.h"
#include "location_log/log_read.h"
#include "shell/text_ids.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/tarvo_app.h"
#include "ui_marva_log_view.h"

namespace kiro::ui {

// Takes the parts in pairs of name and pattern: "Log (*.kvt)|*.kvt|All (*.*)|*.*||" becomes "Log
// (*.kvt);;All (*)". The closing bars give empty parts, which are skipped, and a last name without
// a pattern is dropped.
QString QtFileFilter(const QString& tableFilter)
{
    const QStringList parts = tableFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString& pattern = parts[i + 1];
        const QString here = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
        const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
        if (name.contains(shown)) {
            name.replace(shown, QLatin1Char('(') + here + QLatin1Char(')'));
        } else {
            // Qt takes the pattern from the parentheses, so a name without them gets them here:
            // "Log|*.kvt" becomes "Log (*.kvt)".
            name += QStringLiteral(" (") + here + QLatin1Char(')');
        }
        filters.append(name);
    }
    return filters.join(QStringLiteral(";;"));
}

CMarvaLogView::CMarvaLogView(const CFormLinks& links, int childId, QWidget* parent)
    : CFormView(links, childId, parent), m_pUi(std::make_unique<Ui::CMarvaLogView>())
{
    m_pUi->setupUi(this);
    ShowBanner(m_pUi->banner);
    m_pUi->notice->setFocusPolicy(Qt::TabFocus);
    connect(m_pUi->cancelButton, &QPushButton::clicked, this, &CMarvaLogView::OnCancel);
    connect(m_pUi->exitButton, &QPushButton::clicked, this, &CMarvaLogView::CloseApplication);
}

CMarvaLogView::~CMarvaLogView() = default;

QWidget* CMarvaLogView::FirstFocus()
{
    // The notice says what runs; a screen reader reads it out, and a stray key does nothing.
    return m_pUi->notice;
}

void CMarvaLogView::OnInitialUpdate()
{
    m_pUi->readBar->setRange(0, 1000);
    m_pUi->readBar->setValue(0);
    m_pUi->readBar->setAccessibleName(Text(TEXT_ACQUIRING));
    m_pUi->cancelButton->setText(Text(TEXT_CANCEL));
    m_pUi->exitButton->setText(Text(TEXT_EXIT));
}

void CMarvaLogView::OnShowForm()
{
    StartLogRead();
}

void CMarvaLogView::StartLogRead()
{
    // Cleared before the worker starts, so that a cancel from an earlier showing does not carry
    // over into this read.
    m_pWork->cancel.store(0, std::memory_order_release);
    m_pUi->readBar->setValue(0);
    m_strNotice = Text(TEXT_LOADING_LOG);
    m_pUi->notice->setText(DisplayText(m_strNotice));
    CHidDeviceList& devices = App().m_hidDevices;
    IAlertSink& alerts = App().Alerts();
    // The lambda holds its own share of the work block, so the buffer outlives the form if need
    // be. The device list and the alert sink are held by reference and must outlive the worker.
    // The progress sink is made here, on the calling thread, not in the worker.
    Workers().StartPosting(
        this, [work = m_pWork, &devices, &alerts,
               progress = std::make_shared<CUiProgressSink>(Workers().Relay(), m_pUi->readBar)] {
            const CLogReadJob job{devices, work->buffer};
            const EPostedMessage outcome = LogReadThread(job, work->cancel, *progress, alerts);
            // OnWorkerMessage has no branch for WM_NONE and the form would stay up for good, so it
            // is sent as a failure, which leads back to the main screen.
            return outcome == WM_NONE ? WM_LOG_READ_FAILED : outcome;
        });
}

void CMarvaLogView::OnWorkerMessage(EPostedMessage message, int)
{
    if (message == WM_LOG_READ_DONE) {
        SaveLogFile();
    } else if (message == WM_LOG_READ_CANCELLED) {
        ShowBox(Text(TEXT_ABORTED), CAPTION_KIRO, EBoxIcon::Information);
        App().SwitchView(VIEW_MAIN);
    } else if (message == WM_LOG_READ_FAILED) {
        // The read's own box has been closed already.
        App().SwitchView(VIEW_MAIN);
    }
}

// Called once the read is done. A dismissed dialog and a finished save both return to the main
// screen, while a failed write closes the program. The free function is called as
// kiro::SaveLogFile because this member hides its name.
void CMarvaLogView::SaveLogFile()
{
    const CSaveFileRequest request{
        QtFileFilter(Text(TEXT_LOG_FILE_FILTER)), QString::fromLatin1(LOG_FILE_EXTENSION + 1),
        QString::fromStdString(ProposedLogFileName(LocalDateOf(std::time(nullptr)))), true};
    const std::optional<QString> chosen = Prompts().AskSaveFileName(this, request);
    if (!chosen) {
        ShowBox(Text(TEXT_ABORTED), CAPTION_INFO, EBoxIcon::Information);
        App().SwitchView(VIEW_MAIN);
        return;
    }
    // The dialog has asked before replacing a file already.
    const EFileWriteResult result =
        kiro::SaveLogFile(WithLogExtension(QFile::encodeName(*chosen).toStdString()),
                          m_pWork->buffer, EFileReplace::Allow);
    if (result != EFileWriteResult::Written) {
        ShowBox(ToQString(LogSaveErrorText(result)), CAPTION_ERROR, EBoxIcon::Error);
        CloseApplication();
        return;
    }
    ShowBox(Text(TEXT_COMPLETE), CAPTION_INFO, EBoxIcon::Information);
    App().SwitchView(VIEW_MAIN);
}

// Only raises the flag; the form stays until the worker's message comes. That message decides, not
// the flag, so a read that still ends with WM_LOG_READ_DONE is saved.
void CMarvaLogView::OnCancel()
{
    m_pWork->cancel.store(1, std::memory_order_release);
}

}  // namespace kiro::ui
