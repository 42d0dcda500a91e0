#include "shell/own_texts.h"

#include <array>
#include <cstddef>

#include "shell/text_table.h"

namespace kiro {

namespace {

using Row = std::array<std::u16string_view, CTextTable::LANGUAGE_COUNT>;

// Japanese, English, Korean, simplified Chinese, traditional Chinese.
constexpr std::array<Row, static_cast<std::size_t>(EOwnText::COUNT)> TEXTS{{
    {u"最新のシステムデータではありません", u"This is not the newest system data",
     u"최신 시스템 데이터가 아닙니다", u"不是最新的系统数据", u"不是最新的系統資料"},
    {u"接続", u"Connected", u"연결됨", u"已连接", u"已連接"},
    {u"未接続", u"Disconnected", u"연결 안 됨", u"未连接", u"未連接"},
    {u"ブラウザーでページを開けませんでした。次のアドレスを開いてください:",
     u"No browser could open the page. Open this address:",
     u"브라우저에서 페이지를 열 수 없습니다. 다음 주소를 여십시오:",
     u"无法用浏览器打开该页面。请打开以下地址：", u"無法用瀏覽器開啟該網頁。請開啟以下網址："},
    {u"この端末は Kiro であることを示していません。そのため何も書き込みません。",
     u"This device does not identify itself as a Kiro, so nothing is written to it.",
     u"이 기기는 Kiro임을 나타내지 않습니다. 그래서 아무것도 쓰지 않습니다.",
     u"此设备未表明自己是 Kiro，因此不会写入任何内容。",
     u"此裝置未表明自己是 Kiro，因此不會寫入任何內容。"},
}};

}  // namespace

std::u16string_view OwnText(EOwnText id, int language)
{
    const auto row = static_cast<std::size_t>(id);
    if (row >= TEXTS.size()) {
        return {};
    }
    const bool known = language >= 0 && language < CTextTable::LANGUAGE_COUNT;
    return TEXTS[row][static_cast<std::size_t>(known ? language : LANGUAGE_ENGLISH)];
}

}  // namespace kiro
