/*
 * Holds the tool's own messages and the doctor's sentences in five languages and hands one out by
 * id and language number. Each of the two id types has a constant table and a CliText overload,
 * which takes the id as the row and the language as the column without searching. That works only
 * while the rows stand in the order of their enum, so RowsInIdOrder proves the order at compile
 * time. What comes back is a view of a literal with {0}, {1} and so on still in it; callers such
 * as CCliSession::Message pass it through FillText.
 */
#include "cli/cli_texts.h"

#include <array>
#include <cstddef>

namespace kiro::cli {

namespace {

// The id type is a parameter so that both tables share this layout and the one order check, while
// a row made for one enum cannot be put into the other's table. There is no constructor: a row is
// written as its id followed by its texts in braces, and the whole table can be constexpr, so it
// is ready before any code runs and no lookup can come too early. To add a message, put the id
// into its enum and the row at the same place in the table.
template <typename Id>
struct CTextRow {
    // CliText does not read this: it finds a row by its place. The id is here for RowsInIdOrder,
    // which compares it with the place, and for the reader, who sees which message a row belongs
    // to. Changing an id here without moving the row therefore does not redirect a message; it
    // stops the build.
    Id id;
    // The column is the language number, 0 for Japanese to 4 for traditional Chinese, as --lang
    // counts them. A sixth text does not compile, but a row with fewer than five does, and the
    // columns left out are empty views; the order check looks at ids alone. Placeholders are
    // numbered, so a language can put the values where its grammar wants them: CLI_NO_SUCH_KEY
    // takes the key and the level, and English names {0} before {1} while Japanese names {1}
    // first. A new value needs the same number in all five texts.
    std::array<std::string_view, 5> texts;  // Japanese, English, Korean, simplified, traditional
};
using CCliTextRow = CTextRow<ECliText>;
using CDoctorTextRow = CTextRow<EDoctorText>;

// clang-format off
constexpr CCliTextRow CLI_ROWS[] = {
    {CLI_NO_DEVICE, {
        "端末が接続されていません。",
        "No device connected.",
        "연결된 기기가 없습니다.",
        "未连接设备。",
        "未連接裝置。"}},
    {CLI_NO_DEVICE_AT_PATH, {
        "{0} に端末は接続されていません。'kiro devices' でパスを一覧できます。",
        "No device is connected at {0}: 'kiro devices' lists the paths.",
        "{0}에 연결된 기기가 없습니다. 'kiro devices'로 경로를 볼 수 있습니다.",
        "{0} 上未连接设备，可用 'kiro devices' 列出路径。",
        "{0} 上未連接裝置，可用 'kiro devices' 列出路徑。"}},
    {CLI_PICK_DEVICE, {
        "--device PATH で 1 台を選んでください ('kiro devices' でパスを一覧できます)。",
        "Pick one with --device PATH ('kiro devices' lists the paths).",
        "--device PATH로 한 대를 고르십시오 ('kiro devices'로 경로를 볼 수 있습니다).",
        "请用 --device PATH 选择一台（可用 'kiro devices' 列出路径）。",
        "請用 --device PATH 選擇一台（可用 'kiro devices' 列出路徑）。"}},
    {CLI_DEVICE_COUNT_ONE, {
        "端末 1 台",
        "1 device",
        "기기 1대",
        "1 台设备",
        "1 台裝置"}},
    {CLI_DEVICE_COUNT, {
        "端末 {0} 台",
        "{0} devices",
        "기기 {0}대",
        "{0} 台设备",
        "{0} 台裝置"}},
    {CLI_LABEL_PATH, {"パス", "path", "경로", "路径", "路徑"}},
    {CLI_LABEL_MODEL, {"機種", "model", "모델", "型号", "型號"}},
    {CLI_LABEL_SERVICE_CODE, {"サービスコード", "service code", "서비스 코드", "服务代码", "服務代碼"}},
    {CLI_LABEL_SYSTEM_VERSION, {
        "システムバージョン", "system version", "시스템 버전", "系统版本", "系統版本"}},
    {CLI_LABEL_COURSE_DATE, {
        "ゴルフ場データの日付", "course-data date", "골프장 데이터 날짜", "球场数据日期", "球場資料日期"}},
    {CLI_LABEL_TOOL_VERSION, {"ツールのバージョン", "tool version", "툴 버전", "工具版本", "工具版本"}},
    {CLI_LABEL_LATEST_TOOL, {
        "最新のツールのバージョン", "latest tool version", "최신 툴 버전", "最新工具版本", "最新工具版本"}},
    {CLI_LABEL_LATEST_SYSTEM, {
        "最新のシステムバージョン", "latest system version", "최신 시스템 버전", "最新系统版本",
        "最新系統版本"}},
    {CLI_LABEL_AREA, {"エリア", "area", "지역", "地区", "地區"}},
    {CLI_LABEL_PACKAGE_SIZE, {
        "パッケージのサイズ", "package size", "패키지 크기", "数据包大小", "資料包大小"}},
    {CLI_HEAD_INDEX, {"番号", "index", "번호", "序号", "序號"}},
    {CLI_HEAD_CODE, {"コード", "code", "코드", "代码", "代碼"}},
    {CLI_HEAD_NAME, {"名前", "name", "이름", "名称", "名稱"}},
    {CLI_HEAD_KEY, {"キー", "key", "키", "键", "鍵"}},
    {CLI_LEVEL, {"階層 {0}", "Level {0}", "단계 {0}", "第 {0} 层", "第 {0} 層"}},
    {CLI_LEVEL_COURSES, {
        "階層 {0} (ゴルフ場)",
        "Level {0} (courses)",
        "단계 {0} (골프장)",
        "第 {0} 层（球场）",
        "第 {0} 層（球場）"}},
    {CLI_PASSED_THROUGH, {
        "階層 {0} は 1 件だけなので、そのまま進みました: {1} {2}",
        "Level {0} has a single entry, passed through: {1} {2}",
        "단계 {0}에는 항목이 하나뿐이라 그대로 진행했습니다: {1} {2}",
        "第 {0} 层只有一项，已直接进入：{1} {2}",
        "第 {0} 層只有一項，已直接進入：{1} {2}"}},
    {CLI_COURSES_TAKE_NO_KEY, {
        "階層 {0} はゴルフ場そのものの一覧で、KEY では選べません (スロットに入れるには 'kiro favorites update K=GCID')。",
        "Level {0} lists the courses themselves; no KEY chooses among them ('kiro favorites update K=GCID' puts one in a slot).",
        "단계 {0}은(는) 골프장 자체의 목록이라 KEY로 고를 수 없습니다 (슬롯에 넣으려면 'kiro favorites update K=GCID').",
        "第 {0} 层列出的是球场本身，不能用 KEY 选择（放入槽位请用 'kiro favorites update K=GCID'）。",
        "第 {0} 層列出的是球場本身，不能用 KEY 選擇（放入欄位請用 'kiro favorites update K=GCID'）。"}},
    {CLI_NO_SUCH_KEY, {
        "階層 {1} にキー '{0}' の項目はありません。",
        "No entry with key '{0}' at level {1}.",
        "단계 {1}에 키가 '{0}'인 항목이 없습니다.",
        "第 {1} 层没有键为 '{0}' 的项目。",
        "第 {1} 層沒有鍵為 '{0}' 的項目。"}},
    {CLI_NO_FAVORITE_STALE, {
        "更新が必要なお気に入りゴルフ場はありません。",
        "No favourite course needs an update.",
        "업데이트가 필요한 즐겨찾는 골프장이 없습니다.",
        "没有需要更新的收藏球场。",
        "沒有需要更新的我的最愛球場。"}},
    {CLI_BAD_ASSIGNMENT, {
        "スロットとゴルフ場の指定ではありません: '{0}' (K=nnnn-sss-gggg、K は 1 ～ 15)。",
        "Not a slot and course: '{0}' (expected K=nnnn-sss-gggg, K 1 to 15).",
        "슬롯과 골프장 지정이 아닙니다: '{0}' (K=nnnn-sss-gggg 형식, K는 1~15).",
        "不是槽位和球场的指定：'{0}'（格式 K=nnnn-sss-gggg，K 为 1 至 15）。",
        "不是欄位和球場的指定：'{0}'（格式 K=nnnn-sss-gggg，K 為 1 至 15）。"}},
    {CLI_SLOT_LIMIT, {
        "機種 {0} のスロットは 1 ～ {1} だけです。",
        "Model {0} has slots 1 to {1} only.",
        "모델 {0}의 슬롯은 1~{1}뿐입니다.",
        "型号 {0} 只有槽位 1 至 {1}。",
        "型號 {0} 只有欄位 1 至 {1}。"}},
    {CLI_UNKNOWN_COURSE, {
        "サービスにゴルフ場 {0} はありません。'kiro catalog' でゴルフ場を一覧できます。",
        "The service names no course {0}: 'kiro catalog' lists the courses.",
        "서비스에 골프장 {0}이(가) 없습니다. 'kiro catalog'로 골프장 목록을 볼 수 있습니다.",
        "服务中没有球场 {0}，可用 'kiro catalog' 列出球场。",
        "服務中沒有球場 {0}，可用 'kiro catalog' 列出球場。"}},
    {CLI_NAMES_UNAVAILABLE, {
        "更新サーバーに問い合わせできないため、ゴルフ場名は表示されません。",
        "Course names are left out: the update service cannot be asked.",
        "업데이트 서버에 물어볼 수 없어 골프장 이름은 표시되지 않습니다.",
        "无法询问更新服务器，因此不显示球场名称。",
        "無法詢問更新伺服器，因此不顯示球場名稱。"}},
    {CLI_FILE_EXISTS, {
        "{0} はすでにあります。置き換えるには --force を付けてください。",
        "{0} exists; add --force to replace it.",
        "{0}이(가) 이미 있습니다. 바꾸려면 --force를 붙이십시오.",
        "{0} 已存在；要替换请加上 --force。",
        "{0} 已存在；要取代請加上 --force。"}},
    {CLI_IS_FOLDER, {
        "{0} はフォルダーです。",
        "{0} is a folder.",
        "{0}은(는) 폴더입니다.",
        "{0} 是文件夹。",
        "{0} 是資料夾。"}},
    {CLI_NO_FOLDER, {
        "フォルダー {0} がありません。",
        "No folder {0}.",
        "폴더 {0}이(가) 없습니다.",
        "文件夹 {0} 不存在。",
        "資料夾 {0} 不存在。"}},
    {CLI_FOLDER_NOT_WRITABLE, {
        "フォルダー {0} に書き込めません ({1})。端末からは何も読んでいません。",
        "Cannot write into folder {0} ({1}); the device was not read.",
        "폴더 {0}에 쓸 수 없습니다 ({1}). 기기에서는 아무것도 읽지 않았습니다.",
        "无法写入文件夹 {0}（{1}），未读取设备。",
        "無法寫入資料夾 {0}（{1}），未讀取裝置。"}},
    {CLI_LINK_DANGLING, {
        "{0} はどのファイルも指していないシンボリックリンクです。たどりません。",
        "{0} is a symbolic link that leads to no file; it is not followed.",
        "{0}은(는) 아무 파일도 가리키지 않는 심볼릭 링크이므로 따라가지 않습니다.",
        "{0} 是不指向任何文件的符号链接，不会跟随。",
        "{0} 是未指向任何檔案的符號連結，不會跟隨。"}},
    {CLI_LINK_STRANGER, {
        "{0} は共有フォルダー {1} にある他のユーザーのシンボリックリンクです。たどりません。",
        "{0} is another user's symbolic link in the shared folder {1}; it is not followed.",
        "{0}은(는) 공유 폴더 {1}에 있는 다른 사용자의 심볼릭 링크이므로 따라가지 않습니다.",
        "{0} 是共享文件夹 {1} 中其他用户的符号链接，不会跟随。",
        "{0} 是共用資料夾 {1} 中其他使用者的符號連結，不會跟隨。"}},
    {CLI_UNKNOWN_AREA, {
        "エリア '{0}' はありません。'kiro areas' でコードと番号を一覧できます。",
        "Unknown area '{0}': 'kiro areas' lists the codes and indexes.",
        "지역 '{0}'이(가) 없습니다. 'kiro areas'로 코드와 번호를 볼 수 있습니다.",
        "没有地区 '{0}'，可用 'kiro areas' 列出代码和序号。",
        "沒有地區 '{0}'，可用 'kiro areas' 列出代碼和序號。"}},
    {CLI_AREA_NEEDED, {
        "エリアを指定してください。'kiro areas' でコードと番号を一覧できます (番号は '#1' のように引用符で囲みます。囲まない # 以降はシェルのコメントになります)。",
        "Name an area: 'kiro areas' lists the codes and indexes (an index in quotes, as '#1': the shell takes an unquoted # for a comment).",
        "지역을 지정하십시오. 'kiro areas'로 코드와 번호를 볼 수 있습니다 (번호는 '#1'처럼 따옴표로 묶으십시오. 묶지 않은 #부터는 셸의 주석이 됩니다).",
        "请指定地区，可用 'kiro areas' 列出代码和序号（序号请加引号，如 '#1'：未加引号的 # 会被 shell 当作注释）。",
        "請指定地區，可用 'kiro areas' 列出代碼和序號（序號請加引號，如 '#1'：未加引號的 # 會被 shell 當作註解）。"}},
    {CLI_FIRST_AREA_ONLY, {
        "機種 {0} は最初のエリア ({1}) のデータだけを使います。そのエリアを指定するか、エリアを省いてください。",
        "Model {0} takes the course data of the first area ({1}) only: name that area or none.",
        "모델 {0}은(는) 첫 번째 지역({1})의 데이터만 사용합니다. 그 지역을 지정하거나 지역을 생략하십시오.",
        "型号 {0} 只使用第一个地区（{1}）的数据：请指定该地区或不指定地区。",
        "型號 {0} 只使用第一個地區（{1}）的資料：請指定該地區或不指定地區。"}},
    {CLI_AREA_NOT_LISTED, {
        "更新できません。エリアがサービスの一覧にありません。",
        "Nothing to update: the area is not in the service's list.",
        "업데이트할 수 없습니다. 지역이 서비스 목록에 없습니다.",
        "无法更新：该地区不在服务的列表中。",
        "無法更新：該地區不在服務的清單中。"}},
    {CLI_BYTES, {"{0} バイト", "{0} bytes", "{0}바이트", "{0} 字节", "{0} 位元組"}},
    {CLI_ALREADY_NEWEST, {"すでに最新です", "already the newest", "이미 최신입니다", "已是最新", "已是最新"}},
    {CLI_ALREADY_CURRENT, {
        "端末のデータはすでに最新です。何も書き込んでいません。",
        "The data on the device is already current; nothing was written.",
        "기기의 데이터가 이미 최신입니다. 아무것도 쓰지 않았습니다.",
        "设备上的数据已是最新，未写入任何内容。",
        "裝置上的資料已是最新，未寫入任何內容。"}},
    {CLI_NO_FAVORITES_DATA, {
        "選んだゴルフ場のデータをサービスが送ってきませんでした。端末のお気に入りは元のままです。",
        "The service sent no data for the chosen courses, so the device's favourites stay as they were.",
        "선택한 골프장의 데이터를 서비스가 보내지 않았습니다. 기기의 즐겨찾기는 그대로입니다.",
        "服务未发送所选球场的数据，设备上的收藏保持不变。",
        "服務未傳送所選球場的資料，裝置上的收藏保持不變。"}},
    {CLI_NEED_TERMINAL, {
        "ターミナルではないため確認できません。確認なしで更新するには --yes を付けてください。",
        "Not a terminal: add --yes to update without being asked.",
        "터미널이 아니라서 물어볼 수 없습니다. 묻지 않고 업데이트하려면 --yes를 붙이십시오.",
        "不是终端，无法询问；要不经询问直接更新，请加上 --yes。",
        "不是終端機，無法詢問；要不經詢問直接更新，請加上 --yes。"}},
    {CLI_ASK_UPDATE, {
        "更新しますか? [y/N]",
        "Update? [y/N]",
        "업데이트하시겠습니까? [y/N]",
        "要更新吗？[y/N]",
        "要更新嗎？[y/N]"}},
    // Answers that mean yes besides "y" and "yes", separated by blanks.
    {CLI_YES_WORDS, {"はい", "", "예 네", "是 是的 好", "是 是的 好"}},
    {CLI_NOTHING_CHANGED, {
        "何も変更していません。",
        "Nothing was changed.",
        "아무것도 변경하지 않았습니다.",
        "未做任何更改。",
        "未做任何變更。"}},
    {CLI_CANCELLING, {
        "中断しています。もう一度 Ctrl-C を押すとすぐに終了します。",
        "Cancelling; Ctrl-C again ends the tool at once.",
        "취소하는 중입니다. Ctrl-C를 한 번 더 누르면 바로 종료합니다.",
        "正在取消；再按一次 Ctrl-C 立即退出。",
        "正在取消；再按一次 Ctrl-C 立即結束。"}},
    {CLI_INCOMPLETE_COURSE, {
        "端末のゴルフ場データは不完全です。もう一度更新してください。",
        "The course data on the device is incomplete; run the update again.",
        "기기의 골프장 데이터가 불완전합니다. 업데이트를 다시 실행하십시오.",
        "设备上的球场数据不完整，请重新运行更新。",
        "裝置上的球場資料不完整，請重新執行更新。"}},
    {CLI_INCOMPLETE_SYSTEM, {
        "端末のシステムデータは不完全です。もう一度更新してください。",
        "The system data on the device is incomplete; run the update again.",
        "기기의 시스템 데이터가 불완전합니다. 업데이트를 다시 실행하십시오.",
        "设备上的系统数据不完整，请重新运行更新。",
        "裝置上的系統資料不完整，請重新執行更新。"}},
    {CLI_BAD_UPDATE_URL, {
        "KIRO_UPDATE_URL が http または https の URL ではありません: '{0}'",
        "KIRO_UPDATE_URL is not an http or https URL: '{0}'",
        "KIRO_UPDATE_URL이 http 또는 https URL이 아닙니다: '{0}'",
        "KIRO_UPDATE_URL 不是 http 或 https 的 URL：'{0}'",
        "KIRO_UPDATE_URL 不是 http 或 https 的 URL：'{0}'"}},
    {CLI_UNKNOWN_COMMAND, {
        "不明なコマンドです: '{0}'。'kiro --help' でコマンドを一覧できます。",
        "unknown command '{0}': 'kiro --help' lists the commands.",
        "알 수 없는 명령입니다: '{0}'. 'kiro --help'로 명령 목록을 볼 수 있습니다.",
        "未知命令：'{0}'，可用 'kiro --help' 列出命令。",
        "未知命令：'{0}'，可用 'kiro --help' 列出命令。"}},
    {CLI_UNKNOWN_COMMAND_NEAR, {
        "不明なコマンドです: '{0}'。'{1}' のことですか?",
        "unknown command '{0}'; did you mean '{1}'?",
        "알 수 없는 명령입니다: '{0}'. '{1}'을(를) 말씀하신 건가요?",
        "未知命令：'{0}'。您是指 '{1}' 吗？",
        "未知命令：'{0}'。您是指 '{1}' 嗎？"}},
    {CLI_UNKNOWN_OPTION, {
        "不明なオプションです: '{0}'。'kiro --help' でオプションを一覧できます。",
        "unknown option '{0}': 'kiro --help' lists the options.",
        "알 수 없는 옵션입니다: '{0}'. 'kiro --help'로 옵션 목록을 볼 수 있습니다.",
        "未知选项：'{0}'，可用 'kiro --help' 列出选项。",
        "未知選項：'{0}'，可用 'kiro --help' 列出選項。"}},
    {CLI_UNKNOWN_OPTION_NEAR, {
        "不明なオプションです: '{0}'。'{1}' のことですか?",
        "unknown option '{0}'; did you mean '{1}'?",
        "알 수 없는 옵션입니다: '{0}'. '{1}'을(를) 말씀하신 건가요?",
        "未知选项：'{0}'。您是指 '{1}' 吗？",
        "未知選項：'{0}'。您是指 '{1}' 嗎？"}},
    {CLI_MISSING_VALUE, {
        "オプション '{0}' には値が必要です。",
        "option '{0}' needs a value.",
        "옵션 '{0}'에는 값이 필요합니다.",
        "选项 '{0}' 需要一个值。",
        "選項 '{0}' 需要一個值。"}},
    {CLI_EXTRA_ARGUMENT, {
        "余分な引数です: '{0}'。'kiro help {1}' で受け付ける引数を確認できます。",
        "unexpected argument '{0}': 'kiro help {1}' shows what the command takes.",
        "예상하지 못한 인수입니다: '{0}'. 'kiro help {1}'로 명령이 받는 인수를 볼 수 있습니다.",
        "多余的参数：'{0}'，可用 'kiro help {1}' 查看该命令接受的参数。",
        "多餘的參數：'{0}'，可用 'kiro help {1}' 查看該命令接受的參數。"}},
    {CLI_NEEDS_COMMAND, {
        "'{0}' の後に次のいずれかを指定してください: {1}",
        "'{0}' needs one of: {1}",
        "'{0}' 뒤에 다음 중 하나를 지정하십시오: {1}",
        "'{0}' 后面需要以下之一：{1}",
        "'{0}' 後面需要以下之一：{1}"}},
    {CLI_BAD_LANGUAGE, {
        "--lang: 言語ではありません: '{0}' (ja、en、ko、zh-Hans、zh-Hant。ja-JP のように地域付きも可。または 0 ～ 4)。",
        "--lang: not a language: '{0}' (ja, en, ko, zh-Hans or zh-Hant, a region as in ja-JP too, or 0 to 4).",
        "--lang: 언어가 아닙니다: '{0}' (ja, en, ko, zh-Hans, zh-Hant, ja-JP처럼 지역을 붙여도 되며, 또는 0~4).",
        "--lang：不是语言：'{0}'（ja、en、ko、zh-Hans、zh-Hant，也可带地区如 ja-JP，或 0 至 4）。",
        "--lang：不是語言：'{0}'（ja、en、ko、zh-Hans、zh-Hant，也可帶地區如 ja-JP，或 0 至 4）。"}},
    {CLI_UNMARKED_FORCED, {
        "端末が Kiro であることを示していませんが、そのまま更新します (--force)。",
        "The device does not identify itself as a Kiro; updating it anyway (--force).",
        "기기가 Kiro임을 나타내지 않지만 그대로 업데이트합니다 (--force).",
        "设备未表明自己是 Kiro；仍然更新（--force）。",
        "裝置未表明自己是 Kiro；仍然更新（--force）。"}},
    {CLI_UNMARKED_REFUSED, {
        "端末が Kiro であることを示していません (識別ブロックに印がありません)。そのため何も書き込みません。それでも更新するには --force を付けてください。",
        "The device does not identify itself as a Kiro (its identity block lacks the mark), so nothing is written to it. Add --force to update it anyway.",
        "기기가 Kiro임을 나타내지 않습니다 (식별 블록에 표시가 없습니다). 그래서 아무것도 쓰지 않습니다. 그래도 업데이트하려면 --force를 붙이십시오.",
        "设备未表明自己是 Kiro（其识别块缺少标记），因此不会写入任何内容。如仍要更新，请加上 --force。",
        "裝置未表明自己是 Kiro（其識別區塊缺少標記），因此不會寫入任何內容。如仍要更新，請加上 --force。"}},
    {CLI_DOCTOR_PASS, {"正常", "pass", "통과", "通过", "通過"}},
    {CLI_DOCTOR_FAIL, {"異常", "FAIL", "실패", "失败", "失敗"}},
    {CLI_DOCTOR_SKIP, {"省略", "skip", "건너뜀", "跳过", "略過"}},
    {CLI_DOCTOR_FIX, {"対処: {0}", "fix: {0}", "해결: {0}", "解决方法：{0}", "解決方法：{0}"}},
    {CLI_RECORDING, {
        "端末とのやり取りを {0} に記録します。このファイルには端末のシリアル番号と、ログの保存ではゴルファーの位置が含まれます (--redact で除けます)。",
        "Recording the session to {0}. The file holds the device's serial number and, for a log save, the golfer's positions (--redact leaves them out).",
        "기기와의 통신을 {0}에 기록합니다. 이 파일에는 기기의 일련 번호와, 로그 저장 시 골퍼의 위치가 들어 있습니다 (--redact로 뺄 수 있습니다).",
        "正在将会话记录到 {0}。该文件包含设备的序列号，保存日志时还包含球手的位置（--redact 可将其除去）。",
        "正在將工作階段記錄到 {0}。該檔案包含裝置的序號，儲存日誌時還包含球手的位置（--redact 可將其除去）。"}},
    {CLI_RECORDING_REDACTED, {
        "端末とのやり取りを {0} に記録します。シリアル番号とログの位置はゼロに置き換えます。",
        "Recording the session to {0}, with the serial number and the log's positions replaced by zeros.",
        "기기와의 통신을 {0}에 기록합니다. 일련 번호와 로그의 위치는 0으로 바꿉니다.",
        "正在将会话记录到 {0}，序列号和日志中的位置以零代替。",
        "正在將工作階段記錄到 {0}，序號和日誌中的位置以零代替。"}},
    {CLI_RECORDING_NOT_WRITABLE, {
        "記録ファイルに書き込めません: {0}",
        "cannot write the recording: {0}",
        "기록 파일에 쓸 수 없습니다: {0}",
        "无法写入记录文件：{0}",
        "無法寫入記錄檔：{0}"}},
    {CLI_RECORDING_BROKEN, {
        "記録 {0} は途中までしか書き込めませんでした: {1}",
        "the recording {0} could not be written whole: {1}",
        "기록 {0}을(를) 끝까지 쓰지 못했습니다: {1}",
        "记录 {0} 未能完整写入：{1}",
        "記錄 {0} 未能完整寫入：{1}"}},
};

// The titles of the checks come first, then what a check found, then the fixes. The ids 0483 and
// 5750 are spelled out in TITLE_DEVICE_IDS, NO_DEVICE_RULE and FIX_PLUG_IN, and the plugdev group
// rule in FIX_UACCESS_NOTE and FIX_LOG_IN_LOCALLY, so changing either means editing five languages
// in each of those rows. Shell commands and rule keys inside a sentence are not translated,
// because the user has to type them as shown. FOUND, COMMAND and REASON read the same in each
// column: the value is the whole line, with two blanks before it for COMMAND.
constexpr CDoctorTextRow DOCTOR_ROWS[] = {
    {EDoctorText::TITLE_HIDRAW_NODES, {
        "hidraw ノードがあるか",
        "hidraw nodes present",
        "hidraw 노드가 있는지",
        "是否有 hidraw 节点",
        "是否有 hidraw 節點"}},
    {EDoctorText::TITLE_DEVICE_IDS, {
        "端末の ID (ベンダー 0483、製品 5750) を持つインターフェース",
        "an interface with the device's ids (vendor 0483, product 5750)",
        "기기 ID(공급업체 0483, 제품 5750)를 가진 인터페이스",
        "带有设备 ID（厂商 0483，产品 5750）的接口",
        "具有裝置 ID（廠商 0483，產品 5750）的介面"}},
    {EDoctorText::TITLE_PERMISSION, {
        "端末を開く権限",
        "permission to open the device",
        "기기를 열 권한",
        "打开设备的权限",
        "開啟裝置的權限"}},
    {EDoctorText::TITLE_UDEV_RULE, {
        "端末用の udev ルールがインストールされているか",
        "udev rule for the device installed",
        "기기용 udev 규칙이 설치되어 있는지",
        "设备的 udev 规则是否已安装",
        "裝置的 udev 規則是否已安裝"}},
    {EDoctorText::TITLE_UDEV_RUNNING, {
        "udev が動作しているか",
        "udev running",
        "udev가 실행 중인지",
        "udev 是否在运行",
        "udev 是否在執行"}},
    {EDoctorText::TITLE_LOGIN_SESSION, {
        "このマシンでのログインセッション (uaccess のため)",
        "a login session at this machine (for uaccess)",
        "이 컴퓨터의 로그인 세션 (uaccess용)",
        "本机上的登录会话（uaccess 所需）",
        "本機上的登入工作階段（uaccess 所需）"}},
    {EDoctorText::TITLE_UPDATE_HOST, {
        "更新サーバーに接続できるか",
        "update host reachable",
        "업데이트 서버에 연결되는지",
        "能否连接更新服务器",
        "能否連線更新伺服器"}},
    {EDoctorText::TITLE_PROXY, {
        "使用するプロキシ",
        "proxy in use",
        "사용하는 프록시",
        "使用的代理",
        "使用的代理伺服器"}},
    {EDoctorText::FOUND, {"{0}", "{0}", "{0}", "{0}", "{0}"}},
    {EDoctorText::MISSING, {
        "{0} がありません",
        "no {0}",
        "{0} 없음",
        "没有 {0}",
        "沒有 {0}"}},
    {EDoctorText::NO_DEVICE_INTERFACE, {
        "接続されているインターフェースの中にありません",
        "none among the interfaces present",
        "연결된 인터페이스 중에 없음",
        "现有接口中没有",
        "現有介面中沒有"}},
    {EDoctorText::OPENED, {
        "{0} を開けました",
        "opened {0}",
        "{0}을(를) 열었음",
        "已打开 {0}",
        "已開啟 {0}"}},
    {EDoctorText::NOTHING_TO_OPEN, {
        "開く端末のインターフェースがありません",
        "no interface of the device to open",
        "열 기기 인터페이스가 없음",
        "没有可打开的设备接口",
        "沒有可開啟的裝置介面"}},
    {EDoctorText::REFUSED_PERMISSION, {
        "{0}: 権限がありません",
        "{0}: permission denied",
        "{0}: 권한 없음",
        "{0}：权限不足",
        "{0}：權限不足"}},
    {EDoctorText::REFUSED_BUSY, {
        "{0}: ほかのプログラムが使用中",
        "{0}: in use by another program",
        "{0}: 다른 프로그램이 사용 중",
        "{0}：被其他程序占用",
        "{0}：被其他程式占用"}},
    {EDoctorText::REFUSED_GONE, {
        "{0}: 開く途中で外れました",
        "{0}: gone while it was being opened",
        "{0}: 여는 도중 사라짐",
        "{0}：打开时已断开",
        "{0}：開啟時已中斷"}},
    {EDoctorText::REFUSED_FAILED, {
        "{0}: 開けませんでした",
        "{0}: could not be opened",
        "{0}: 열 수 없음",
        "{0}：无法打开",
        "{0}：無法開啟"}},
    {EDoctorText::NO_DEVICE_RULE, {
        "ベンダー 0483、製品 5750 のルールがありません",
        "no rule for vendor 0483, product 5750",
        "공급업체 0483, 제품 5750용 규칙 없음",
        "没有厂商 0483、产品 5750 的规则",
        "沒有廠商 0483、產品 5750 的規則"}},
    {EDoctorText::SESSION_LOCAL, {
        "ローカルのアクティブなセッション {0} ({1})",
        "active local session {0} at {1}",
        "로컬의 활성 세션 {0} ({1})",
        "本机的活动会话 {0}（{1}）",
        "本機的作用中工作階段 {0}（{1}）"}},
    {EDoctorText::SESSION_INACTIVE, {
        "セッション {0} ({1}) はアクティブではありません (前面にはほかのセッションがあります)",
        "session {0} at {1} is not the active one (another session is in front)",
        "세션 {0} ({1})은(는) 활성 세션이 아닙니다 (다른 세션이 앞에 있음)",
        "会话 {0}（{1}）不是活动会话（前台是其他会话）",
        "工作階段 {0}（{1}）不是作用中的工作階段（前景是其他工作階段）"}},
    {EDoctorText::SESSION_REMOTE, {
        "セッション {0} はリモート (SSH) です",
        "session {0} is remote (SSH)",
        "세션 {0}은(는) 원격(SSH)입니다",
        "会话 {0} 是远程会话（SSH）",
        "工作階段 {0} 是遠端工作階段（SSH）"}},
    {EDoctorText::SESSION_NONE, {
        "ローカルのセッションではありません (su、コンテナー、サービスなど、seat のあるログインセッションの外です)",
        "not in a local session (no login session at a seat: su, a container or a service)",
        "로컬 세션이 아닙니다 (seat가 있는 로그인 세션 밖: su, 컨테이너, 서비스 등)",
        "不在本机会话中（不在带 seat 的登录会话内：su、容器或服务等）",
        "不在本機工作階段中（不在有 seat 的登入工作階段內：su、容器或服務等）"}},
    {EDoctorText::HOST_ANSWERED, {
        "{0} が応答しました",
        "{0} answered",
        "{0}이(가) 응답함",
        "{0} 已响应",
        "{0} 已回應"}},
    {EDoctorText::NO_ANSWER, {
        "{0} から応答がありません",
        "no answer from {0}",
        "{0}에서 응답 없음",
        "{0} 没有响应",
        "{0} 沒有回應"}},
    {EDoctorText::PROXY_FROM, {
        "{0} ({1} の指定)",
        "{0} (from {1})",
        "{0} ({1}에서 지정)",
        "{0}（来自 {1}）",
        "{0}（來自 {1}）"}},
    {EDoctorText::PROXY_DIRECT, {
        "なし: {0} の指定で直接接続します",
        "none: {0} says to connect directly",
        "없음: {0}에 따라 직접 연결",
        "无：{0} 指定直接连接",
        "無：{0} 指定直接連線"}},
    {EDoctorText::NO_PROXY, {"なし", "none", "없음", "无", "無"}},
    {EDoctorText::FIX_PLUG_IN, {
        "データ通信に対応したケーブルで端末を接続し (充電専用のケーブルではデータが通りません)、電源を入れてください。そのあと `lsusb -d 0483:5750` に表示されるはずです。",
        "Plug the device in with a data cable (a charging-only cable carries no data) and switch it on; `lsusb -d 0483:5750` should then list it.",
        "데이터 케이블로 기기를 연결하고(충전 전용 케이블은 데이터를 전달하지 않습니다) 전원을 켜십시오. 그러면 `lsusb -d 0483:5750`에 표시됩니다.",
        "请用数据线连接设备（仅能充电的线不传输数据）并开机；之后 `lsusb -d 0483:5750` 应能列出它。",
        "請用資料傳輸線連接裝置（僅供充電的線不傳輸資料）並開機；之後 `lsusb -d 0483:5750` 應能列出它。"}},
    {EDoctorText::FIX_INSTALL_RULE, {
        "udev ルールをインストールし、udev に読み込ませてください (ソースツリーで実行):",
        "Install the udev rule and make udev read it (from the source tree):",
        "udev 규칙을 설치하고 udev가 읽도록 하십시오(소스 트리에서 실행):",
        "请安装 udev 规则并让 udev 读取它（在源代码目录中执行）：",
        "請安裝 udev 規則並讓 udev 讀取它（在原始碼目錄中執行）："}},
    {EDoctorText::FIX_RULE_INSTALLED, {
        "udev ルール {0} はインストール済みです。端末を抜いて、もう一度差し込んでください。",
        "The udev rule {0} is installed: unplug the device and plug it in again.",
        "udev 규칙 {0}이(가) 설치되어 있습니다. 기기를 뽑았다가 다시 꽂으십시오.",
        "udev 规则 {0} 已安装：请拔下设备后重新插入。",
        "udev 規則 {0} 已安裝：請拔下裝置後重新插入。"}},
    {EDoctorText::FIX_UACCESS_NOTE, {
        "このルールは、このマシンでログインしているユーザーにアクセスを許可します (uaccess)。SSH 経由やサービス用のアカウントでは、代わりにグループのルールを使ってください: TAG+=\"uaccess\" の代わりに MODE=\"0660\", GROUP=\"plugdev\" と書き、ユーザーを plugdev に追加します。",
        "The rule gives access to the user of a login session at this machine (uaccess). Over SSH or for a service account, use a group rule instead: MODE=\"0660\", GROUP=\"plugdev\" in place of TAG+=\"uaccess\", and add the user to plugdev.",
        "이 규칙은 이 컴퓨터에 로그인한 사용자에게 접근 권한을 줍니다(uaccess). SSH나 서비스 계정에서는 대신 그룹 규칙을 쓰십시오: TAG+=\"uaccess\" 대신 MODE=\"0660\", GROUP=\"plugdev\"를 넣고 사용자를 plugdev에 추가합니다.",
        "此规则把访问权限给予在本机登录的用户（uaccess）。通过 SSH 或使用服务账户时，请改用组规则：以 MODE=\"0660\", GROUP=\"plugdev\" 代替 TAG+=\"uaccess\"，并把用户加入 plugdev 组。",
        "此規則把存取權限給予在本機登入的使用者（uaccess）。透過 SSH 或使用服務帳戶時，請改用群組規則：以 MODE=\"0660\", GROUP=\"plugdev\" 取代 TAG+=\"uaccess\"，並把使用者加入 plugdev 群組。"}},
    {EDoctorText::FIX_CLOSE_OTHER, {
        "端末を使用しているほかのプログラムを終了するか、端末を差し込み直してください。",
        "Close any other program that uses the device, or plug it in again.",
        "기기를 사용하는 다른 프로그램을 닫거나 기기를 다시 꽂으십시오.",
        "请关闭正在使用设备的其他程序，或重新插入设备。",
        "請關閉正在使用裝置的其他程式，或重新插入裝置。"}},
    {EDoctorText::FIX_SOCKET_ACCESS, {
        "このユーザーに {0} の読み書き権限を与えるか、このユーザーでエミュレーターを起動してください。",
        "Give this user read and write access to {0}, or start the emulator as this user.",
        "이 사용자에게 {0}에 대한 읽기 및 쓰기 권한을 주거나, 이 사용자로 에뮬레이터를 시작하십시오.",
        "请授予当前用户对 {0} 的读写权限，或以当前用户身份启动模拟器。",
        "請授予目前的使用者對 {0} 的讀寫權限，或以目前的使用者身分啟動模擬器。"}},
    {EDoctorText::FIX_START_UDEV, {
        "udev を起動してください (`sudo systemctl start systemd-udevd`)。udev のないコンテナーでは、ノードへのアクセスを手動で許可します: `sudo setfacl -m u:$USER:rw /dev/hidrawN`",
        "Start udev (`sudo systemctl start systemd-udevd`); in a container without udev, give access to the node by hand: `sudo setfacl -m u:$USER:rw /dev/hidrawN`.",
        "udev를 시작하십시오(`sudo systemctl start systemd-udevd`). udev가 없는 컨테이너에서는 노드 접근 권한을 직접 주십시오: `sudo setfacl -m u:$USER:rw /dev/hidrawN`",
        "请启动 udev（`sudo systemctl start systemd-udevd`）；在没有 udev 的容器中，请手动授予节点访问权限：`sudo setfacl -m u:$USER:rw /dev/hidrawN`。",
        "請啟動 udev（`sudo systemctl start systemd-udevd`）；在沒有 udev 的容器中，請手動授予節點存取權限：`sudo setfacl -m u:$USER:rw /dev/hidrawN`。"}},
    {EDoctorText::FIX_LOG_IN_LOCALLY, {
        "uaccess は、マシンの前にいるユーザーにだけ端末を使わせます。そのマシンでログインするか、グループのルールを使ってください: TAG+=\"uaccess\" の代わりに MODE=\"0660\", GROUP=\"plugdev\" と書き、ユーザーを plugdev に追加します。",
        "uaccess gives the device to the user at the machine only. Log in there, or use a group rule: MODE=\"0660\", GROUP=\"plugdev\" in place of TAG+=\"uaccess\", and add the user to plugdev.",
        "uaccess는 컴퓨터 앞에 있는 사용자에게만 기기를 줍니다. 그 컴퓨터에서 로그인하거나 그룹 규칙을 쓰십시오: TAG+=\"uaccess\" 대신 MODE=\"0660\", GROUP=\"plugdev\"를 넣고 사용자를 plugdev에 추가합니다.",
        "uaccess 只把设备交给在本机前的用户。请在本机登录，或改用组规则：以 MODE=\"0660\", GROUP=\"plugdev\" 代替 TAG+=\"uaccess\"，并把用户加入 plugdev 组。",
        "uaccess 只把裝置交給在本機前的使用者。請在本機登入，或改用群組規則：以 MODE=\"0660\", GROUP=\"plugdev\" 取代 TAG+=\"uaccess\"，並把使用者加入 plugdev 群組。"}},
    {EDoctorText::FIX_CHECK_NETWORK, {
        "ネットワーク接続と KIRO_UPDATE_URL (現在は {0}) を確認してください。",
        "Check the network connection and KIRO_UPDATE_URL (now {0}).",
        "네트워크 연결과 KIRO_UPDATE_URL(현재 {0})을 확인하십시오.",
        "请检查网络连接和 KIRO_UPDATE_URL（当前为 {0}）。",
        "請檢查網路連線和 KIRO_UPDATE_URL（目前為 {0}）。"}},
    {EDoctorText::FIX_CHECK_NETWORK_AND_PROXY, {
        "ネットワーク接続、KIRO_UPDATE_URL (現在は {0})、{1} のプロキシを確認してください。",
        "Check the network connection and KIRO_UPDATE_URL (now {0}), and the proxy in {1}.",
        "네트워크 연결과 KIRO_UPDATE_URL(현재 {0}), {1}의 프록시를 확인하십시오.",
        "请检查网络连接、KIRO_UPDATE_URL（当前为 {0}）以及 {1} 中的代理。",
        "請檢查網路連線、KIRO_UPDATE_URL（目前為 {0}）以及 {1} 中的代理伺服器。"}},
    {EDoctorText::COMMAND, {"  {0}", "  {0}", "  {0}", "  {0}", "  {0}"}},
    {EDoctorText::REASON, {"{0}", "{0}", "{0}", "{0}", "{0}"}},
};
// clang-format on

template <typename Id, std::size_t N>
constexpr bool RowsInIdOrder(const CTextRow<Id> (&rows)[N], Id count)
{
    // Counts the rows passed so far and is at the same time the id the next row has to carry. With
    // three ids, 0 to 2, and a count of 3, rows 0, 1, 2 leave it at 3 and the answer is true. Rows
    // 0, 2, 1 fail at the second row, where 1 is due and 2 is found. It starts at 0 because the
    // first id must be 0 for an id's value to serve as an array index.
    std::size_t i = 0;
    // The table comes in as a reference to an array, so its length N is part of the type and the
    // loop visits every row. A plain pointer would lose the length, and each caller would have to
    // pass it along and keep it right.
    for (const CTextRow<Id>& row : rows) {
        // The increment takes effect after the old value is used: row 0 is held against 0 and
        // leaves i at 1, so after the loop i is the number of rows. A row written twice is caught
        // as well: ids 0, 1, 1 fail at the third row, where 2 is due. The cast is needed because
        // an integer does not turn into an enum by itself.
        if (row.id != static_cast<Id>(i++)) {
            // One row out of place is enough, since the rows after it may be shifted too. The
            // answer is used in a static_assert, so false here ends the build and not a run.
            return false;
        }
    }
    // The loop alone would accept a table that breaks off early, since each row it does have is in
    // place. With ids 0 to 2 and just the rows 0 and 1, i is 2 and count is 3, so the answer is
    // false. A surplus row fails too, even one that carries the count value itself, as i then ends
    // one above count. This takes count to be the enumerator right after the last id, with no gaps
    // in the numbering before it.
    return i == static_cast<std::size_t>(count);
}
// Without this check a lost row would compile and shift the messages behind it. If the row of
// CLI_PICK_DEVICE, at place 2, were dropped, the row of CLI_DEVICE_COUNT_ONE would move up into
// its place, and a user with several devices attached would read "1 device" where the advice to
// use --device belongs. The last message would be looked up behind the table's end. New ids go
// before CLI_TEXT_COUNT, because the count is taken from that enumerator's value.
static_assert(RowsInIdOrder(CLI_ROWS, CLI_TEXT_COUNT),
              "one row per message, in the order of ECliText");
// The same check for the doctor's table, which has its own enum and its own count. A swap would be
// harder to notice in use than a missing row: with OPENED and NOTHING_TO_OPEN exchanged, both
// lookups still give a well-formed sentence, but a device that opened would be reported as having
// no interface to open. The check meets id 12 at place 11 and the build stops.
static_assert(RowsInIdOrder(DOCTOR_ROWS, EDoctorText::COUNT),
              "one row per sentence, in the order of EDoctorText");

}  // namespace

// The id must be a real message, below CLI_TEXT_COUNT, and language must be 0 to 4; neither is
// tested here. RunCli takes the language from LanguageFromEnvironment or from a --lang value
// ParseLanguage accepted, so those two have to keep to that range, and a sixth language needs a
// sixth column in both tables first. The view refers to a string literal, so it stays valid to the
// end of the program and may be kept without a copy.
std::string_view CliText(ECliText id, int language)
{
    // Both subscripts are plain array steps, so a lookup costs the same for each message.
    // CLI_DEVICE_COUNT is the fifth row, index 4, and language 1 gives "{0} devices", which the
    // value 3 turns into "3 devices". The singular has a row of its own, CLI_DEVICE_COUNT_ONE,
    // with no placeholder to fill. The casts make unsigned indexes: a negative language would
    // become a huge index and not an error.
    return CLI_ROWS[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}

// The type of the id picks the overload, so doctor code calls CliText just as the rest does, and
// the compiler leads an EDoctorText value to the doctor's table. The two lookups stay apart
// because equal numbers mean different texts: 2 is CLI_PICK_DEVICE in one table and
// TITLE_PERMISSION in the other. The conditions on id and language are those of the overload
// above, with EDoctorText::COUNT as the bound.
std::string_view CliText(EDoctorText id, int language)
{
    // EDoctorText::MISSING is the tenth row, index 9, so language 1 yields "no {0}", and language
    // 0 the Japanese sentence, in which the value comes first. A caller must therefore fill in the
    // value and not join it to the end of the text, which would be right for English alone.
    return DOCTOR_ROWS[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}

}  // namespace kiro::cli
