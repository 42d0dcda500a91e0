#pragma once

#include <QString>
#include <memory>

#include "device/hid_device_list.h"
#include "doctor/service_cause.h"
#include "shell/text_table.h"
#include "shell/ui/box_queue.h"
#include "shell/ui/language_look.h"
#include "shell/ui/relay_to_ui.h"
#include "shell/ui/thread_bridge.h"
#include "shell/ui/worker_threads.h"

namespace kiro {
class CTarvoDoc;
class IClock;
class IHttpClient;
class ISleepInhibitor;
struct CSettings;
}  // namespace kiro

namespace kiro::ui {

class CMainFrame;
class IPromptService;
class CFormView;
class CTarvoView;
class CUpdateView;
class CMarvaLogView;
class CFavoriteView;

// What the program's main (or a test) wires in; all of it outlives the application object.
struct CTarvoAppLinks {
    IHidTransport& transport;
    IHttpClient& http;
    const CSettings& settings;
    IPromptService& prompts;
    IClock& clock;
    ISleepInhibitor& sleep;      // held while a write to the device runs
    const CServiceCause& cause;  // how the last exchange with the service went
};

// Form types of SwitchView; any other value shows the main form.
inline constexpr int VIEW_MAIN = 0;
inline constexpr int VIEW_UPDATE = 1;
inline constexpr int VIEW_LOG = 2;
inline constexpr int VIEW_FAVORITES = 3;

// The application: the text table and the device list for the whole run, the document, the
// frame and its four forms. Built before any window, after the QApplication.
class CTarvoApp {
public:
    explicit CTarvoApp(const CTarvoAppLinks& links);
    ~CTarvoApp();
    CTarvoApp(const CTarvoApp&) = delete;
    CTarvoApp& operator=(const CTarvoApp&) = delete;

    // Creates the document, the frame and the main form and runs the main form's start-up,
    // which shows the frame with the other three forms in it. False when the program cannot
    // start.
    bool InitInstance();
    // InitInstance, the event loop, and the end of the process.
    int Run();

    // Shows the form of the type and hides the visible one, which is returned.
    CFormView* SwitchView(int type);
    // Shows the frame at its natural size, so that boxes have it to stand over; the forms not
    // shown yet are made first, once the language is chosen.
    void ShowFrame();
    // Queues the close of the frame; the program ends once the event loop takes it.
    void CloseApplication();
    // The device's data has changed under the main form: it reads the device again at its
    // next poll, as when one is plugged in.
    void ReadDeviceAgain();

    WideText GetText(int id) const { return m_texts.GetText(id); }
    QString Text(int id) const;
    int Language() const { return m_texts.m_nLanguage; }
    void SetLanguage(int language);

    CTarvoDoc& Doc() { return *m_pDoc; }
    CMainFrame* Frame() const { return m_pFrame.get(); }
    const CTarvoAppLinks& Links() const { return m_links; }
    IAlertSink& Alerts() { return m_alerts; }
    CBoxQueue& Boxes() { return m_boxes; }
    CWorkerThreads& Workers() { return m_workers; }

    CTarvoView* m_pMainView = nullptr;
    CUpdateView* m_pUpdateView = nullptr;
    CMarvaLogView* m_pLogView = nullptr;
    CFavoriteView* m_pFavoriteView = nullptr;
    CHidDeviceList m_hidDevices;

private:
    void CreateHiddenViews();

    CTextTable m_texts;  // holds the run's language index
    CLanguageLook m_look;
    CTarvoAppLinks m_links;
    CBoxQueue m_boxes;  // every box of the forms and the workers, one at a time
    CUiRelay m_relay;   // before the sinks and workers that use it, so it goes after them
    CUiAlertSink m_alerts;
    CWorkerThreads m_workers;
    std::unique_ptr<CTarvoDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};

}  // namespace kiro::ui
