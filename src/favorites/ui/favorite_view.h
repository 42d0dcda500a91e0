#pragma once

#include <QIcon>
#include <QPointer>
#include <memory>

#include "shell/ui/form_view.h"

namespace Ui {
class CFavoriteView;
}

namespace kiro::ui {

class CSelectGCDlg;

// The favourites form: each showing reads the device's slot table and the courses' names
// and stamps, lists slots 1 to 15 (7 on the compact model) with an update mark where the
// device's data is out of date, puts a course chosen in the selection dialog into a slot,
// and hands the marked slots to the update form.
class CFavoriteView final : public CFormView {
    Q_OBJECT

public:
    CFavoriteView(const CFormLinks& links, int childId, QWidget* parent);
    ~CFavoriteView() override;

    void OnInitialUpdate() override;
    QWidget* FirstFocus() override;

protected:
    void OnShowForm() override;
    void keyPressEvent(QKeyEvent* event) override;
    void OnWorkerMessage(EPostedMessage message, int wParam) override;

private:
    void StartFavoriteRead();
    void StartCourseNames();
    void OnLoadFailed(bool fromService);
    void FillSlotList();
    void RefreshUpdateButton();
    void SetStatus(int textId);
    void SetLoading(bool loading);

    void ChangeSlot();
    void OnSlotChosen(int slot, int result);
    void OnCancel();
    void OnUpdate();

    std::unique_ptr<Ui::CFavoriteView> m_pUi;
    // From the start of a load until its names have arrived, the worker owns the slot table:
    // the commands that would read or change it wait.
    bool m_bLoading = false;
    QPointer<CSelectGCDlg> m_pDialog;
    QIcon m_iconEmpty;
    QIcon m_iconUpdate;
};

}  // namespace kiro::ui
