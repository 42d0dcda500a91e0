#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CLangDlg;
}

namespace kiro::ui {

// The language choice at every start. The caller runs it modally and reads m_nLangIndex
// afterwards, however it was closed: OK and Escape both keep what the list shows.
class CLangDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CLangDlg(QWidget* parent = nullptr);
    ~CLangDlg() override;

    int m_nLangIndex = 0;
    QString m_strPrompt;

private:
    void OnInitDialog();
    void ShowPrompt();
    void OnSelChange(int index);

    std::unique_ptr<Ui::CLangDlg> m_pUi;
};

}  // namespace kiro::ui
