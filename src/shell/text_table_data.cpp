#include "shell/text_ids.h"
#include "shell/text_table.h"

namespace kiro {

// Each id in Japanese, English, Korean, simplified and traditional Chinese, in that order. The
// languages do not say quite the same everywhere (TEXT_NEW_VERSION,
// TEXT_WEB_SITE, TEXT_LOADING_LOG); each text is shown as written.
// clang-format off
void CTextTable::InitTexts()
{
    SetText(TEXT_WORLD,
            u"全世界",
            u"World",
            u"전세계",
            u"全世界",
            u"全世界");
    SetText(TEXT_JAPAN,
            u"日本",
            u"Japan",
            u"일본",
            u"日本",
            u"日本");
    SetText(TEXT_KOREA,
            u"韓国",
            u"Korea",
            u"한국",
            u"韩国",
            u"韓國");
    SetText(TEXT_CHINA_TAIWAN,
            u"中国,台湾",
            u"China, Taiwan",
            u"중국, 대만",
            u"台湾",
            u"台灣");
    SetText(TEXT_PHILIPPINES,
            u"フィリピン",
            u"Philippin",
            u"필리핀",
            u"菲律宾",
            u"菲律賓");
    SetText(TEXT_USA,
            u"アメリカ",
            u"USA",
            u"미국",
            u"美国",
            u"美國");
    SetText(TEXT_ABORTED,
            u"処理を中断しました",
            u"Operation aborted",
            u"작업이 중단되었습니다.",
            u"操作已中止",
            u"操作已中止");
    SetText(TEXT_COMPLETE,
            u"完了しました",
            u"Complete",
            u"완료되었습니다.",
            u"已完成",
            u"已完成");
    SetText(TEXT_DEVICE_FAILED,
            u"端末との接続でエラーが発生しました",
            u"Communication failed with device",
            u"기기와 연결하는 중 오류가 발생했습니다.",
            u"与设备连接时发生错误",
            u"與裝置連線時發生錯誤");
    SetText(TEXT_ONE_DEVICE,
            u"接続は1台のみにしてください",
            u"Please connect one device at a time.",
            u"기기는 한 대만 연결해 주십시오.",
            u"请一次只连接一台设备。",
            u"請一次只連接一台裝置。");
    SetText(TEXT_COMMUNICATION_FAILURE,
            u"端末との通信でエラーが発生しました",
            u"Communication failure",
            u"기기와 통신하는 중 오류가 발생했습니다.",
            u"与设备通信时发生错误",
            u"與裝置通訊時發生錯誤");
    SetText(TEXT_DOWNLOADING,
            u"ダウンロード中です。\n\n端末を取り外したり、PCの電源を切ったりしないでください。",
            u"Downloading data.\n\nDo not remove the device or shut down the PC.",
            u"데이터를 다운로드하는 중입니다.\n\n기기를 분리하거나 PC의 전원을 끄지 마십시오.",
            u"正在下载数据。\n\n请勿拔下设备或关闭电脑。",
            u"正在下載資料。\n\n請勿拔除裝置或關閉電腦。");
    SetText(TEXT_DOWNLOAD_FAILED,
            u"ダウンロードに失敗しました",
            u"Failed to download.",
            u"다운로드에 실패했습니다.",
            u"下载失败。",
            u"下載失敗。");
    SetText(TEXT_OVERWRITING,
            u"データ書き換え中です。\n\n端末を取り外したり、PCの電源を切ったりしないでください。",
            u"Overwriting data.\n\nDo not remove the device or shut down the PC.",
            u"데이터를 기록하는 중입니다.\n\n기기를 분리하거나 PC의 전원을 끄지 마십시오.",
            u"正在写入数据。\n\n请勿拔下设备或关闭电脑。",
            u"正在寫入資料。\n\n請勿拔除裝置或關閉電腦。");
    SetText(TEXT_WRITE_FAILED,
            u"書き込みに失敗しました",
            u"Failed to write",
            u"쓰기에 실패했습니다.",
            u"写入失败",
            u"寫入失敗");
    SetText(TEXT_REMAINING,
            u"残り 約 %d 分",
            u"Remaining time %d minutes",
            u"약 %d 분 남았습니다.",
            u"剩余时间 %d 分钟",
            u"剩餘時間 %d 分鐘");
    SetText(TEXT_SERVER_ERROR,
            u"サーバー接続エラー",
            u"Server connection error",
            u"서버 연결 오류",
            u"服务器连接错误",
            u"伺服器連線錯誤");
    SetText(TEXT_NEW_VERSION,
            u"ツールの新しいバージョンが公開されています。最新版のツールをご利用ください。\n\nアプリケーションを終了します",
            u"New version of the tool is available to install. ",
            u"새 버전의 툴이 공개되었습니다. 최신 버전의 툴을 사용해 주십시오.\n\n프로그램을 종료합니다.",
            u"工具的新版本已发布，请使用最新版本的工具。\n\n应用程序即将退出。",
            u"工具的新版本已發布，請使用最新版本的工具。\n\n應用程式即將結束。");
    SetText(TEXT_EXIT,
            u"終了",
            u"Exit",
            u"종료",
            u"退出",
            u"結束");
    SetText(TEXT_CANCEL,
            u"キャンセル",
            u"Cancel",
            u"취소",
            u"取消",
            u"取消");
    SetText(TEXT_START,
            u"開始",
            u"Start",
            u"시작",
            u"开始",
            u"開始");
    SetText(TEXT_COURSE_UPDATE,
            u"ゴルフ場データ更新",
            u"Golf course information update",
            u"골프장 데이터 업데이트",
            u"高尔夫球场数据更新",
            u"高爾夫球場資料更新");
    SetText(TEXT_COURSE_UPDATE_NOTE,
            u"ゴルフ場データを最新のものに更新します",
            u"Update the golf course data to the latest version",
            u"골프장 데이터를 최신 버전으로 업데이트합니다.",
            u"将高尔夫球场数据更新为最新版本",
            u"將高爾夫球場資料更新為最新版本");
    SetText(TEXT_WORLD_NOTE,
            u"「全世界」データはZadid Azerに対応していません",
            u"[World] golf course data is unavailable for the Zadid Azer",
            u"[전세계] 골프장 데이터는 Zadid Azer에서 지원되지 않습니다.",
            u"“全世界”高尔夫球场数据不适用于Zadid Azer",
            u"「全世界」高爾夫球場資料不適用於Zadid Azer");
    SetText(TEXT_AREA,
            u"対象エリア",
            u"Available country/region",
            u"대상 지역",
            u"适用国家/地区",
            u"適用國家/地區");
    SetText(TEXT_SYSTEM_UPDATE,
            u"システムデータ更新",
            u"System data update",
            u"시스템 데이터 업데이트",
            u"系统数据更新",
            u"系統資料更新");
    SetText(TEXT_SYSTEM_UPDATE_NOTE,
            u"ファームウェアや画面レイアウトなどを変更、更新します",
            u"Update firmware and display layout",
            u"펌웨어와 화면 레이아웃 등을 변경하고 업데이트합니다.",
            u"更新固件和屏幕布局等",
            u"更新韌體與畫面配置等");
    SetText(TEXT_SERVICE_CODE,
            u"サービスコード (お持ちの場合のみ)",
            u"Service code (if applicable)",
            u"서비스 코드 (있는 경우에만)",
            u"服务代码（如有）",
            u"服務代碼（如有）");
    SetText(TEXT_LATEST,
            u"最新：",
            u"Latest:",
            u"최신:",
            u"最新：",
            u"最新：");
    SetText(TEXT_CURRENT,
            u"端末：",
            u"Current:",
            u"현재:",
            u"当前：",
            u"目前：");
    SetText(TEXT_FAVORITES,
            u"お気に入りゴルフ場",
            u"Favorite golf course",
            u"즐겨찾는 골프장",
            u"收藏的高尔夫球场",
            u"我的最愛高爾夫球場");
    SetText(TEXT_FAVORITES_NOTE,
            u"お気に入りゴルフ場を設定します",
            u"Select favorite golf courses",
            u"즐겨찾는 골프장을 설정합니다.",
            u"设置收藏的高尔夫球场",
            u"設定我的最愛高爾夫球場");
    SetText(TEXT_FAVORITES_EXTRA,
            u"",
            u"",
            u"",
            u"",
            u"");
    SetText(TEXT_SETTING,
            u"設定",
            u"Setting",
            u"설정",
            u"设置",
            u"設定");
    SetText(TEXT_ACQUIRING,
            u"地点データ取得",
            u"Acquiring positions marked",
            u"지점 데이터 가져오기",
            u"获取地点数据",
            u"取得地點資料");
    SetText(TEXT_LOG_NOTE,
            u"Marvaログ用に地点データを取り込みます。\nMarvaログのアップデートには、Parvelaウェブサイトでの会員登録(無料)が必要です。",
            u"Loading map data for Marva Log\n"
            u"Membership registration (Free) is required to upload Marva Log ",
            u"Marva로그용 지점 데이터를 가져옵니다.\nMarva로그에 업로드하려면 Parvela 웹사이트에서 회원 가입(무료)이 필요합니다.",
            u"导入用于MarvaLog的地点数据。\n上传到MarvaLog需要在Parvela网站注册会员（免费）。",
            u"匯入用於MarvaLog的地點資料。\n上傳至MarvaLog需要在Parvela網站註冊會員（免費）。");
    SetText(TEXT_LOG_PAGE,
            u"Marvaログページ",
            u"MarvaLog page",
            u"Marva로그 이동",
            u"MarvaLog网站",
            u"MarvaLog網站");
    SetText(TEXT_WEB_SITE,
            u"Parvela\nWebサイト",
            u"Parvela\nwebsite",
            u"Parvela\n웹사이트로 이동",
            u"Parvela网站",
            u"Parvela網站");
    SetText(TEXT_DOWNLOAD,
            u"ダウンロード",
            u"Download",
            u"다운로드",
            u"下载",
            u"下載");
    SetText(TEXT_WRITE,
            u"書き込み",
            u"Write",
            u"쓰기",
            u"写入",
            u"寫入");
    SetText(TEXT_LOADING_FAVORITES,
            u"お気に入りリストを読み込み中",
            u"Loading the favorite golf courses",
            u"즐겨찾기 목록을 읽는 중",
            u"正在读取收藏列表",
            u"正在讀取我的最愛清單");
    SetText(TEXT_CHECKING_COURSES,
            u"リストのゴルフ場名確認中",
            u"Checking on the golf course data",
            u"목록의 골프장 이름 확인 중",
            u"正在确认列表中的高尔夫球场名称",
            u"正在確認清單中的高爾夫球場名稱");
    SetText(TEXT_CHOOSE_SLOT,
            u"変更したいお気に入りスロットをダブルクリックしてください",
            u"Double-click on a favorite slot that you want to change",
            u"변경할 즐겨찾기 슬롯을 더블 클릭해 주십시오.",
            u"请双击要更改的收藏槽位",
            u"請按兩下要變更的我的最愛欄位");
    SetText(TEXT_SLOT,
            u"スロット",
            u"Slot",
            u"슬롯",
            u"槽位",
            u"欄位");
    SetText(TEXT_GOLF_COURSE,
            u"ゴルフ場",
            u"golf course",
            u"골프장",
            u"高尔夫球场",
            u"高爾夫球場");
    SetText(TEXT_UPDATE,
            u"更新",
            u"Update",
            u"업데이트",
            u"更新",
            u"更新");
    SetText(TEXT_CIRCLE,
            u"○",
            u"○",
            u"○",
            u"○",
            u"○");
    SetText(TEXT_NEEDS_UPDATE,
            u"更新が必要なゴルフ場データ",
            u"Golf course data that needs updating",
            u"업데이트가 필요한 골프장 데이터",
            u"需要更新的高尔夫球场数据",
            u"需要更新的高爾夫球場資料");
    SetText(TEXT_NO_DATA,
            u"データがありません",
            u"NO Data",
            u"데이터가 없습니다.",
            u"没有数据",
            u"沒有資料");
    SetText(TEXT_SELECT_COURSE,
            u"ゴルフ場選択",
            u"Select Golf Course",
            u"골프장 선택",
            u"选择高尔夫球场",
            u"選擇高爾夫球場");
    SetText(TEXT_ZADID_AZER,
            u"Zadid Azer対応コース",
            u"Compatible with Zadid Azer",
            u"Zadid Azer 지원 코스",
            u"支持Zadid Azer的球场",
            u"支援Zadid Azer的球場");
    SetText(TEXT_LOG_FILE_FILTER,
            u"Marvaログファイル (*.kvt)|*.kvt|すべてのファイル (*.*)|*.*||",
            u"MarvaLog file (*.kvt)|*.kvt|all files (*.*)|*.*||",
            u"Marva로그 파일 (*.kvt)|*.kvt|모든 파일 (*.*)|*.*||",
            u"MarvaLog档案 (*.kvt)|*.kvt|所有档案 (*.*)|*.*||",
            u"MarvaLog檔案 (*.kvt)|*.kvt|所有檔案 (*.*)|*.*||");
    SetText(TEXT_LOADING_LOG,
            u"Marvaログデータ読み込み中です\r\nスクリーンセーバーや省電力モードは\r\n起動しないようにしてください",
            u"Loading data.\n\nDo not remove or turn off the device.",
            u"Marva로그 데이터를 읽는 중입니다.\r\n화면 보호기나 절전 모드가\r\n실행되지 않도록 해 주십시오.",
            u"正在读取MarvaLog数据\r\n请勿启用屏幕保护程序\r\n或省电模式",
            u"正在讀取MarvaLog資料\r\n請勿啟用螢幕保護程式\r\n或省電模式");
}
// clang-format on

}  // namespace kiro
