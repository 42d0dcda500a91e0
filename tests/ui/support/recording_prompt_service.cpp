#include "ui/support/recording_prompt_service.h"

#include <QWidget>

namespace kiro::ui::test {

namespace {

QString OwnerName(const QWidget* owner)
{
    return owner != nullptr ? owner->objectName() : QString();
}

}  // namespace

void CRecordingPromptService::Record(CPrompt prompt)
{
    m_prompts.push_back(std::move(prompt));
    if (m_onPrompt) {
        m_onPrompt(m_prompts.back());
    }
}

void CRecordingPromptService::ShowMessage(QWidget* owner, const QString& text,
                                          const QString& caption, EBoxIcon icon)
{
    Record({EPromptKind::Message, OwnerName(owner), caption, icon, text, {}});
}

void CRecordingPromptService::ShowAppMessage(const QString& text)
{
    Record({EPromptKind::AppMessage, {}, QString::fromLatin1(APP_TITLE), EBoxIcon::None, text, {}});
}

std::optional<QString> CRecordingPromptService::AskSaveFileName(QWidget* owner,
                                                                const CSaveFileRequest& request)
{
    Record({EPromptKind::SaveDialog,
            OwnerName(owner),
            {},
            EBoxIcon::None,
            request.proposedName,
            request});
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

void CRecordingPromptService::OpenWebPage(const QString& url)
{
    Record({EPromptKind::WebPage, {}, {}, EBoxIcon::None, url, {}});
}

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
