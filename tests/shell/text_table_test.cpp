/*
 * Pins the contents and the edge behaviour of the text table, which holds one text per id and
 * language and answers in the language its public m_nLanguage names. Most tests read through
 * TextIn, which sets that field and then asks for the text, so a table keeps the language of the
 * last lookup. Some tests compare exact wordings, others look at properties over all ids:
 * emptiness, script, placeholders and line breaks. The rest cover copies, overwriting, bad
 * indexes, the UTF-8 form and the list of language names.
 */
#include "shell/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kiro {
namespace {

constexpr int JA = LANGUAGE_JAPANESE;
constexpr int EN = LANGUAGE_ENGLISH;
constexpr int KO = LANGUAGE_KOREAN;
constexpr int ZH_HANS = LANGUAGE_CHINESE_SIMPLIFIED;
constexpr int ZH_HANT = LANGUAGE_CHINESE_TRADITIONAL;
// The one id whose text is empty in every language; any other empty text counts as a missing one.
constexpr int EMPTY_TEXT_ID = 32;

// Leaves the chosen language set in the caller's table, so a later direct GetText on the same
// table answers in it too.
WideText TextIn(CTextTable& table, int id, int language)
{
    table.m_nLanguage = language;
    return table.GetText(id);
}

// Both bounds are included. The test works on UTF-16 units, so a character beyond U+FFFF is seen
// as two surrogates (U+D800 to U+DFFF), which fall in none of the ranges used below.
bool Contains(const WideText& text, char16_t lo, char16_t hi)
{
    for (const char16_t unit : text) {
        if (unit >= lo && unit <= hi) {
            return true;
        }
    }
    return false;
}

// Spans the Hiragana and Katakana blocks, which adjoin. The long vowel mark U+30FC lies inside and
// counts as kana.
bool HasKana(const WideText& text)
{
    return Contains(text, u'\u3040', u'\u30FF');
}

// Hangul is spread over three blocks: whole syllables, combining letters and stand-alone
// compatibility letters. A single letter left in a text is therefore found as well as a full
// syllable.
bool HasHangul(const WideText& text)
{
    return Contains(text, u'\uAC00', u'\uD7AF') || Contains(text, u'\u1100', u'\u11FF') ||
           Contains(text, u'\u3130', u'\u318F');
}

// Japanese and Chinese share this block, so a match shows that ideographs are present but not
// which of the two languages wrote them.
bool HasHan(const WideText& text)
{
    return Contains(text, u'\u4E00', u'\u9FFF');
}

std::size_t CountOf(const WideText& text, std::u16string_view what)
{
    std::size_t count = 0;
    // The search resumes one unit after the start of the last match, so overlapping matches count:
    // "aa" is found twice in "aaa".
    for (auto pos = text.find(what); pos != WideText::npos; pos = text.find(what, pos + 1)) {
        ++count;
    }
    return count;
}

TEST(TextTable, EveryIdHasATextInEveryLanguageButTheEmptyOne)
{
    CTextTable table;
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        for (int id = 0; id < CTextTable::TEXT_COUNT; ++id) {
            SCOPED_TRACE(testing::Message() << "id " << id << ", language " << language);
            // Comparing the two truth values checks both directions: a missing text fails, and so
            // does a text that turns up under the empty id.
            EXPECT_EQ(TextIn(table, id, language).empty(), id == EMPTY_TEXT_ID);
        }
    }
}

// One expected wording. Ids 0 to 52 each have a Japanese and an English row; the other three
// languages are pinned for a few ids only and are otherwise covered by the property tests below.
struct GivenText {
    int id;
    int language;
    const char16_t* expected;
};

// Texts fixed by the product, odd spellings and trailing blanks included.
// clang-format off
constexpr GivenText GIVEN_TEXTS[] = {
    {0, JA, u"全世界"},
    {0, EN, u"World"},
    {0, KO, u"전세계"},
    {0, ZH_HANS, u"全世界"},
    {0, ZH_HANT, u"全世界"},
    {1, JA, u"日本"},
    {1, EN, u"Japan"},
    {2, JA, u"韓国"},
    {2, EN, u"Korea"},
    {3, JA, u"中国,台湾"},
    {3, EN, u"China, Taiwan"},
    {3, KO, u"중국, 대만"},
    {3, ZH_HANS, u"台湾"},
    {3, ZH_HANT, u"台灣"},
    {4, JA, u"フィリピン"},
    {4, EN, u"Philippin"},
    {5, JA, u"アメリカ"},
    {5, EN, u"USA"},
    {6, JA, u"処理を中断しました"},
    {6, EN, u"Operation aborted"},
    {7, JA, u"完了しました"},
    {7, EN, u"Complete"},
    {8, JA, u"端末との接続でエラーが発生しました"},
    {8, EN, u"Communication failed with device"},
    {9, JA, u"接続は1台のみにしてください"},
    {9, EN, u"Please connect one device at a time."},
    {10, JA, u"端末との通信でエラーが発生しました"},
    {10, EN, u"Communication failure"},
    {11, JA,
     u"ダウンロード中です。\n\n"
     u"端末を取り外したり、PCの電源を切ったりしないでください。"},
    {11, EN, u"Downloading data.\n\nDo not remove the device or shut down the PC."},
    {12, JA, u"ダウンロードに失敗しました"},
    {12, EN, u"Failed to download."},
    {13, JA,
     u"データ書き換え中です。\n\n"
     u"端末を取り外したり、PCの電源を切ったりしないでください。"},
    {13, EN, u"Overwriting data.\n\nDo not remove the device or shut down the PC."},
    {14, JA, u"書き込みに失敗しました"},
    {14, EN, u"Failed to write"},
    {15, JA, u"残り 約 %d 分"},
    {15, EN, u"Remaining time %d minutes"},
    {15, KO, u"약 %d 분 남았습니다."},
    {15, ZH_HANS, u"剩余时间 %d 分钟"},
    {15, ZH_HANT, u"剩餘時間 %d 分鐘"},
    {16, JA, u"サーバー接続エラー"},
    {16, EN, u"Server connection error"},
    {17, JA,
     u"ツールの新しいバージョンが公開されています。最新版のツールをご利用ください。\n\n"
     u"アプリケーションを終了します"},
    {17, EN, u"New version of the tool is available to install. "},
    {18, JA, u"終了"},
    {18, EN, u"Exit"},
    {19, JA, u"キャンセル"},
    {19, EN, u"Cancel"},
    {20, JA, u"開始"},
    {20, EN, u"Start"},
    {21, JA, u"ゴルフ場データ更新"},
    {21, EN, u"Golf course information update"},
    {22, JA, u"ゴルフ場データを最新のものに更新します"},
    {22, EN, u"Update the golf course data to the latest version"},
    {23, JA, u"「全世界」データはZadid Azerに対応していません"},
    {23, EN, u"[World] golf course data is unavailable for the Zadid Azer"},
    {24, JA, u"対象エリア"},
    {24, EN, u"Available country/region"},
    {25, JA, u"システムデータ更新"},
    {25, EN, u"System data update"},
    {26, JA, u"ファームウェアや画面レイアウトなどを変更、更新します"},
    {26, EN, u"Update firmware and display layout"},
    {27, JA, u"サービスコード (お持ちの場合のみ)"},
    {27, EN, u"Service code (if applicable)"},
    {28, JA, u"最新："},
    {28, EN, u"Latest:"},
    {29, JA, u"端末："},
    {29, EN, u"Current:"},
    {30, JA, u"お気に入りゴルフ場"},
    {30, EN, u"Favorite golf course"},
    {31, JA, u"お気に入りゴルフ場を設定します"},
    {31, EN, u"Select favorite golf courses"},
    {32, JA, u""},
    {32, EN, u""},
    {32, KO, u""},
    {32, ZH_HANS, u""},
    {32, ZH_HANT, u""},
    {33, JA, u"設定"},
    {33, EN, u"Setting"},
    {34, JA, u"地点データ取得"},
    {34, EN, u"Acquiring positions marked"},
    {35, JA,
     u"Marvaログ用に地点データを取り込みます。\n"
     u"Marvaログのアップデートには、Parvelaウェブサイトでの会員登録(無料)が必要です。"},
    {35, EN,
     u"Loading map data for Marva Log\n"
     u"Membership registration (Free) is required to upload Marva Log "},
    {36, JA, u"Marvaログページ"},
    {36, EN, u"MarvaLog page"},
    {36, KO, u"Marva로그 이동"},
    {36, ZH_HANS, u"MarvaLog网站"},
    {36, ZH_HANT, u"MarvaLog網站"},
    {37, JA, u"Parvela\nWebサイト"},
    {37, EN, u"Parvela\nwebsite"},
    {37, KO, u"Parvela\n웹사이트로 이동"},
    {37, ZH_HANS, u"Parvela网站"},
    {37, ZH_HANT, u"Parvela網站"},
    {38, JA, u"ダウンロード"},
    {38, EN, u"Download"},
    {39, JA, u"書き込み"},
    {39, EN, u"Write"},
    {40, JA, u"お気に入りリストを読み込み中"},
    {40, EN, u"Loading the favorite golf courses"},
    {41, JA, u"リストのゴルフ場名確認中"},
    {41, EN, u"Checking on the golf course data"},
    {42, JA,
     u"変更したいお気に入りスロットをダブルクリックしてください"},
    {42, EN, u"Double-click on a favorite slot that you want to change"},
    {43, JA, u"スロット"},
    {43, EN, u"Slot"},
    {44, JA, u"ゴルフ場"},
    {44, EN, u"golf course"},
    {45, JA, u"更新"},
    {45, EN, u"Update"},
    {46, JA, u"○"},
    {46, EN, u"○"},
    {46, KO, u"○"},
    {46, ZH_HANS, u"○"},
    {46, ZH_HANT, u"○"},
    {47, JA, u"更新が必要なゴルフ場データ"},
    {47, EN, u"Golf course data that needs updating"},
    {48, JA, u"データがありません"},
    {48, EN, u"NO Data"},
    {49, JA, u"ゴルフ場選択"},
    {49, EN, u"Select Golf Course"},
    {50, JA, u"Zadid Azer対応コース"},
    {50, EN, u"Compatible with Zadid Azer"},
    {51, JA, u"Marvaログファイル (*.kvt)|*.kvt|すべてのファイル (*.*)|*.*||"},
    {51, EN, u"MarvaLog file (*.kvt)|*.kvt|all files (*.*)|*.*||"},
    {51, KO, u"Marva로그 파일 (*.kvt)|*.kvt|모든 파일 (*.*)|*.*||"},
    {51, ZH_HANS, u"MarvaLog档案 (*.kvt)|*.kvt|所有档案 (*.*)|*.*||"},
    {51, ZH_HANT, u"MarvaLog檔案 (*.kvt)|*.kvt|所有檔案 (*.*)|*.*||"},
    {52, JA,
     u"Marvaログデータ読み込み中です\r\n"
     u"スクリーンセーバーや省電力モードは\r\n"
     u"起動しないようにしてください"},
    {52, EN, u"Loading data.\n\nDo not remove or turn off the device."},
};
// clang-format on

TEST(TextTable, FixedTextsAreExact)
{
    CTextTable table;
    for (const auto& given : GIVEN_TEXTS) {
        SCOPED_TRACE(testing::Message() << "id " << given.id << ", language " << given.language);
        // The expected side is a plain pointer, but the other side is a string object, so the
        // characters are compared and not the addresses.
        EXPECT_EQ(TextIn(table, given.id, given.language), given.expected);
    }
}

TEST(TextTable, StartsInJapanese)
{
    // Being const, the table can't have its language set by the test, so both checks see what the
    // constructor chose.
    const CTextTable table;
    EXPECT_EQ(table.m_nLanguage, JA);
    EXPECT_EQ(table.GetText(7), u"完了しました");
}

TEST(TextTable, ChangingAReturnedTextLeavesTheTableAlone)
{
    const CTextTable table;
    // The copy is changed both in place and by growing it, since either could reach the table if
    // the string shared its storage.
    WideText text = table.GetText(6);
    text[0] = u'X';
    text += u"!";
    EXPECT_EQ(table.GetText(6), u"処理を中断しました");
}

TEST(TextTable, SetTextFillsOneIdInLanguageOrder)
{
    CTextTable table;
    // Five different values are used so that two swapped arguments show up as a wrong text at a
    // definite language index.
    table.SetText(1, u"ja", u"en", u"ko", u"hans", u"hant");
    const char16_t* const expected[] = {u"ja", u"en", u"ko", u"hans", u"hant"};
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        SCOPED_TRACE(language);
        EXPECT_EQ(TextIn(table, 1, language), expected[language]);
    }
    // The neighbours on either side keep their texts.
    EXPECT_EQ(TextIn(table, 0, ZH_HANT), u"全世界");
    // Last language of the id before and first language of the id after: the two cells a write
    // shifted by one would hit if the texts lie row by row.
    EXPECT_EQ(TextIn(table, 2, JA), u"韓国");

    // A null argument is stored as an empty text; it neither keeps the old wording nor falls back
    // to another language.
    table.SetText(2, u"a", nullptr, u"c", u"d", u"e");
    EXPECT_EQ(TextIn(table, 2, EN), u"");
}

TEST(TextTable, IndexesOutsideTheTableGiveEmptyTexts)
{
    CTextTable table;
    // TEXT_COUNT is the first id past the end, next to the last valid one; -1 and 1000 cover the
    // other side and a distant id.
    for (const int id : {-1, CTextTable::TEXT_COUNT, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(table.GetText(id), u"");
        table.SetText(id, u"x", u"x", u"x", u"x", u"x");  // ignored
    }
    for (const int language : {-1, CTextTable::LANGUAGE_COUNT}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(TextIn(table, 0, language), u"");
    }
    // The last id, 52, must still have its own wording after the ignored SetText calls, which
    // shows that none of them spilled into the final row. TextIn also replaces the invalid
    // language left by the loop above.
    EXPECT_EQ(TextIn(table, CTextTable::TEXT_COUNT - 1, EN),
              u"Loading data.\n\nDo not remove or turn off the device.");
}

TEST(TextTable, Utf8FormMatchesTheWideText)
{
    CTextTable table;
    table.m_nLanguage = KO;
    // Escapes fix the exact bytes whatever the encoding of the source. Each syllable takes three
    // of them: EC A0 84 is U+C804, the first one.
    EXPECT_EQ(table.GetTextUtf8(0), "\xEC\xA0\x84\xEC\x84\xB8\xEA\xB3\x84");  // 전세계
    table.m_nLanguage = EN;
    // The trailing blank belongs to the text and must survive the conversion.
    EXPECT_EQ(table.GetTextUtf8(17), "New version of the tool is available to install. ");
    EXPECT_EQ(table.GetTextUtf8(EMPTY_TEXT_ID), "");
}

TEST(TextTable, EachLanguageKeepsToItsOwnScript)
{
    CTextTable table;
    for (int id = 0; id < CTextTable::TEXT_COUNT; ++id) {
        SCOPED_TRACE(testing::Message() << "id " << id);
        const WideText ja = TextIn(table, id, JA);
        const WideText en = TextIn(table, id, EN);
        const WideText ko = TextIn(table, id, KO);
        const WideText hans = TextIn(table, id, ZH_HANS);
        const WideText hant = TextIn(table, id, ZH_HANT);

        // Only Hangul can be ruled out for Japanese, because its Han characters are shared with
        // the Chinese rows.
        EXPECT_FALSE(HasHangul(ja));
        for (const char16_t unit : en) {
            // English is held to ASCII, which also keeps out full-width punctuation. The
            // exception, U+25CB, is the circle of text 46, which is the same in all five
            // languages.
            EXPECT_TRUE(unit < 0x80 || unit == u'\u25CB') << static_cast<int>(unit);
        }
        for (const WideText* text : {&ko, &hans, &hant}) {
            EXPECT_FALSE(HasKana(*text)) << WideToUtf8(*text);
        }
        EXPECT_FALSE(HasHangul(hans)) << WideToUtf8(hans);
        EXPECT_FALSE(HasHangul(hant)) << WideToUtf8(hant);
        // Kana marks a row that needs translating. Rows without it are skipped, since an equal
        // Chinese text may be right: text 0 reads the same in Japanese and in both Chinese forms.
        if (HasKana(ja)) {
            // A row the Japanese writes in its own script is translated, not copied over.
            EXPECT_TRUE(HasHangul(ko)) << WideToUtf8(ko);
            EXPECT_TRUE(HasHan(hans)) << WideToUtf8(hans);
            EXPECT_TRUE(HasHan(hant)) << WideToUtf8(hant);
        }
    }
}

TEST(TextTable, SimplifiedAndTraditionalScriptsStayApart)
{
    // Pairs of (simplified, traditional) forms of characters the two Chinese rows use.
    constexpr std::u16string_view SIMPLIFIED =
        u"国湾时钟余载数据设备请连错误发与线尔场统务码网档"
        u"读确认选择没写开结关脑电应护启导传会员费变画适于"
        u"区获点栏双击单为韧让处户这";
    constexpr std::u16string_view TRADITIONAL =
        u"國灣時鐘餘載數據設備請連錯誤發與線爾場統務碼網檔"
        u"讀確認選擇沒寫開結關腦電應護啟導傳會員費變畫適於"
        u"區獲點欄雙擊單為韌讓處戶這";
    // The loop pairs the two strings by index, so an inserted character must go into both at the
    // same place. The length check catches one added to a single side at compile time.
    static_assert(SIMPLIFIED.size() == TRADITIONAL.size());

    CTextTable table;
    for (int id = 0; id < CTextTable::TEXT_COUNT; ++id) {
        const WideText hans = TextIn(table, id, ZH_HANS);
        const WideText hant = TextIn(table, id, ZH_HANT);
        for (std::size_t i = 0; i < SIMPLIFIED.size(); ++i) {
            // A character with the same form in both scripts would otherwise be forbidden in both
            // rows.
            if (SIMPLIFIED[i] == TRADITIONAL[i]) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "id " << id << ", pair " << i);
            // Each row is searched for the other script's form, so a line pasted from the wrong
            // Chinese column fails and names the id and the pair.
            EXPECT_EQ(hans.find(TRADITIONAL[i]), WideText::npos) << WideToUtf8(hans);
            EXPECT_EQ(hant.find(SIMPLIFIED[i]), WideText::npos) << WideToUtf8(hant);
        }
    }
}

TEST(TextTable, PlaceholdersAndLineBreaksSurviveTranslation)
{
    CTextTable table;
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        for (int id = 0; id < CTextTable::TEXT_COUNT; ++id) {
            SCOPED_TRACE(testing::Message() << "id " << id << ", language " << language);
            const WideText text = TextIn(table, id, language);
            // Callers format text 15 with printf rules; any other '%' would be read as one.
            EXPECT_EQ(CountOf(text, u"%"), id == 15 ? 1u : 0u);
            if (id == 15) {
                EXPECT_EQ(CountOf(text, u"%d"), 1u);
            }
        }
    }
    // The Japanese paragraphing is kept where the translation follows the Japanese.
    for (const int id : {11, 13, 17, 35, 52}) {
        // Only "\n" is counted, so "\r\n" is one break as well. Japanese text 52 has two "\r\n"
        // and gives 2, which a translation may match with bare "\n".
        const std::size_t breaks = CountOf(TextIn(table, id, JA), u"\n");
        // English is left out because its fixed wordings break differently: text 17 has no break
        // there, against two in Japanese.
        for (const int language : {KO, ZH_HANS, ZH_HANT}) {
            SCOPED_TRACE(testing::Message() << "id " << id << ", language " << language);
            EXPECT_EQ(CountOf(TextIn(table, id, language), u"\n"), breaks);
        }
    }
}

TEST(LanguageNames, ListAndPrompt)
{
    // Indexed by language number, so the order here must follow the LANGUAGE_ constants.
    const char16_t* const expected[] = {u"日本語", u"English", u"한국어", u"中文(簡体字)",
                                        u"中文(繁体字)"};
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        EXPECT_EQ(LanguageName(language), expected[language]);
    }
    // Numbers just outside the range give an empty name, unlike the own texts, which fall back to
    // English.
    EXPECT_EQ(LanguageName(-1), u"");
    EXPECT_EQ(LanguageName(CTextTable::LANGUAGE_COUNT), u"");
    // The prompt takes no language: one string holds the request in all five, separated by blank
    // lines.
    EXPECT_EQ(LanguagePrompt(),
              u"言語を選択してください\n\nSelect language\n\n언어선택\n\n语言选择\n\n語言選擇");
}

}  // namespace
}  // namespace kiro
