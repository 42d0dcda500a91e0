#include "shell/ui/tarvo_app.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "favorites/ui/favorite_view.h"
#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "service/tarvo_doc.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/qt_text.h"
#include "update/ui/update_view.h"

// The images are linked in from a static library, whose resources need asking for by name.
static void InitResources()
{
    Q_INIT_RESOURCE(kiro_tool);
}

namespace kiro::ui {

namespace {

// Child ids of the hidden forms at start.
constexpr int UPDATE_VIEW_ID = 59649;
constexpr int LOG_VIEW_ID = 59650;
constexpr int FAVORITE_VIEW_ID = 59651;

template <typename View>
View* CreateHiddenView(const CFormLinks& links, CMainFrame& frame, const char* name, int id)
{
    auto* view = new View(links, id, &frame);
    view->setObjectName(QString::fromLatin1(name));
    view->hide();
    view->PressButtonsOnEnter();
    frame.AddView(view);
    view->OnInitialUpdate();
    return view;
}

}  // namespace

CTarvoApp::CTarvoApp(const CTarvoAppLinks& links)
    : m_hidDevices(links.transport),
      m_links(links),
      m_boxes(links.prompts),
      m_alerts(m_boxes, m_relay),
      m_workers(m_relay)
{
    InitResources();
}

CTarvoApp::~CTarvoApp() = default;

QString CTarvoApp::Text(int id) const
{
    return ToQString(GetText(id));
}

bool CTarvoApp::InitInstance()
{
    m_pDoc = std::make_unique<CTarvoDoc>(
        CDocLinks{m_hidDevices, m_alerts, m_links.http, m_links.settings, m_texts.m_nLanguage});
    m_pFrame = std::make_unique<CMainFrame>();
    m_boxes.SetFrame(m_pFrame.get());
    const CFormLinks forms{*this, *m_pDoc, m_boxes, m_workers};

    m_pMainView = new CTarvoView(forms, AFX_IDW_PANE_FIRST, m_pFrame.get());
    m_pMainView->PressButtonsOnEnter();
    m_pFrame->AddView(m_pMainView);
    m_pFrame->SetActiveView(m_pMainView);
    // Chooses the language and shows the frame, whose other forms are made in it first. A
    // failed start-up has queued the close already; the rest of start-up still runs.
    m_pMainView->OnInitialUpdate();
    ShowFrame();
    return true;
}

void CTarvoApp::CreateHiddenViews()
{
    if (m_pUpdateView != nullptr) {
        return;
    }
    const CFormLinks forms{*this, *m_pDoc, m_boxes, m_workers};
    m_pUpdateView = CreateHiddenView<CUpdateView>(forms, *m_pFrame, "Update", UPDATE_VIEW_ID);
    m_pLogView = CreateHiddenView<CMarvaLogView>(forms, *m_pFrame, "MarvaLog", LOG_VIEW_ID);
    m_pFavoriteView =
        CreateHiddenView<CFavoriteView>(forms, *m_pFrame, "Favorite", FAVORITE_VIEW_ID);
}

void CTarvoApp::ShowFrame()
{
    // The frame takes the size of its largest form: every form is there, in the run's
    // language, before it first comes up, so it does not grow under a start-up box.
    CreateHiddenViews();
    m_pFrame->RecalcLayout();
    m_pFrame->adjustSize();
    m_pFrame->show();
}

int CTarvoApp::Run()
{
    if (!InitInstance()) {
        return EXIT_FAILURE;
    }
    const int code = QApplication::exec();
    m_pFrame.reset();  // the forms go with the frame
    if (m_workers.AnyRunning()) {
        // A worker still holds the device list and the document: end the process without
        // tearing them down under it, and without waiting for a device time-out.
        std::fflush(nullptr);
        std::quick_exit(code);
    }
    return code;
}

CFormView* CTarvoApp::SwitchView(int type)
{
    CFormView* const active = m_pFrame->GetActiveView();
    CFormView* target = m_pMainView;
    switch (type) {
        case VIEW_UPDATE:
            target = m_pUpdateView;
            break;
        case VIEW_LOG:
            target = m_pLogView;
            break;
        case VIEW_FAVORITES:
            target = m_pFavoriteView;
            break;
        default:
            break;
    }
    if (target == active) {
        // Hiding and showing it again would start its work a second time beside the first.
        return active;
    }
    const int activeId = active->GetDlgCtrlID();
    active->SetDlgCtrlID(target->GetDlgCtrlID());
    target->SetDlgCtrlID(activeId);
    active->hide();
    target->show();
    // A hidden control keeps the keyboard unless it is given elsewhere, and would take the
    // next key press for a command of a form no longer shown.
    target->FirstFocus()->setFocus(Qt::OtherFocusReason);
    m_pFrame->SetActiveView(target);
    m_pFrame->RecalcLayout();
    target->update();
    return active;
}

void CTarvoApp::SetLanguage(int language)
{
    m_texts.m_nLanguage = language;
    m_look.Apply(language);  // Qt's own texts and every window's face follow the language
    if (m_pDoc) {
        m_pDoc->SetLanguage(language);
    }
}

void CTarvoApp::ReadDeviceAgain()
{
    if (m_pMainView != nullptr) {
        m_pMainView->ReadDeviceAgain();
    }
}

void CTarvoApp::CloseApplication()
{
    CMainFrame* const frame = m_pFrame.get();
    QMetaObject::invokeMethod(
        frame, [frame] { frame->close(); }, Qt::QueuedConnection);
}

}  // namespace kiro::ui
