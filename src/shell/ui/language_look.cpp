#include "shell/ui/language_look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <array>

#include "shell/text_table.h"

namespace kiro::ui {

namespace {

struct CLanguageQt {
    const char* face;
    const char* translation;  // Qt's catalogue; none for English
};

// In the order of the language index.
constexpr std::array<CLanguageQt, CTextTable::LANGUAGE_COUNT> LANGUAGES = {{
    {"Noto Sans CJK JP", "qtbase_ja"},
    {"Noto Sans CJK JP", nullptr},
    {"Noto Sans CJK KR", "qtbase_ko"},
    {"Noto Sans CJK SC", "qtbase_zh_CN"},
    {"Noto Sans CJK TC", "qtbase_zh_TW"},
}};

const CLanguageQt& LanguageQt(int language)
{
    return LANGUAGES[static_cast<std::size_t>(std::clamp(language, 0, 4))];
}

// Qt hands a new application font to the windows in posted events: delivered now, the forms
// are laid out in it before the frame takes its size.
void SetApplicationFont(const QFont& font)
{
    QApplication::setFont(font);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

}  // namespace

QStringList LanguageFaces(int language)
{
    QStringList faces{QString::fromLatin1(LanguageQt(language).face)};
    // A system without the script's own face still has Han glyphs of some shape.
    const QString fallback = QStringLiteral("Noto Sans CJK JP");
    if (faces.front() != fallback) {
        faces.append(fallback);
    }
    return faces;
}

CLanguageLook::CLanguageLook() : m_systemFont(QApplication::font()) {}

CLanguageLook::~CLanguageLook()
{
    Undo();
}

void CLanguageLook::Apply(int language)
{
    Undo();
    const CLanguageQt& qt = LanguageQt(language);
    if (qt.translation == nullptr) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // Without the translations installed Qt's texts stay English; nothing else changes.
    if (translator->load(QString::fromLatin1(qt.translation),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        m_pTranslator = std::move(translator);
    }
    QFont font = m_systemFont;
    font.setFamilies(LanguageFaces(language) + QStringList{m_systemFont.family()});
    SetApplicationFont(font);
}

void CLanguageLook::Undo()
{
    if (m_pTranslator) {
        QCoreApplication::removeTranslator(m_pTranslator.get());
        m_pTranslator.reset();
    }
    if (QApplication::font() != m_systemFont) {
        SetApplicationFont(m_systemFont);
    }
}

}  // namespace kiro::ui
