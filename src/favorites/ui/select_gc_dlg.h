#pragma once

#include <QDialog>
#include <QIcon>
#include <memory>

#include "favorites/catalog_walk.h"
#include "shell/ui/form_view.h"

namespace Ui {
class CSelectGCDlg;
}

namespace kiro {
struct CItemListResult;
}

namespace kiro::ui {

// The course selection: walks the service's catalogue one level per list request, passing
// through levels that hold a single entry, until a course is chosen (Accepted, the course in
// the document's selection) or the walk is left (Rejected).
//
// Each request brings its own list, which the dialog copies into the document's item list on
// the UI thread when its message arrives. A request still running when the dialog ends is
// abandoned: its message goes to a dialog that no longer takes it, and it never writes the
// document, so a later dialog's walk is not disturbed.
class CSelectGCDlg final : public QDialog {
    Q_OBJECT

public:
    CSelectGCDlg(const CFormLinks& links, QWidget* parent);
    ~CSelectGCDlg() override;

    int Level() const { return m_walk.Level(); }
    // From the start of a list request until its message arrives.
    bool RequestRunning() const { return m_pRequest != nullptr; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CRequestAlerts;

    void StartItemList();
    void OnListMessage(EPostedMessage message);
    void OnListArrived();
    void OnRequestFailed();
    void SelectEntry(std::size_t index);
    void Back();
    void OnListActivated();
    void FillList();
    void FitColumns();
    void ShowLegend(bool shown);

    std::unique_ptr<Ui::CSelectGCDlg> m_pUi;
    CFormLinks m_links;
    CCatalogWalk m_walk;
    std::shared_ptr<CItemListResult> m_pRequest;
    std::shared_ptr<CRequestAlerts> m_pAlerts;
    bool m_bEnded = false;
    std::size_t m_nLongestName = 0;
    QIcon m_iconEmpty;
    QIcon m_iconFlag;
};

}  // namespace kiro::ui
