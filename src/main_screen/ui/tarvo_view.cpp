#include "main_screen/ui/tarvo_view.h"

#include "common/update_type.h"
#include "doctor/access_hint.h"
#include "main_screen/main_screen_rules.h"
#include "service/tarvo_doc.h"
#include "shell/own_texts.h"
#include "shell/text_ids.h"
#include "shell/ui/lang_dlg.h"
#include "shell/ui/outside_text.h"
#include "shell/ui/qt_text.h"
#include "shell/ui/svg_pixmap.h"
#include "shell/ui/tarvo_app.h"
#include "ui_tarvo_view.h"

namespace kiro::ui {

int g_bConnected = 0;

namespace {

const QColor PINK(255, 192, 192);
constexpr char NO_VERSION[] = "-----";
constexpr QSize PICTURE_SIZE(80, 80);

}  // namespace

CTarvoView::CTarvoView(const CFormLinks& links, int childId, QWidget* parent)
    : CFormView(links, childId, parent), m_pUi(std::make_unique<Ui::CTarvoView>())
{
    m_pUi->setupUi(this);
    // One main form per run; it starts disconnected.
    g_bConnected = 0;
    // Repeating: a single-shot timer set again each tick costs the idle form more than the
    // tick's own work.
    connect(&m_pollTimer, &QTimer::timeout, this, &CTarvoView::OnPollTick);
    connect(m_pUi->startCourseButton, &QPushButton::clicked, this,
            &CTarvoView::OnStartCourseUpdate);
    connect(m_pUi->startSystemButton, &QPushButton::clicked, this,
            &CTarvoView::OnStartSystemUpdate);
    connect(m_pUi->settingButton, &QPushButton::clicked, this, &CTarvoView::OnFavorites);
    connect(m_pUi->startLogButton, &QPushButton::clicked, this, &CTarvoView::OnLocationLog);
    connect(m_pUi->webSiteButton, &QPushButton::clicked, this, &CTarvoView::OnWebSite);
    connect(m_pUi->logPageButton, &QPushButton::clicked, this, &CTarvoView::OnLogPage);
    connect(m_pUi->exitButton, &QPushButton::clicked, this, &CTarvoView::CloseApplication);
    m_pUi->connectionPicture->installEventFilter(this);
    ShowBanner(m_pUi->banner);
    m_pUi->latestVersion->setText(QString::fromLatin1(NO_VERSION));
    m_pUi->deviceVersion->setText(QString::fromLatin1(NO_VERSION));
    m_pUi->deviceVersion->setAutoFillBackground(true);
}

CTarvoView::~CTarvoView() = default;

void CTarvoView::OnInitialUpdate()
{
    {
        CLangDlg dialog;  // centred on the screen: the frame is not shown yet
        dialog.exec();
        App().SetLanguage(dialog.m_nLangIndex);
    }
    SetTexts();
    const bool japanese = App().Language() == LANGUAGE_JAPANESE;
    m_strConnectedBitmap = japanese ? QStringLiteral(":/images/connected_ja.svg")
                                    : QStringLiteral(":/images/connected.svg");
    m_strDisconnectedBitmap = japanese ? QStringLiteral(":/images/disconnected_ja.svg")
                                       : QStringLiteral(":/images/disconnected.svg");
    m_strConnectedName = ToQString(OwnText(EOwnText::CONNECTED, App().Language()));
    m_strDisconnectedName = ToQString(OwnText(EOwnText::DISCONNECTED, App().Language()));
    ShowConnectionPicture(false);
    m_pUi->toolVersion->setText(QStringLiteral("PC Tool Ver.\n") +
                                ToQString(Doc().m_strToolVersion));
    // A start-up box stands over the frame, not at the corner of the screen.
    App().ShowFrame();
    if (!CheckToolVersion()) {
        return;
    }
    m_pUi->latestVersion->setText(OutsideText(Doc().m_strLatestSystemVersion));
    PaintDeviceVersion();
    if (LoadAreaList()) {
        m_bStarted = true;
        OnShowForm();  // the frame is on the screen already
    }
}

void CTarvoView::SetTexts()
{
    const auto set = [this](QWidget* widget, int id) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(DisplayText(Text(id)));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(Text(id));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(Text(id));
        }
    };
    set(m_pUi->courseGroup, TEXT_COURSE_UPDATE);
    set(m_pUi->courseNote, TEXT_COURSE_UPDATE_NOTE);
    set(m_pUi->worldNote, TEXT_WORLD_NOTE);
    set(m_pUi->areaLabel, TEXT_AREA);
    set(m_pUi->startCourseButton, TEXT_START);
    set(m_pUi->systemGroup, TEXT_SYSTEM_UPDATE);
    set(m_pUi->systemNote, TEXT_SYSTEM_UPDATE_NOTE);
    set(m_pUi->latestLabel, TEXT_LATEST);
    set(m_pUi->currentLabel, TEXT_CURRENT);
    set(m_pUi->serviceCodeLabel, TEXT_SERVICE_CODE);
    set(m_pUi->startSystemButton, TEXT_START);
    set(m_pUi->favoritesGroup, TEXT_FAVORITES);
    set(m_pUi->favoritesNote, TEXT_FAVORITES_NOTE);
    set(m_pUi->favoritesExtra, TEXT_FAVORITES_EXTRA);
    set(m_pUi->settingButton, TEXT_SETTING);
    set(m_pUi->logGroup, TEXT_ACQUIRING);
    set(m_pUi->logNote, TEXT_LOG_NOTE);
    set(m_pUi->startLogButton, TEXT_START);
    set(m_pUi->logPageButton, TEXT_LOG_PAGE);
    set(m_pUi->webSiteButton, TEXT_WEB_SITE);
    set(m_pUi->exitButton, TEXT_EXIT);
    m_pUi->favoritesExtra->setVisible(!m_pUi->favoritesExtra->text().isEmpty());
    m_pUi->japaneseOnly->setText(QStringLiteral("(Japanese only)"));
    m_pUi->areaChoice->setAccessibleName(Text(TEXT_AREA));
    // The label names the box it stands by, for a screen reader and for its mnemonic.
    m_pUi->areaLabel->setBuddy(m_pUi->areaChoice);
    // Each Start button says what it starts, for a screen reader that reads it alone.
    m_pUi->startCourseButton->setAccessibleName(Text(TEXT_COURSE_UPDATE) + QLatin1Char(' ') +
                                                Text(TEXT_START));
    m_pUi->startSystemButton->setAccessibleName(Text(TEXT_SYSTEM_UPDATE) + QLatin1Char(' ') +
                                                Text(TEXT_START));
    m_pUi->startLogButton->setAccessibleName(Text(TEXT_ACQUIRING) + QLatin1Char(' ') +
                                             Text(TEXT_START));
    m_pUi->webSiteButton->setAccessibleName(
        Text(TEXT_WEB_SITE).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

bool CTarvoView::CheckToolVersion()
{
    if (Doc().CheckToolVersion() < 0) {
        ShowServiceFailureBox(Text(TEXT_SERVER_ERROR), CAPTION_ERROR);
        CloseApplication();
        return false;
    }
    if (IsToolOutdated(Doc().m_strLatestToolVersion, Doc().m_strToolVersion)) {
        ShowBox(Text(TEXT_NEW_VERSION), CAPTION_INFO, EBoxIcon::Information);
        // Without a browser the golfer still learns where the new version is, before the end.
        OpenPage(ToQString(CTarvoDoc::GetToolDownloadUrl(Doc().Links().settings)));
        CloseApplication();
        return false;
    }
    return true;
}

bool CTarvoView::LoadAreaList()
{
    if (Doc().LoadAreaList(App().Language()) < 0) {
        ShowServiceFailureBox(Text(TEXT_SERVER_ERROR), CAPTION_ERROR);
        CloseApplication();
        return false;
    }
    m_pUi->areaChoice->clear();
    for (const CAreaList& area : Doc().m_arrAreaList) {
        m_pUi->areaChoice->addItem(OutsideText(area.m_strName));
    }
    m_pUi->areaChoice->setCurrentIndex(m_pUi->areaChoice->count() > 0 ? 0 : -1);
    return true;
}

void CTarvoView::OnShowForm()
{
    // The frame is shown during start-up, for its boxes to stand over; the poll waits for the
    // start-up to end well.
    if (m_bStarted) {
        m_pollTimer.start(0);
    }
}

void CTarvoView::OnHideForm()
{
    m_pollTimer.stop();
}

void CTarvoView::changeEvent(QEvent* event)
{
    CFormView::changeEvent(event);
    // The version label keeps a palette of its own (pink or not), so it follows the form's by
    // hand; the poll leaves it alone while the device shows the same.
    if (event->type() == QEvent::PaletteChange && m_pUi != nullptr &&
        m_pUi->deviceVersion != nullptr) {
        PaintDeviceVersion();
    }
}

void CTarvoView::OnPollTick()
{
    // The first tick comes as soon as the form shows, the others a second apart.
    if (m_pollTimer.interval() != POLL_INTERVAL_MS) {
        m_pollTimer.start(POLL_INTERVAL_MS);
    }
    if (App().Boxes().IsBusy()) {
        // A box is open (this tick's own, whose event loop the timer fires in, or a page that
        // could not be opened): the golfer reads it first.
        return;
    }
    switch (DevicePollState(App().m_hidDevices.FindDevices())) {
        case EDevicePollState::OneDevice:
            if (g_bConnected == 0) {
                if (!Doc().ReadDeviceIdentity() || !Doc().ReadCourseDataDate()) {
                    m_pollTimer.stop();
                    ShowBox(Text(TEXT_DEVICE_FAILED), CAPTION_ERROR, EBoxIcon::Error);
                    CloseApplication();
                    return;
                }
                SetCommandsEnabled(true);
            }
            g_bConnected = 1;
            ShowConnected();
            break;
        case EDevicePollState::SeveralDevices:
            ShowBox(Text(TEXT_ONE_DEVICE), CAPTION_ERROR, EBoxIcon::Error);
            // The next look a second after the golfer closed the box, not when this one ends.
            if (m_pollTimer.isActive()) {
                m_pollTimer.start(POLL_INTERVAL_MS);
            }
            break;
        case EDevicePollState::NoDevice:
            if (g_bConnected == 1) {
                SetCommandsEnabled(false);
            }
            g_bConnected = 0;
            ShowDisconnected();
            break;
    }
}

CTarvoView::CShownDevice CTarvoView::DeviceToShow() const
{
    return {Doc().m_strDeviceVersion, Doc().m_strModel, Doc().m_strServiceCode,
            Doc().m_strLatestSystemVersion, App().Language()};
}

void CTarvoView::ShowConnected()
{
    ShowConnectionPicture(true);
    // The poll asks every second: the widgets are filled again only when what they show
    // has changed.
    CShownDevice device = DeviceToShow();
    if (m_shownDevice == device) {
        return;
    }
    m_shownDevice = std::move(device);
    m_pUi->accessHint->hide();
    m_pUi->deviceVersion->setText(OutsideText(Doc().m_strDeviceVersion));
    m_pUi->deviceModel->setText(
        OutsideText(DeviceModelLabel(Doc().m_strModel, Doc().m_strServiceCode)));
    const bool areaChoice = HasAreaChoice(Doc().m_strModel);
    if (!areaChoice) {
        m_pUi->areaChoice->setCurrentIndex(m_pUi->areaChoice->count() > 0 ? 0 : -1);
    }
    m_pUi->areaChoice->setVisible(areaChoice);
    m_pUi->areaLabel->setVisible(areaChoice);
    PaintDeviceVersion();
}

void CTarvoView::ShowDisconnected()
{
    ShowConnectionPicture(false);
    m_shownDevice.reset();
    // A device that is attached but may not be opened says so under the picture.
    const std::string hint = AccessHintSummary(App().m_hidDevices.Refused(), App().Language());
    m_pUi->accessHint->setText(QString::fromStdString(hint));
    m_pUi->accessHint->setAccessibleName(m_pUi->accessHint->text());
    m_pUi->accessHint->setVisible(!hint.empty());
    m_pUi->deviceVersion->setText(QString::fromLatin1(NO_VERSION));
    PaintDeviceVersion();
}

void CTarvoView::ShowConnectionPicture(bool connected)
{
    // The poll asks every second; a label given a pixmap repaints even when it is the same.
    const QString& resource = connected ? m_strConnectedBitmap : m_strDisconnectedBitmap;
    if (resource == m_strShownBitmap) {
        return;
    }
    m_strShownBitmap = resource;
    RenderConnectionPicture();
    m_pUi->connectionPicture->setAccessibleName(connected ? m_strConnectedName
                                                          : m_strDisconnectedName);
}

void CTarvoView::RenderConnectionPicture()
{
    m_shownRatio = m_pUi->connectionPicture->devicePixelRatioF();
    m_pUi->connectionPicture->setPixmap(SvgPixmap(m_strShownBitmap, PICTURE_SIZE, m_shownRatio));
}

bool CTarvoView::eventFilter(QObject* watched, QEvent* event)
{
    // A window that moves to a screen of another pixel ratio is painted anew: the picture
    // follows it then, so that the poll need not ask for the ratio every second.
    if (watched == m_pUi->connectionPicture && event->type() == QEvent::Paint &&
        !m_strShownBitmap.isEmpty() &&
        m_pUi->connectionPicture->devicePixelRatioF() != m_shownRatio) {
        RenderConnectionPicture();
    }
    return CFormView::eventFilter(watched, event);
}

void CTarvoView::SetCommandsEnabled(bool enabled)
{
    m_pUi->startCourseButton->setEnabled(enabled);
    m_pUi->startSystemButton->setEnabled(enabled);
    m_pUi->settingButton->setEnabled(enabled);
    m_pUi->startLogButton->setEnabled(enabled);
}

void CTarvoView::PaintDeviceVersion()
{
    // Pink marks a device whose system data is not the newest, whatever the static shows; its
    // text is black on it under any theme. Otherwise the version stands on the form's colours.
    const bool outdated =
        IsSystemDataOutdated(Doc().m_strDeviceVersion, Doc().m_strLatestSystemVersion);
    QPalette colours = palette();
    if (outdated) {
        colours.setColor(QPalette::Window, PINK);
        colours.setColor(QPalette::WindowText, Qt::black);
    }
    // What the colour shows is said too, for a golfer who does not see it.
    const QString said =
        outdated ? ToQString(OwnText(EOwnText::NOT_NEWEST_SYSTEM, App().Language())) : QString();
    // The poll asks every second: the label is touched only when what it shows changes.
    if (m_pUi->deviceVersion->testAttribute(Qt::WA_SetPalette) &&
        m_pUi->deviceVersion->palette() == colours && m_pUi->deviceVersion->toolTip() == said) {
        return;
    }
    m_pUi->deviceVersion->setPalette(colours);
    m_pUi->deviceVersion->setToolTip(said);
    m_pUi->deviceVersion->setAccessibleDescription(said);
}

void CTarvoView::OnStartCourseUpdate()
{
    Doc().m_nUpdateType = UPDATE_TYPE_COURSE;
    Doc().m_nAreaIndex = CourseAreaIndex(Doc().m_strModel, m_pUi->areaChoice->currentIndex());
    App().SwitchView(VIEW_UPDATE);
}

void CTarvoView::OnStartSystemUpdate()
{
    Doc().m_nUpdateType = UPDATE_TYPE_SYSTEM;
    App().SwitchView(VIEW_UPDATE);
}

void CTarvoView::OnFavorites()
{
    App().SwitchView(VIEW_FAVORITES);
}

void CTarvoView::OnLocationLog()
{
    App().SwitchView(VIEW_LOG);
}

void CTarvoView::OnWebSite()
{
    OpenPage(ToQString(CTarvoDoc::GetWebSiteUrl(App().Language(), Doc().Links().settings)));
}

void CTarvoView::OnLogPage()
{
    OpenPage(ToQString(CTarvoDoc::GetLogPageUrl(App().Language(), Doc().Links().settings)));
}

}  // namespace kiro::ui
