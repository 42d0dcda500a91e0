#include "shell/ui/lang_dlg.h"

#include "shell/text_table.h"
#include "shell/ui/qt_text.h"
#include "ui_lang_dlg.h"

namespace kiro::ui {

CLangDlg::CLangDlg(QWidget* parent) : QDialog(parent), m_pUi(std::make_unique<Ui::CLangDlg>())
{
    m_pUi->setupUi(this);
    // A caption without a close box: the dialog ends with OK or Escape only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(m_pUi->okButton, &QPushButton::clicked, this, &QDialog::accept);
    OnInitDialog();
}

CLangDlg::~CLangDlg() = default;

void CLangDlg::OnInitDialog()
{
    m_strPrompt = ToQString(LanguagePrompt());
    m_pUi->prompt->setText(m_strPrompt);
    m_pUi->prompt->setAccessibleName(m_strPrompt);
    m_pUi->languageList->clear();
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        m_pUi->languageList->addItem(ToQString(LanguageName(language)));
    }
    m_pUi->languageList->setAccessibleName(QStringLiteral("Language"));
    m_pUi->languageList->setCurrentIndex(0);
    connect(m_pUi->languageList, &QComboBox::currentIndexChanged, this, &CLangDlg::OnSelChange);
    m_pUi->languageList->setFocus();
}

void CLangDlg::OnSelChange(int index)
{
    m_nLangIndex = index;
}

}  // namespace kiro::ui
