#pragma once

#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "common/wide_text.h"
#include "shell/ui/form_view.h"

namespace Ui {
class CTarvoView;
}

namespace kiro::ui {

// 1 while exactly one device is attached and its identity has been read.
extern int g_bConnected;

// The main form: the start-up sequence, the once-a-second device poll while it is visible,
// and the commands that lead to the other forms and to the maker's web pages.
class CTarvoView final : public CFormView {
    Q_OBJECT

public:
    static constexpr int POLL_INTERVAL_MS = 1000;

    CTarvoView(const CFormLinks& links, int childId, QWidget* parent);
    ~CTarvoView() override;

    // Language choice, texts, pictures, tool version check and area list. A failure queues
    // the close of the program.
    void OnInitialUpdate() override;
    QWidget* FirstFocus() override { return FirstTabStop(); }
    // The next poll reads the attached device afresh (CTarvoApp::ReadDeviceAgain).
    void ReadDeviceAgain() { g_bConnected = 0; }

protected:
    void OnShowForm() override;
    void OnHideForm() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the connected form was last filled from.
    struct CShownDevice {
        WideText version;
        WideText model;
        WideText serviceCode;
        WideText latest;
        int language = 0;
        bool operator==(const CShownDevice&) const = default;
    };

    void SetTexts();
    bool CheckToolVersion();
    bool LoadAreaList();
    void OnPollTick();
    void ShowConnected();
    CShownDevice DeviceToShow() const;
    void ShowDisconnected();
    void ShowConnectionPicture(bool connected);
    // Draws the picture shown at the label's pixel ratio now.
    void RenderConnectionPicture();
    void SetCommandsEnabled(bool enabled);
    void PaintDeviceVersion();

    void OnStartCourseUpdate();
    void OnStartSystemUpdate();
    void OnFavorites();
    void OnLocationLog();
    void OnWebSite();
    void OnLogPage();

    std::unique_ptr<Ui::CTarvoView> m_pUi;
    QTimer m_pollTimer;       // timer 1
    bool m_bStarted = false;  // start-up went through: the poll may run
    QString m_strConnectedBitmap;
    QString m_strDisconnectedBitmap;
    QString m_strConnectedName;
    QString m_strDisconnectedName;
    QString m_strShownBitmap;  // what the picture shows now, at which pixel ratio
    qreal m_shownRatio = 0;
    std::optional<CShownDevice> m_shownDevice;  // none while the form shows no device
};

}  // namespace kiro::ui
