/*
 * Implements the prompt interface with dialogs that run a nested event loop: a message or save
 * call returns only once the user has answered, yet queued UI work can still run in the meantime.
 */
#pragma once

#include "shell/ui/prompt_service.h"

namespace kiro::ui {

// The real boxes: QMessageBox, QFileDialog and QDesktopServices.
class CQtPromptService final : public IPromptService {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                     EBoxIcon icon) override;
    void ShowDetailedMessage(QWidget* owner, const QString& text, const QString& caption,
                             EBoxIcon icon, const QString& details) override;
    void ShowAppMessage(QWidget* owner, const QString& text) override;
    std::optional<QString> AskSaveFileName(QWidget* owner,
                                           const CSaveFileRequest& request) override;
    bool OpenWebPage(const QString& url) override;
};

}  // namespace kiro::ui
