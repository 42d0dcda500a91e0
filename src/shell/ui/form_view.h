#pragma once

#include <QString>
#include <QWidget>

class QLabel;

#include "common/posted_messages.h"
#include "shell/ui/prompt_service.h"

namespace kiro {
class CTarvoDoc;
}

namespace kiro::ui {

class CTarvoApp;
class CWorkerThreads;

// What every form is built with. All of it outlives the forms.
struct CFormLinks {
    CTarvoApp& app;
    CTarvoDoc& doc;
    IPromptService& prompts;
    CWorkerThreads& workers;
};

// The frame's child ids: the visible form carries the first, the hidden ones the others.
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

// The base of the four forms: the palette's base colour behind them, a child id that the switch
// trades, and the hooks that showing, hiding and worker messages call.
class CFormView : public QWidget {
    Q_OBJECT

public:
    CFormView(const CFormLinks& links, int childId, QWidget* parent);

    int GetDlgCtrlID() const { return m_nChildId; }
    void SetDlgCtrlID(int id) { m_nChildId = id; }

    // Runs once, after the form is created, with the language already chosen.
    virtual void OnInitialUpdate() {}

    // Where the keyboard goes when the form is shown. By default the form itself, where a
    // stray key neither starts nor cancels anything; forms with a choice to make start on it.
    virtual QWidget* FirstFocus() { return this; }

    // Enter and Return press the focused button, as Space does: outside a dialog a button
    // takes them only when told so.
    void PressButtonsOnEnter();

protected:
    // Being shown by the switch starts the form's work; being hidden stops it. Showing and
    // hiding that only follows the frame being minimised or restored does neither.
    virtual void OnShowForm() {}
    virtual void OnHideForm() {}
    virtual void OnWorkerMessage(EPostedMessage message, int wParam);

    CTarvoApp& App() const { return m_links.app; }
    CTarvoDoc& Doc() const { return m_links.doc; }
    IPromptService& Prompts() const { return m_links.prompts; }
    CWorkerThreads& Workers() const { return m_links.workers; }

    // Text id of the table in the run's language.
    QString Text(int id) const;
    // A box owned by this form, with an OK button.
    void ShowBox(const QString& text, const char* caption, EBoxIcon icon);
    // The same after a failed exchange with the service, with its cause and what to run.
    void ShowServiceFailureBox(const QString& text, const char* caption);
    // Opens the page; without a browser a box gives its address to copy.
    void OpenPage(const QString& url);
    // The header picture that every form carries.
    void ShowBanner(QLabel* banner) const;
    // Queues the close of the program; it takes effect in the event loop.
    void CloseApplication();
    // The first control in tab order that takes a key now; the form itself when there is none.
    QWidget* FirstTabStop();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowPalette();

    CFormLinks m_links;
    int m_nChildId;
    bool m_bFollowingPalette = false;  // its own changes of the palette are changes too
};

// Captions of the form-owned boxes.
inline constexpr char CAPTION_ERROR[] = "Error";
inline constexpr char CAPTION_INFO[] = "Info";
inline constexpr char CAPTION_KIRO[] = "Kiro";

}  // namespace kiro::ui
