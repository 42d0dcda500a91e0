#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "common/progress_sink.h"
#include "shell/ui/form_view.h"
#include "update/package_update.h"

namespace Ui {
class CUpdateView;
}

namespace kiro::ui {

// The update form: showing it downloads the package that the document's update type asks
// for, then writes it to the device, each stage on a worker with its own bar.
class CUpdateView final : public CFormView {
    Q_OBJECT

public:
    CUpdateView(const CFormLinks& links, int childId, QWidget* parent);
    ~CUpdateView() override;

    void OnInitialUpdate() override;
    QWidget* FirstFocus() override;

protected:
    void OnShowForm() override;
    void OnWorkerMessage(EPostedMessage message, int wParam) override;

private:
    // What the workers share with the form. A worker holds it too, so the form may go while
    // one still runs.
    struct CWork {
        explicit CWork(const CPackageUpdateLinks& links) : update(links) {}

        CancelFlag cancel{0};
        CPackageUpdate update;
    };

    void StartPackageDownload();
    void ReturnToMainForm(const QString& text);
    void OnDownloadDone();
    void StartPackageWrite();
    void OnCancel();
    void PushTexts();

    std::unique_ptr<Ui::CUpdateView> m_pUi;
    std::shared_ptr<CWork> m_pWork;
    QString m_strNotice;
    QString m_strRemainingTime;
    std::uint64_t m_ftWriteStart = 0;
};

}  // namespace kiro::ui
