#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/ui/prompt_service.h"

namespace kiro::ui::test {

enum class EPromptKind {
    Message,     // a box owned by a form
    AppMessage,  // the application-title box
    SaveDialog,
    WebPage,
};

// One thing the program showed or opened, in the order it did so.
struct CPrompt {
    EPromptKind kind = EPromptKind::Message;
    QString owner;  // object name of the owning form; empty for the others
    QString caption;
    EBoxIcon icon = EBoxIcon::None;
    QString text;  // the box's text, the page's address or the proposed file name
    CSaveFileRequest request{};
    QString details{};                // shown under the box's text on request
    const QWidget* window = nullptr;  // the window the box stands over; none for a page
    bool windowShown = false;         // whether that window was on the screen then
    int othersOpen = 0;               // boxes already open when this one came up
};

// Stands in for the real boxes: records each one and returns at once. Save dialogs are
// answered from a queue of scripted answers; an empty queue cancels.
class CRecordingPromptService final : public IPromptService {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                     EBoxIcon icon) override;
    void ShowDetailedMessage(QWidget* owner, const QString& text, const QString& caption,
                             EBoxIcon icon, const QString& details) override;
    void ShowAppMessage(QWidget* owner, const QString& text) override;
    std::optional<QString> AskSaveFileName(QWidget* owner,
                                           const CSaveFileRequest& request) override;
    bool OpenWebPage(const QString& url) override;

    // From now on no browser opens a page, as on a desktop without one.
    void WithoutBrowser() { m_noBrowser = true; }

    // The next save dialog chooses this file; nullopt cancels it.
    void AnswerSaveDialog(const std::optional<QString>& file)
    {
        m_saveAnswers.push_back(file.value_or(QString()));
    }
    // Each box then stays open this long, the event loop running meanwhile, as a person
    // reading it would keep it.
    void HoldEachBox(int milliseconds) { m_holdMs = milliseconds; }
    // Runs after each prompt is recorded, while the program waits for the box to close.
    void OnPrompt(std::function<void(const CPrompt&)> hook) { m_onPrompt = std::move(hook); }

    const std::vector<CPrompt>& Prompts() const { return m_prompts; }
    // "caption|text" of every box, "page|address" of every page, "save|name" of every dialog:
    // a compact view for comparing whole sequences.
    QStringList Summary() const;
    void Clear() { m_prompts.clear(); }

private:
    void Record(CPrompt prompt, const QWidget* owner);

    std::vector<CPrompt> m_prompts;
    std::deque<QString> m_saveAnswers;  // an empty name cancels
    std::function<void(const CPrompt&)> m_onPrompt;
    int m_holdMs = 0;
    bool m_noBrowser = false;
    int m_openCount = 0;
};

}  // namespace kiro::ui::test
