#include "doctor/service_cause.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>

#include "common/ascii_lower.h"
#include "common/fill_text.h"
#include "doctor/proxy_in_use.h"
#include "service/url_parts.h"

namespace kiro {

namespace {

enum ECauseText : std::size_t {
    CAUSE_LINE,       // {0}: host, {1}: reason
    CAUSE_PROXY,      // {0}: proxy, {1}: its variable, {2}: reason
    CAUSE_REFUSED,    // the reason of a refused connection
    CAUSE_HTML_PAGE,  // {0}: HTTP status
    CAUSE_NOT_THE_SERVICE,
    CAUSE_DOCTOR_HINT,
    CAUSE_TEXT_COUNT
};

// Japanese, English, Korean, simplified Chinese, traditional Chinese.
// clang-format off
constexpr std::array<std::array<std::string_view, 5>, CAUSE_TEXT_COUNT> TEXTS{{
    {"更新サーバー {0}: {1}",
     "update host {0}: {1}",
     "업데이트 서버 {0}: {1}",
     "更新服务器 {0}：{1}",
     "更新伺服器 {0}：{1}"},
    {"プロキシ {0}（{1} による）: {2}",
     "proxy {0} (from {1}): {2}",
     "프록시 {0} ({1}에서): {2}",
     "代理 {0}（来自 {1}）：{2}",
     "代理伺服器 {0}（來自 {1}）：{2}"},
    {"接続を拒否されました",
     "connection refused",
     "연결이 거부되었습니다",
     "连接被拒绝",
     "連線被拒絕"},
    {"HTTP ステータス {0}、サービスの応答ではなく HTML ページが返されました",
     "HTTP status {0}, an HTML page instead of the service's reply",
     "HTTP 상태 {0}, 서비스 응답 대신 HTML 페이지가 왔습니다",
     "HTTP 状态 {0}，返回的是 HTML 页面而不是服务的应答",
     "HTTP 狀態 {0}，傳回的是 HTML 網頁而不是服務的回應"},
    {"HTTP ステータス {0}、サービスの応答として読めません",
     "HTTP status {0}, a reply that is not the service's",
     "HTTP 상태 {0}, 서비스의 응답으로 읽을 수 없습니다",
     "HTTP 状态 {0}，无法作为服务的应答读取",
     "HTTP 狀態 {0}，無法作為服務的回應讀取"},
    {"ターミナルで \"kiro doctor\" を実行すると、原因と対処方法を確認できます。",
     "Run \"kiro doctor\" in a terminal to see what is in the way and how to fix it.",
     "터미널에서 \"kiro doctor\"를 실행하면 원인과 해결 방법을 확인할 수 있습니다.",
     "请在终端中运行“kiro doctor”查看原因和解决方法。",
     "請在終端機中執行「kiro doctor」查看原因和解決方法。"},
}};
// clang-format on

std::string_view CauseText(ECauseText id, int language)
{
    return TEXTS[id][static_cast<std::size_t>(std::clamp(language, 0, 4))];
}

bool IsHtml(const std::string& contentType)
{
    return contentType.find("text/html") != std::string::npos;
}

// A connection that could not be made went to the proxy, when one stands in between: naming
// the update host there would send the user looking at the wrong machine.
std::string ProxyCause(const CHttpOutcome& outcome, const CProxyChoice& choice, int language)
{
    if (!outcome.connectFailed || choice.proxy.empty()) {
        return {};
    }
    const std::string reason = outcome.connectErrno == ECONNREFUSED
                                   ? std::string(CauseText(CAUSE_REFUSED, language))
                                   : outcome.error;
    return FillText(CauseText(CAUSE_PROXY, language),
                    {ShownUrl(choice.proxy), choice.variable, reason});
}

}  // namespace

std::string HostOfUrl(const std::string& url)
{
    const CUrlParts parts = SplitUrl(url);
    const std::string scheme = AsciiLower(parts.scheme);
    if (scheme != "http" && scheme != "https") {
        return {};
    }
    // A user name and password before the host are no business of a message.
    return parts.authority;
}

void CServiceCause::Observe(const CHttpOutcome& outcome)
{
    // Asked here, on the exchange's own thread: where libcurl would connect can take a name
    // lookup or several, which the thread that shows the failure must not wait for.
    CProxyChoice proxy =
        outcome.connectFailed ? ProxyFor(outcome.url, ProxyEnvironment()) : CProxyChoice{};
    const std::lock_guard lock(m_mutex);
    m_last = CObserved{outcome, std::move(proxy)};
}

std::string CServiceCause::Describe(int language, bool evenWhenAnswered) const
{
    std::optional<CObserved> last;
    {
        const std::lock_guard lock(m_mutex);
        last = m_last;
    }
    if (!last) {
        return {};
    }
    const CHttpOutcome& outcome = last->outcome;
    if (std::string proxy = ProxyCause(outcome, last->proxy, language); !proxy.empty()) {
        return proxy;
    }
    std::string reason;
    if (!outcome.error.empty()) {
        reason = outcome.error;
    } else if (IsHtml(outcome.contentType)) {
        reason = FillText(CauseText(CAUSE_HTML_PAGE, language), {std::to_string(outcome.status)});
    } else if (outcome.status != 200 || evenWhenAnswered) {
        reason =
            FillText(CauseText(CAUSE_NOT_THE_SERVICE, language), {std::to_string(outcome.status)});
    } else {
        return {};
    }
    return FillText(CauseText(CAUSE_LINE, language), {HostOfUrl(outcome.url), reason});
}

std::string ServiceDoctorHint(int language)
{
    return std::string(CauseText(CAUSE_DOCTOR_HINT, language));
}

}  // namespace kiro
