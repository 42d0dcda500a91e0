#include "shell/text_table.h"

namespace kiro {

namespace {

constexpr std::array<std::u16string_view, CTextTable::LANGUAGE_COUNT> LANGUAGE_NAMES = {
    u"日本語", u"English", u"한국어", u"中文(簡体字)", u"中文(繁体字)",
};

constexpr std::u16string_view LANGUAGE_PROMPT =
    u"言語を選択してください\n\nSelect language\n\n언어선택\n\n语言选择\n\n語言選擇";

bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

}  // namespace

std::u16string_view LanguageName(int language)
{
    if (!InRange(language, CTextTable::LANGUAGE_COUNT)) {
        return {};
    }
    return LANGUAGE_NAMES[static_cast<std::size_t>(language)];
}

std::u16string_view LanguagePrompt()
{
    return LANGUAGE_PROMPT;
}

CTextTable::CTextTable()
{
    InitTexts();
}

void CTextTable::SetText(int id, const char16_t* ja, const char16_t* en, const char16_t* ko,
                         const char16_t* zhHans, const char16_t* zhHant)
{
    if (!InRange(id, TEXT_COUNT)) {
        return;
    }
    const std::array<const char16_t*, LANGUAGE_COUNT> texts = {ja, en, ko, zhHans, zhHant};
    const auto first = static_cast<std::size_t>(id) * LANGUAGE_COUNT;
    for (std::size_t language = 0; language < texts.size(); ++language) {
        m_strTexts[first + language] = texts[language] != nullptr ? texts[language] : u"";
    }
}

WideText CTextTable::GetText(int id) const
{
    // m_nLanguage is a plain member that callers set; an index past the table must not read
    // past it.
    if (!InRange(id, TEXT_COUNT) || !InRange(m_nLanguage, LANGUAGE_COUNT)) {
        return {};
    }
    return m_strTexts[static_cast<std::size_t>(id) * LANGUAGE_COUNT +
                      static_cast<std::size_t>(m_nLanguage)];
}

std::string CTextTable::GetTextUtf8(int id) const
{
    return WideToUtf8(GetText(id));
}

}  // namespace kiro
