#include "shell/ui/lang_dlg.h"

#include <QBoxLayout>
#include <QLabel>

#include "shell/text_table.h"
#include "shell/ui/language_look.h"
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
    ShowPrompt();
    m_pUi->languageList->clear();
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        m_pUi->languageList->addItem(ToQString(LanguageName(language)));
    }
    m_pUi->languageList->setAccessibleName(QStringLiteral("Language"));
    m_pUi->languageList->setCurrentIndex(0);
    connect(m_pUi->languageList, &QComboBox::currentIndexChanged, this, &CLangDlg::OnSelChange);
    m_pUi->languageList->setFocus();
}

void CLangDlg::ShowPrompt()
{
    // A label for each language's line, in that language's face: before the choice the
    // desktop's face would draw the Chinese lines in Japanese glyph forms.
    const QStringList lines = m_strPrompt.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto* layout = qobject_cast<QBoxLayout*>(this->layout());
    for (int language = 0; language < int(lines.size()); ++language) {
        auto* line = new QLabel(lines[language], this);
        line->setObjectName(QStringLiteral("prompt%1").arg(language));
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(Qt::AlignCenter);
        if (language != LANGUAGE_ENGLISH) {
            QFont font = line->font();
            font.setFamilies(LanguageFaces(language) + QStringList{font.family()});
            line->setFont(font);
        }
        layout->insertWidget(language, line);
    }
}

void CLangDlg::OnSelChange(int index)
{
    m_nLangIndex = index;
}

}  // namespace kiro::ui
