#include "shell/ui/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "shell/ui/form_view.h"

namespace kiro::ui {

CMainFrame::CMainFrame() : m_pLayout(new QVBoxLayout(this))
{
    setWindowTitle(QString::fromLatin1(TITLE));
    setWindowIcon(QIcon(QStringLiteral(":/images/kiro.svg")));
    setAccessibleName(windowTitle());
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->setSizeConstraint(QLayout::SetNoConstraint);  // FitToForms sizes the frame
}

void CMainFrame::AddView(CFormView* view)
{
    m_pLayout->addWidget(view);
}

void CMainFrame::RecalcLayout()
{
    FitToForms();
    m_pLayout->activate();
    if (m_pActiveView) {
        m_pActiveView->update();
    }
}

void CMainFrame::FitToForms()
{
    std::vector<QWidget*> forms;
    int width = 0;
    for (int i = 0; i < m_pLayout->count(); ++i) {
        if (QWidget* form = m_pLayout->itemAt(i)->widget()) {
            // A form not on the screen keeps the sizes its layouts measured before its texts
            // and lists were set, as Qt tells no layout of an unseen widget that its content
            // changed. Only those: the shown form's are kept up to date, and asking it again
            // would bring its next request to the frame.
            if (!form->isVisible()) {
                for (QLayout* layout : form->findChildren<QLayout*>()) {
                    layout->invalidate();
                }
            }
            forms.push_back(form);
            width = std::max(width, form->sizeHint().width());
        }
    }
    int height = 0;
    for (QWidget* form : forms) {
        height = std::max(height, form->hasHeightForWidth() ? form->heightForWidth(width)
                                                            : form->sizeHint().height());
    }
    const QSize fitted(width, height);
    if (!fitted.isEmpty() && (minimumSize() != fitted || maximumSize() != fitted)) {
        setFixedSize(fitted);
    }
}

bool CMainFrame::event(QEvent* event)
{
    // A form's content changed its size (a line shown or hidden, a font, a language).
    if (event->type() == QEvent::LayoutRequest) {
        FitToForms();
    }
    return QWidget::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Nothing is saved on the way out and no worker is waited for.
    event->accept();
    QCoreApplication::quit();
}

}  // namespace kiro::ui
