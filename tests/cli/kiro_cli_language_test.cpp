// The tool's own messages in the language of the locale or of --lang.
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

// Checks that messages, labels, questions and answers follow the language of the locale or of
// --lang, down to column alignment and the bytes of the terminal's codeset. The tests run one
// command under several languages and look for a phrase that belongs to each. Locale() builds the
// environment for this: since it sets an LC_ALL entry of its own, Kiro() does not add its default
// of C, and LANG decides.
ChildOptions Locale(const std::string& lang)
{
    ChildOptions options;
    options.env["LC_ALL"] = "";
    options.env["LC_MESSAGES"] = "";
    options.env["LANG"] = lang;
    return options;
}

TEST_F(KiroCli, TheLocaleChoosesTheLanguageAndLangOverridesIt)
{
    // Without a device, info ends at once with exit code 3 and a short message, which makes it a
    // simple probe for the language.
    DetachAll();
    struct Case {
        Args args;
        ChildOptions options;
        std::string shows;
    };
    // A locale without messages of its own, such as French, falls back to English. --lang takes a
    // tag or a number, before or after the command: 4 gives the same text as zh_TW.
    const std::vector<Case> cases = {
        {{"info"}, Locale("ja_JP.UTF-8"), "端末が接続されていません。"},
        {{"info"}, Locale("zh_TW.UTF-8"), "未連接裝置。"},
        {{"info"}, Locale("zh_SG.UTF-8"), "未连接设备。"},
        {{"info"}, Locale("ko_KR.UTF-8"), "연결된 기기가 없습니다."},
        {{"info"}, Locale("fr_FR.UTF-8"), "No device connected."},
        {{"info"}, {}, "No device connected."},  // the fixture's LC_ALL=C
        {{"--lang", "zh-CN", "info"}, Locale("ja_JP.UTF-8"), "未连接设备。"},
        {{"info", "--lang=en"}, Locale("ja_JP.UTF-8"), "No device connected."},
        {{"--lang", "4", "info"}, {}, "未連接裝置。"},
    };
    for (const Case& c : cases) {
        const ChildResult result = Kiro(c.args, c.options);
        EXPECT_EQ(result.exitCode, 3) << result.err;
        EXPECT_TRUE(Contains(result.err, c.shows)) << c.shows << ": " << result.err;
    }
    // The language also goes to the service, as l.
    Kiro({"areas"}, Locale("zh_HK.UTF-8"));
    // The Hong Kong locale is sent as 4, the number that --lang accepts for the same language.
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=14&l=4"), 1);

    // Unlike a locale, --lang has no fallback: fr is refused here although fr_FR above quietly
    // gives English.
    for (const std::string& bad : std::vector<std::string>{"5", "zh", "fr", ""}) {
        const ChildResult result = Kiro({"--lang", bad, "info"});
        // 2 and not 3: the device is still missing, but the bad option is reported first.
        EXPECT_EQ(result.exitCode, 2) << bad;
        EXPECT_TRUE(Contains(result.err, "--lang")) << result.err;
    }
    // --help stays English whatever the locale.
    EXPECT_TRUE(Contains(Kiro({"--help"}, Locale("ja_JP.UTF-8")).out, "Exit codes:"));
}

TEST_F(KiroCli, ListingsAndLabelsComeInJapaneseAndChineseLinedUp)
{
    struct Case {
        std::string lang;
        std::string modelLine;  // the shortest label, padded to the longest in display cells
        std::string dateLine;   // the longest label
        std::string areasHead;
        std::string level;
    };
    // Each wide character takes two cells. In Japanese the longest label has ten of them and a
    // colon, 21 cells, and two spaces put the value at cell 23; the shortest takes 5, so it needs
    // 18 spaces. In Chinese the sums are 13 + 2 and 5 + 10.
    const std::vector<Case> cases = {
        {"ja", "機種:" + std::string(18, ' ') + "STD", "ゴルフ場データの日付:  170401", "番号",
         "階層 1"},
        {"zh-CN", "型号:" + std::string(10, ' ') + "STD", "球场数据日期:  170401", "序号",
         "第 1 层"},
    };
    for (const Case& c : cases) {
        const ChildResult info = Kiro({"--lang", c.lang, "info"});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        EXPECT_TRUE(Contains(info.out, "\n" + c.modelLine + "\n")) << info.out;
        EXPECT_TRUE(Contains(info.out, "\n" + c.dateLine + "\n")) << info.out;

        const ChildResult areas = Kiro({"--lang", c.lang, "areas"});
        // rfind with position 0 can match only at the start, so this says that the output begins
        // with the heading.
        EXPECT_EQ(areas.out.rfind(c.areasHead, 0), 0u) << areas.out;
        const ChildResult catalog = Kiro({"--lang", c.lang, "catalog"});
        EXPECT_EQ(catalog.out.rfind(c.level + "\n", 0), 0u) << catalog.out;
        // What the user typed is quoted unchanged inside the translated message, and the English
        // wording must not show through.
        const ChildResult unknown = Kiro({"--lang", c.lang, "--yes", "update", "course", "NOPE"});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(Contains(unknown.err, "'NOPE'")) << unknown.err;
        EXPECT_FALSE(Contains(unknown.err, "Unknown area")) << unknown.err;
    }
}

TEST_F(KiroCli, QuestionsRefusalsAndNoticesComeInTheChosenLanguage)
{
    const fs::path file = m_dir.Path() / "round.kvt";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // kiro runs. Its presence is what makes log save refuse below.
    std::ofstream(file) << "keep";
    struct Case {
        Args args;
        std::string ja;
        std::string zhTw;
    };
    // Each command fails for a different reason: the file exists, there is no terminal to ask on,
    // the command is unknown, or it is a near miss.
    const std::vector<Case> cases = {
        {{"log", "save", file.string()},
         "すでにあります。置き換えるには --force",
         "已存在；要取代請加上 --force"},
        {{"update", "system"}, "確認なしで更新するには --yes", "不經詢問直接更新，請加上 --yes"},
        {{"frobnicate"}, "不明なコマンドです", "未知命令"},
        {{"favourites"}, "'favorites' のことですか?", "您是指 'favorites' 嗎？"},
    };
    for (const Case& c : cases) {
        for (const auto& [lang, shows] : {std::pair{"ja", c.ja}, std::pair{"zh-TW", c.zhTw}}) {
            Args args = {"--lang", lang};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ChildResult result = Kiro(args);
            // Only failure is asked for, because the cases do not share one exit code.
            EXPECT_NE(result.exitCode, 0);
            EXPECT_TRUE(Contains(result.err, shows)) << lang << ": " << result.err;
        }
    }

    // On a terminal: the plan, the question and a Japanese yes; text 52's CR LF as LF.
    ChildOptions options;
    options.terminal = true;
    // The prompt shows [y/N], yet the Japanese word for yes has to count as consent.
    options.input = "はい\n";
    const ChildResult yes = Kiro({"--lang", "ja", "update", "system"}, options);
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_TRUE(Contains(yes.err, "システムバージョン:")) << yes.err;
    EXPECT_TRUE(Contains(yes.err, "パッケージのサイズ:")) << yes.err;
    EXPECT_TRUE(Contains(yes.err, "更新しますか? [y/N]")) << yes.err;
    EXPECT_TRUE(Contains(yes.err, "完了しました")) << yes.err;

    // The terminal setting stays from above. A Japanese no to the Chinese question must end as a
    // refusal, with exit code 1.
    options.input = "いいえ\n";
    const ChildResult no = Kiro({"--lang", "zh-CN", "update", "system", "--force"}, options);
    EXPECT_EQ(no.exitCode, 1) << no.err;
    EXPECT_TRUE(Contains(no.err, "要更新吗？[y/N]")) << no.err;
    EXPECT_TRUE(Contains(no.err, "未做任何更改。")) << no.err;

    // The same file that log save refused to replace above; --force lets it through.
    const ChildResult log = Kiro({"--lang", "ja", "log", "save", "--force", file.string()});
    EXPECT_EQ(log.exitCode, 0) << log.err;
    // The match spans the line break, so the two lines must be joined by a bare LF.
    EXPECT_TRUE(Contains(log.err, "Marvaログデータ読み込み中です\nスクリーンセーバー")) << log.err;
    EXPECT_FALSE(Contains(log.err, "\r")) << log.err;
}

// A terminal in EUC-JP gets the messages in EUC-JP; JSON stays UTF-8.
TEST_F(KiroCli, AnotherCodesetGetsItsOwnBytes)
{
    // Again the missing device supplies a known message, this time to compare its bytes.
    DetachAll();
    ChildOptions eucJp;
    eucJp.env["LC_ALL"] = "ja_JP.eucJP";
    const ChildResult plain = Kiro({"info"}, eucJp);
    EXPECT_EQ(plain.exitCode, 3);
    // Six bytes, two for each character, where UTF-8 would take nine, so UTF-8 output cannot
    // match.
    EXPECT_TRUE(Contains(plain.err, "\xC3\xBC\xCB\xF6\xA4\xAC")) << plain.err;  // "端末が"
    // Same locale, so the language stays Japanese and only the encoding differs.
    const ChildResult json = Kiro({"--json", "info"}, eucJp);
    EXPECT_TRUE(Contains(json.out, "端末が接続されていません。")) << json.out;
}

}  // namespace
}  // namespace kiro::cli_test
