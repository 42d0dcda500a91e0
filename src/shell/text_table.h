#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/languages.h"
#include "common/wide_text.h"

namespace kiro {

// The name of a language as the language list shows it, in its own script; empty for an
// index outside 0..4.
std::u16string_view LanguageName(int language);

// The prompt of the language choice, one line per language, for a user who reads none of the
// others yet.
std::u16string_view LanguagePrompt();

// Every text the forms and their message boxes show, each in five languages. Filled once at
// construction and read-only afterwards, so worker threads may read it without a lock.
class CTextTable {
public:
    static constexpr int TEXT_COUNT = 53;
    static constexpr int LANGUAGE_COUNT = 5;

    // Chosen once at start-up, before any worker thread runs; 0..4.
    int m_nLanguage = 0;

    CTextTable();

    // Fills every id; the constructor has already done so.
    void InitTexts();
    // Stores the five translations of one id; an id outside 0..52 is ignored.
    void SetText(int id, const char16_t* ja, const char16_t* en, const char16_t* ko,
                 const char16_t* zhHans, const char16_t* zhHant);

    // A copy of text `id` in the language of the run. An id or language outside the table
    // yields the empty text rather than reading past it.
    WideText GetText(int id) const;
    std::string GetTextUtf8(int id) const;

private:
    // Text id in language n lies at id * LANGUAGE_COUNT + n: one id's translations side by side.
    std::array<WideText, std::size_t{TEXT_COUNT} * LANGUAGE_COUNT> m_strTexts;
};

}  // namespace kiro
