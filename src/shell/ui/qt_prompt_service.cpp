/*
 * Turns each prompt request into a Qt dialog built on the stack, run to its end and dropped, so
 * nothing carries over from one call to the next. The three message methods differ only in what
 * they pass to RunBox, while the save dialog reports its answer through an optional and a web page
 * goes to the desktop's URL handler.
 */
#include "shell/ui/qt_prompt_service.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace kiro::ui {

namespace {

QMessageBox::Icon BoxIcon(EBoxIcon icon)
{
    switch (icon) {
        case EBoxIcon::Information:
            return QMessageBox::Information;
        case EBoxIcon::Error:
            return QMessageBox::Critical;
        case EBoxIcon::None:
            // Leaves the switch for the shared return, which also answers a value outside the
            // enumeration.
            break;
    }
    return QMessageBox::NoIcon;
}

void RunBox(QWidget* owner, const QString& text, const QString& caption, EBoxIcon icon,
            const QString& details = {})
{
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
    // Texts may carry names from the service or the device: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // An address or a cause in a box is there to be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With empty details, the default, QMessageBox adds no button for them, so the plain boxes can
    // share this path.
    box.setDetailedText(details);
    box.exec();
}

}  // namespace

void CQtPromptService::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                   EBoxIcon icon)
{
    RunBox(owner, text, caption, icon);
}

void CQtPromptService::ShowDetailedMessage(QWidget* owner, const QString& text,
                                           const QString& caption, EBoxIcon icon,
                                           const QString& details)
{
    RunBox(owner, text, caption, icon, details);
}

void CQtPromptService::ShowAppMessage(QWidget* owner, const QString& text)
{
    RunBox(owner, text, QString::fromLatin1(APP_TITLE), EBoxIcon::None);
}

std::optional<QString> CQtPromptService::AskSaveFileName(QWidget* owner,
                                                         const CSaveFileRequest& request)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    if (!request.askBeforeReplacing) {
        // Qt asks before replacing by default, so the option is set only to turn the question off.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // The list is checked even after acceptance, because constFirst needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

bool CQtPromptService::OpenWebPage(const QString& url)
{
    // True means the desktop took the request, not that the page loaded.
    return QDesktopServices::openUrl(QUrl(url));
}

}  // namespace kiro::ui
