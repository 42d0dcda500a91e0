/*
 * Replaces the program's boxes with entries in a list that a test can read. The prompt methods
 * each fill a CPrompt and pass it to Record, which notes the window's state, stores the entry,
 * calls the hook and, if asked, holds the box open in a nested event loop. Only after Record
 * returns do AskSaveFileName and OpenWebPage work out their results.
 */
#include "ui/support/recording_prompt_service.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace kiro::ui::test {

namespace {

QString OwnerName(const QWidget* owner)
{
    return owner != nullptr ? owner->objectName() : QString();
}

}  // namespace

void CRecordingPromptService::Record(CPrompt prompt, const QWidget* owner)
{
    if (owner != nullptr) {
        prompt.window = owner->window();
        prompt.windowShown = prompt.window->isVisible();
    }
    // Boxes nest when the event loop of a held box lets another come up. The first records 0 and
    // raises the count to 1, the second records 1, and each lowers the count again as its loop
    // ends.
    prompt.othersOpen = m_openCount;
    m_prompts.push_back(prompt);
    if (m_onPrompt) {
        // The hook gets a reference into the vector, good only until the next prompt is recorded
        // or Clear is called.
        m_onPrompt(m_prompts.back());
    }
    if (m_holdMs > 0 && prompt.kind != EPromptKind::WebPage) {
        ++m_openCount;
        QEventLoop reading;
        QTimer::singleShot(m_holdMs, &reading, &QEventLoop::quit);
        reading.exec();
        --m_openCount;
    }
}

void CRecordingPromptService::ShowMessage(QWidget* owner, const QString& text,
                                          const QString& caption, EBoxIcon icon)
{
    Record({EPromptKind::Message, OwnerName(owner), caption, icon, text, {}}, owner);
}

void CRecordingPromptService::ShowDetailedMessage(QWidget* owner, const QString& text,
                                                  const QString& caption, EBoxIcon icon,
                                                  const QString& details)
{
    CPrompt prompt{EPromptKind::Message, OwnerName(owner), caption, icon, text, {}};
    prompt.details = details;
    Record(std::move(prompt), owner);
}

void CRecordingPromptService::ShowAppMessage(QWidget* owner, const QString& text)
{
    // The owner's name stays empty here, yet the owner is still passed on, so the window and its
    // visibility are recorded.
    Record({EPromptKind::AppMessage, {}, QString::fromLatin1(APP_TITLE), EBoxIcon::None, text, {}},
           owner);
}

std::optional<QString> CRecordingPromptService::AskSaveFileName(QWidget* owner,
                                                                const CSaveFileRequest& request)
{
    Record({EPromptKind::SaveDialog,
            OwnerName(owner),
            {},
            EBoxIcon::None,
            request.proposedName,
            request},
           owner);
    // Looked at after Record, so a hook can still queue the answer for this very dialog. A queued
    // cancel is an empty name and uses up one turn.
    if (m_saveAnswers.empty()) {
        return std::nullopt;
    }
    const QString answer = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

bool CRecordingPromptService::OpenWebPage(const QString& url)
{
    // The page is recorded even when no browser is there to open it.
    Record({EPromptKind::WebPage, {}, {}, EBoxIcon::None, url, {}}, nullptr);
    return !m_noBrowser;
}

// Details, icons and owners are left out, so two boxes that differ only in these give equal lines.
QStringList CRecordingPromptService::Summary() const
{
    QStringList lines;
    for (const CPrompt& prompt : m_prompts) {
        switch (prompt.kind) {
            case EPromptKind::Message:
            case EPromptKind::AppMessage:
                lines.append(prompt.caption + QLatin1Char('|') + prompt.text);
                break;
            case EPromptKind::SaveDialog:
                lines.append(QStringLiteral("save|") + prompt.text);
                break;
            case EPromptKind::WebPage:
                lines.append(QStringLiteral("page|") + prompt.text);
                break;
        }
    }
    return lines;
}

}  // namespace kiro::ui::test
