/*
 * Sets up the desktop program for a test and drives its start. The constructor starts the emulated
 * service, puts its address and a temporary device folder into the settings and builds the
 * transport from them; Launch then hands these to a new CTarvoApp. A replacement transport, HTTP
 * client or settings therefore has to be in place before Launch. Modal dialogs are answered by
 * polling timers, which must be armed beforehand because they fire in the event loop while the
 * dialog blocks its caller.
 */
#include "ui/support/desktop_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "main_screen/ui/tarvo_view.h"
#include "shell/ui/lang_dlg.h"

namespace kiro::ui::test {

namespace {

// Shorter than the real 5 s, so that a silent device fails quickly; long enough that a healthy
// answer never misses it on a loaded machine, where a missed one ends the program.
constexpr std::chrono::milliseconds REPORT_TIMEOUT{1000};

}  // namespace

emu::ServiceOptions SmallPackages()
{
    emu::ServiceOptions options;
    options.packageBytes = 256u << 10;
    return options;
}

emu::DeviceFaults SlowDevice()
{
    emu::DeviceFaults faults;
    faults.reportDelay = std::chrono::microseconds(1500);
    return faults;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

void SettleLayouts()
{
    constexpr int DEEPEST_NESTING = 8;
    // The number of rounds is fixed, not taken from the queue: each one delivers the posted layout
    // requests and then the events they caused, so a change can climb one level per round. Forms
    // nested deeper than this need a larger constant.
    for (int level = 0; level < DEEPEST_NESTING; ++level) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void WhenModal(std::function<bool(QWidget&)> answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* const modal = QApplication::activeModalWidget();
        // While answer returns false the timer keeps running, so the same window can be offered
        // again every 5 ms.
        if (modal != nullptr && answer(*modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void AnswerLanguageDialog(std::vector<int> picks, bool escape,
                          std::function<void(QDialog&)> beforeClose)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, picks, escape, beforeClose] {
        auto* dialog = qobject_cast<CLangDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Stopped before anything else, because beforeClose may run the event loop, as the form
        // tour does, and a live timer would then answer the same dialog a second time. deleteLater
        // is used since the running lambda belongs to the timer's connection.
        timer->stop();
        timer->deleteLater();
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("languageList"));
        for (const int pick : picks) {
            list->setCurrentIndex(pick);
        }
        if (beforeClose) {
            beforeClose(*dialog);
        }
        if (escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        }
    });
    timer->start();
}

CDesktopFixture::CDesktopFixture(emu::ServiceOptions options)
    : m_service(options),
      m_http(CHttpTimeouts{std::chrono::seconds(5), std::chrono::seconds(5)}, &m_cause)
{
    // The service has to run before BaseUrl is read for the settings.
    m_service.Start(0);
    const std::string devices = (m_dir.path() + QStringLiteral("/devices")).toStdString();
    QDir().mkpath(QString::fromStdString(devices));
    m_settings = CSettings{m_service.BaseUrl(), WEB_JP, WEB_KR, WEB_INTL, devices};
    m_transport = MakeHidTransport(m_settings, REPORT_TIMEOUT);
}

CDesktopFixture::~CDesktopFixture()
{
    if (m_app) {
        // Workers may need the event loop to finish, so it runs here while the application still
        // exists. After 30 s the application goes regardless.
        WaitFor([this] { return !m_app->Workers().AnyRunning(); }, 30'000);
    }
    m_app.reset();
}

emu::EmulatedDevice& CDesktopFixture::Attach(const emu::DeviceProfile& profile,
                                             const std::string& name)
{
    auto& device = m_devices[name];
    device = std::make_unique<emu::EmulatedDevice>(profile);
    // The socket goes into the folder of the current settings, so a device attached before
    // UseSettings stays in the earlier folder.
    m_servers[name] = std::make_unique<emu::DeviceSocketServer>(
        *device, m_settings.emulatorDir + "/" + name + ".sock");
    return *device;
}

void CDesktopFixture::Detach(const std::string& name)
{
    // The server was built on a reference to the device, so it goes first.
    m_servers.erase(name);
    m_devices.erase(name);
}

void CDesktopFixture::UseSettings(const CSettings& settings)
{
    m_settings = settings;
    // This replaces a transport given through UseTransport, so a test that needs both calls
    // UseSettings first.
    m_transport = MakeHidTransport(m_settings, REPORT_TIMEOUT);
}

emu::EmulatedDevice& CDesktopFixture::Device(const std::string& name)
{
    // An unknown name makes at() throw std::out_of_range.
    return *m_devices.at(name);
}

bool CDesktopFixture::Start(int language, std::function<void(QDialog&)> beforeClose)
{
    // Armed before Launch, which does not return while the dialog is open. The language is a row
    // index in the dialog's list.
    AnswerLanguageDialog({language}, false, std::move(beforeClose));
    return Launch();
}

bool CDesktopFixture::StartConnected(int language)
{
    if (!Start(language)) {
        return false;
    }
    auto* const start = Find<QAbstractButton>(m_app->m_pMainView, "startCourseButton");
    return WaitFor([start] { return start->isEnabled(); });
}

bool CDesktopFixture::Launch()
{
    // Stored before InitInstance runs, so App() and the destructor's wait also work after a
    // start-up that returned false.
    m_app = std::make_unique<CTarvoApp>(
        CTarvoAppLinks{*m_transport, *m_client, m_settings, m_prompts, m_clock, m_sleep, m_cause});
    return m_app->InitInstance();
}

int CDesktopFixture::Requests(const std::string& part) const
{
    int count = 0;
    for (const std::string& target : m_service.RequestLog()) {
        // A request counts once however often part occurs in its target; an empty part matches
        // each request.
        count += target.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

bool CDesktopFixture::FrameClosed() const
{
    return m_app->Frame() != nullptr && !m_app->Frame()->isVisible();
}

}  // namespace kiro::ui::test
