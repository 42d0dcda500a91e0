/*
 * Checks the lookup of the program's own texts by id and language: every id must have a non-empty
 * wording in each language, and the Japanese, Korean and Simplified Chinese must differ from the
 * English. A language number outside the table falls back to English, while the end marker COUNT
 * gives an empty text.
 */
#include "shell/own_texts.h"

#include <gtest/gtest.h>

#include "shell/text_table.h"

namespace kiro {
namespace {

// Every own text is worded in every language, none left in English by a copied row.
TEST(OwnTexts, EveryTextIsWordedInEveryLanguage)
{
    for (int id = 0; id < static_cast<int>(EOwnText::COUNT); ++id) {
        const auto text = static_cast<EOwnText>(id);
        for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
            EXPECT_FALSE(OwnText(text, language).empty()) << id << " in " << language;
        }
        EXPECT_NE(OwnText(text, LANGUAGE_JAPANESE), OwnText(text, LANGUAGE_ENGLISH)) << id;
        EXPECT_NE(OwnText(text, LANGUAGE_KOREAN), OwnText(text, LANGUAGE_ENGLISH)) << id;
        EXPECT_NE(OwnText(text, LANGUAGE_CHINESE_SIMPLIFIED), OwnText(text, LANGUAGE_ENGLISH))
            << id;
    }
}

TEST(OwnTexts, ALanguageOutsideTheFiveReadsEnglish)
{
    // The languages are numbered 0 to 4, so 5 is the first number past the end.
    for (const int language : {-1, 5, 99}) {
        EXPECT_EQ(OwnText(EOwnText::CONNECTED, language), u"Connected") << language;
    }
    EXPECT_TRUE(OwnText(EOwnText::COUNT, LANGUAGE_ENGLISH).empty());
}

}  // namespace
}  // namespace kiro
