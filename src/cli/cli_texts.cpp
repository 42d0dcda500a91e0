#include "cli/cli_texts.h"

#include <array>
#include <cstddef>

namespace kiro::cli {

namespace {

struct CCliTextRow {
    ECliText id;
    std::array<std::string_view, 5> texts;  // Japanese, English, Korean, simplified, traditional
};

// clang-format off
constexpr CCliTextRow kRows[] = {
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
    {CLI_UNKNOWN_AREA, {
        "エリア '{0}' はありません。'kiro areas' でコードと番号を一覧できます。",
        "Unknown area '{0}': 'kiro areas' lists the codes and indexes.",
        "지역 '{0}'이(가) 없습니다. 'kiro areas'로 코드와 번호를 볼 수 있습니다.",
        "没有地区 '{0}'，可用 'kiro areas' 列出代码和序号。",
        "沒有地區 '{0}'，可用 'kiro areas' 列出代碼和序號。"}},
    {CLI_AREA_NEEDED, {
        "エリアを指定してください。'kiro areas' でコードと番号を一覧できます。",
        "Name an area: 'kiro areas' lists the codes and indexes.",
        "지역을 지정하십시오. 'kiro areas'로 코드와 번호를 볼 수 있습니다.",
        "请指定地区，可用 'kiro areas' 列出代码和序号。",
        "請指定地區，可用 'kiro areas' 列出代碼和序號。"}},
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
    {CLI_SERVICE_CAUSE, {
        "更新サーバー {0}: {1}",
        "update host {0}: {1}",
        "업데이트 서버 {0}: {1}",
        "更新服务器 {0}：{1}",
        "更新伺服器 {0}：{1}"}},
    {CLI_HTML_PAGE, {
        "HTTP ステータス {0}、サービスの応答ではなく HTML ページが返されました",
        "HTTP status {0}, an HTML page instead of the service's reply",
        "HTTP 상태 {0}, 서비스 응답 대신 HTML 페이지가 왔습니다",
        "HTTP 状态 {0}，返回的是 HTML 页面而不是服务的应答",
        "HTTP 狀態 {0}，傳回的是 HTML 網頁而不是服務的回應"}},
    {CLI_NOT_THE_SERVICE, {
        "HTTP ステータス {0}、サービスの応答として読めません",
        "HTTP status {0}, a reply that is not the service's",
        "HTTP 상태 {0}, 서비스의 응답으로 읽을 수 없습니다",
        "HTTP 状态 {0}，无法作为服务的应答读取",
        "HTTP 狀態 {0}，無法作為服務的回應讀取"}},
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
};
// clang-format on

constexpr bool RowsInIdOrder()
{
    std::size_t i = 0;
    for (const CCliTextRow& row : kRows) {
        if (row.id != static_cast<ECliText>(i++)) {
            return false;
        }
    }
    return i == CLI_TEXT_COUNT;
}
static_assert(RowsInIdOrder(), "one row per message, in the order of ECliText");

}  // namespace

std::string_view CliText(ECliText id, int language)
{
    return kRows[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const bool placeholder = pattern[at] == '{' && at + 2 < pattern.size() &&
                                 pattern[at + 1] >= '0' && pattern[at + 1] <= '9' &&
                                 pattern[at + 2] == '}';
        const auto index = placeholder ? static_cast<std::size_t>(pattern[at + 1] - '0') : 0;
        if (placeholder && index < values.size()) {
            text += *(values.begin() + index);
            at += 3;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

}  // namespace kiro::cli
