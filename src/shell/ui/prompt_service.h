#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kiro::ui {

enum class EBoxIcon {
    None,
    Information,
    Error,
};

// What the save dialog is opened with.
struct CSaveFileRequest {
    QString filter;           // Qt's syntax: "Name (*.kvt);;Other (*)"
    QString defaultSuffix;    // appended to a name typed without an extension, no dot
    QString proposedName;     // file name offered, no folder
    bool askBeforeReplacing;  // ask before an existing file is replaced
};

// Every box, the save dialog and the browser go through here, so that tests can record them
// and no test ever waits on a real box. Called on the UI thread only.
class IPromptService {
public:
    virtual ~IPromptService() = default;

    // A box with an OK button, owned by a form, captioned "Error", "Info" or "Kiro".
    virtual void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                             EBoxIcon icon) = 0;
    // The same with a cause under it, shown on request, as a box for a failed exchange with
    // the service names its host and reason.
    virtual void ShowDetailedMessage(QWidget* owner, const QString& text, const QString& caption,
                                     EBoxIcon icon, const QString& details) = 0;
    // The application-title box without an icon, for the fixed English texts and text 48,
    // centred on the owner's window.
    virtual void ShowAppMessage(QWidget* owner, const QString& text) = 0;
    // The chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<QString> AskSaveFileName(QWidget* owner,
                                                   const CSaveFileRequest& request) = 0;
    // Opens the page in the user's browser; false when there is none to open it.
    virtual bool OpenWebPage(const QString& url) = 0;
};

// The caption of every application-title box.
inline constexpr char APP_TITLE[] = "Tarvo";

}  // namespace kiro::ui
