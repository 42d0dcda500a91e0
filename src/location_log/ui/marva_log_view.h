#pragma once

#include <QString>
#include <memory>

#include "common/progress_sink.h"
#include "location_log/log_area.h"
#include "shell/ui/form_view.h"

namespace Ui {
class CMarvaLogView;
}

namespace kiro::ui {

// The location-log form: showing it reads the device's log area on a worker, then asks for
// a file and saves the log there byte for byte.
class CMarvaLogView final : public CFormView {
    Q_OBJECT

public:
    CMarvaLogView(const CFormLinks& links, int childId, QWidget* parent);
    ~CMarvaLogView() override;

    void OnInitialUpdate() override;
    QWidget* FirstFocus() override;

protected:
    void OnShowForm() override;
    void OnWorkerMessage(EPostedMessage message, int wParam) override;

private:
    // The 64 KB buffer and the cancel flag, shared with the read so the form may go first.
    struct CWork {
        CancelFlag cancel{0};
        LogBuffer buffer{};
    };

    void StartLogRead();
    void SaveLogFile();
    void OnCancel();

    std::unique_ptr<Ui::CMarvaLogView> m_pUi;
    std::shared_ptr<CWork> m_pWork = std::make_shared<CWork>();
    QString m_strNotice;
};

// The save dialog's filter in Qt's syntax, from the table's "Name (*.kvt)|*.kvt|...||".
// "*.*" becomes "*", which matches every file here, names without a dot included.
QString QtFileFilter(const QString& tableFilter);

}  // namespace kiro::ui
