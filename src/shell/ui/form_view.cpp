#include "shell/ui/form_view.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>

#include "shell/own_texts.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/service_failure.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "shell/ui/thread_bridge.h"

namespace kiro::ui {

CFormView::CFormView(const CFormLinks& links, int childId, QWidget* parent)
    : QWidget(parent), m_links(links), m_nChildId(childId)
{
    FollowPalette();
    setAutoFillBackground(true);
}

void CFormView::FollowPalette()
{
    // A form is painted in the palette's colours for text on its base: white with black under
    // a light theme, and a pair that keeps its contrast under a dark or high-contrast one.
    if (m_bFollowingPalette) {
        return;
    }
    const QScopedValueRollback following(m_bFollowingPalette, true);
    setPalette(QPalette());
    QPalette colours = palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Base));
        colours.setColor(group, QPalette::WindowText, colours.color(group, QPalette::Text));
    }
    setPalette(colours);
}

void CFormView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme's change reaches a form as a change of its own palette, which it made from the
    // old one, so the pair is taken from the new one again.
    if (event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::PaletteChange) {
        FollowPalette();
    }
}

void CFormView::OnWorkerMessage(EPostedMessage, int) {}

void CFormView::PressButtonsOnEnter()
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
}

QString CFormView::Text(int id) const
{
    return App().Text(id);
}

void CFormView::ShowBox(const QString& text, const char* caption, EBoxIcon icon)
{
    Prompts().ShowMessage(this, text, QString::fromLatin1(caption), icon);
}

void CFormView::ShowServiceFailureBox(const QString& text, const char* caption)
{
    Prompts().ShowDetailedMessage(this, text, QString::fromLatin1(caption), EBoxIcon::Error,
                                  ServiceFailureDetails(App().Links().cause, App().Language()));
}

void CFormView::OpenPage(const QString& url)
{
    if (!Prompts().OpenWebPage(url)) {
        ShowBox(ToQString(OwnText(EOwnText::PAGE_NOT_OPENED, App().Language())) +
                    QStringLiteral("\n\n") + url,
                CAPTION_ERROR, EBoxIcon::Error);
    }
}

void CFormView::ShowBanner(QLabel* banner) const
{
    banner->setPixmap(
        SvgPixmap(QStringLiteral(":/images/banner.svg"), QSize(480, 56), devicePixelRatioF()));
    banner->setAccessibleName(QString::fromLatin1(CMainFrame::TITLE));
    // The banner's green runs on across a frame wider than the picture.
    banner->setAutoFillBackground(true);
    QPalette green = banner->palette();
    green.setColor(QPalette::Window, QColor(0x43, 0xa0, 0x47));
    banner->setPalette(green);
}

void CFormView::CloseApplication()
{
    App().CloseApplication();
}

QWidget* CFormView::FirstTabStop()
{
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) != 0) {
            return widget;
        }
    }
    return this;
}

void CFormView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        OnShowForm();
    }
}

void CFormView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        OnHideForm();
    }
}

bool CFormView::event(QEvent* event)
{
    if (event->type() == CWorkerMessageEvent::EventType()) {
        const auto* message = static_cast<CWorkerMessageEvent*>(event);
        // An outcome that arrives while a box is open waits for it, or its own box would
        // cover the one the golfer is reading.
        App().Boxes().WhenFree([form = QPointer<CFormView>(this), id = message->Message(),
                                wParam = message->WParam()] {
            if (form) {
                form->OnWorkerMessage(id, wParam);
            }
        });
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kiro::ui
