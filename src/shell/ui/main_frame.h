#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/ui/form_view.h"

class QVBoxLayout;

namespace kiro::ui {

// The one window: no menu, tool or status bar; the visible form fills it.
class CMainFrame final : public QWidget {
    Q_OBJECT

public:
    static constexpr char TITLE[] = "Parvela Kiro PC Tool";

    CMainFrame();

    // Puts a form into the frame; it fills the frame while it is the visible one.
    void AddView(CFormView* view);
    CFormView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CFormView* view) { m_pActiveView = view; }
    // Lays the children out again at the frame's size.
    void RecalcLayout();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The frame keeps one size, that which every form needs, wrapped lines included: no text
    // is cut, and no form is spread over room it has nothing for.
    void FitToForms();

    QVBoxLayout* m_pLayout;
    QPointer<CFormView> m_pActiveView;
};

}  // namespace kiro::ui
