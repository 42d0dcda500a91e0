#include "shell/ui/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QVBoxLayout>

#include "shell/ui/form_view.h"

namespace kiro::ui {

CMainFrame::CMainFrame() : m_pLayout(new QVBoxLayout(this))
{
    setWindowTitle(QString::fromLatin1(TITLE));
    setWindowIcon(QIcon(QStringLiteral(":/images/kiro.svg")));
    setAccessibleName(windowTitle());
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
}

void CMainFrame::AddView(CFormView* view)
{
    m_pLayout->addWidget(view);
}

void CMainFrame::RecalcLayout()
{
    m_pLayout->activate();
    if (m_pActiveView) {
        m_pActiveView->update();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Nothing is saved on the way out and no worker is waited for.
    event->accept();
    QCoreApplication::quit();
}

}  // namespace kiro::ui
