/*
 * Fetches course names and catalogue lists from the service and turns the replies into slot fields
 * and list entries. Both requests take the same path: open an exchange, read the head and test its
 * magic, read the body in the size the head gives, then parse it. A failed step closes the reply,
 * shows one text and returns false. The two CTarvoDoc members at the end run these functions with
 * the document's own alert sink.
 */
#include "favorites/catalog_requests.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "service/catalog_replies.h"
#include "service/error_texts.h"
#include "service/http_exchange.h"
#include "service/reply_framing.h"
#include "service/tarvo_doc.h"

namespace kiro {

namespace {

// One catalogue exchange: its reply is closed before the failure text is shown, so that no
// session stays open while the message box waits for the user. A transfer that breaks off
// mid-reply counts as a host that cannot be reached.
class CCatalogExchange {
public:
    CCatalogExchange(IHttpClient& http, IAlertSink& alerts) : m_http(http), m_alerts(alerts) {}

    bool Open(const std::string& url)
    {
        m_pReply = m_http.Open(url);
        if (!m_pReply) {
            return Fail(ERROR_CONNECT_SERVER);
        }
        return true;
    }

    // Valid only between an Open that returned true and a Fail, which drops the reply.
    IHttpReply& Reply() { return *m_pReply; }

    // Reads the reply's head into `head` and tests its magic; false after the failure text.
    bool ReadHead(std::span<std::uint8_t> head, const char16_t* badMagicText)
    {
        const std::size_t received = m_pReply->Read(head.data(), head.size());
        // Tested before the magic, so that a transfer that broke off is reported as a connection
        // failure and not as bad data.
        if (m_pReply->Failed()) {
            return Fail(ERROR_CONNECT_SERVER);
        }
        // Only bytes that arrived count: a reply "QZ" must not pass on the cleared third byte.
        if (!HasReplyMagic(ReplyBytes(head.data(), received))) {
            return Fail(badMagicText);
        }
        return true;
    }

    // The result is false in every case, so a caller can end its request with "return
    // exchange.Fail(text)".
    bool Fail(const char16_t* text)
    {
        m_pReply.reset();
        m_alerts.ShowAlert(text);
        return false;
    }

private:
    IHttpClient& m_http;
    IAlertSink& m_alerts;
    std::unique_ptr<IHttpReply> m_pReply;
};

}  // namespace

bool RequestSlotCourseInfo(CTarvoDoc& doc, int slot, IAlertSink& alerts)
{
    if (slot < 0 || slot >= CTarvoDoc::SLOT_COUNT) {
        return false;
    }
    CFavoriteSlot& target = doc.m_arrFavoriteSlots[static_cast<std::size_t>(slot)];
    // True rather than false, because CourseNameThread stops at the first false and an empty slot
    // must not end its loop.
    if (target.m_nN == 0) {
        return true;
    }
    CCatalogExchange exchange(doc.Links().http, alerts);
    if (!exchange.Open(doc.Requests().CourseNameRequest(doc.Links().language, target.m_nN,
                                                        target.m_nS, target.m_nG))) {
        return false;
    }
    std::array<std::uint8_t, COURSE_NAME_HEAD_SIZE> head{};
    if (!exchange.ReadHead(head, ERROR_DOWNLOAD_DATA)) {
        return false;
    }
    // The body's length is the single byte head[3], at most 255, so the read cannot run past these
    // 256 bytes.
    std::array<std::uint8_t, 256> body{};
    const std::size_t received = exchange.Reply().Read(body.data(), head[3]);
    if (exchange.Reply().Failed()) {
        return exchange.Fail(ERROR_CONNECT_SERVER);
    }
    const auto parsed = ParseCourseNameBody(ReplyBytes(body.data(), received));
    if (!parsed) {
        return exchange.Fail(ERROR_DOWNLOAD_DATA);
    }
    // The slot is written only after the whole body was parsed; a failed request leaves its stamp
    // and name as they were.
    target.m_szServiceStamp = parsed->stamp;
    target.m_strName = parsed->name;
    return true;
}

bool RequestItemList(const CTarvoDoc& doc, const std::string& querySuffix, IAlertSink& alerts,
                     std::vector<CItemList>& items)
{
    // Emptied before the exchange opens, so a request that fails early leaves no entries of
    // another level behind.
    items.clear();
    CCatalogExchange exchange(doc.Links().http, alerts);
    if (!exchange.Open(doc.Requests().CatalogRequest(doc.Links().language, querySuffix))) {
        return false;
    }
    std::array<std::uint8_t, ITEM_LIST_HEAD_SIZE> head{};
    if (!exchange.ReadHead(head, ERROR_DOWNLOAD_DATA_PREF)) {
        return false;
    }
    // The body is one byte longer than the length in head bytes 3 and 4: 0 means 1 byte, 65535
    // means 65536. The sum is made in std::size_t, since 16 bits would wrap to 0.
    const std::size_t bodySize = std::size_t{ReadLe16(head, 3)} + 1;
    // With std::nothrow a failed allocation gives null, which becomes a failure text here instead
    // of an exception in the worker.
    const std::unique_ptr<std::uint8_t[]> body(new (std::nothrow) std::uint8_t[bodySize]());
    if (!body) {
        return exchange.Fail(ERROR_MALLOC_PREF);
    }
    const CChunkedRead read = ReadChunksUntilShort(exchange.Reply(), {body.get(), bodySize});
    if (read.failed) {
        return exchange.Fail(ERROR_CONNECT_SERVER);
    }
    // A reply that ended early without a transfer error is caught here, before the parser sees the
    // zeroed rest of the buffer.
    if (read.total != bodySize) {
        return exchange.Fail(ERROR_READ_SIZE_PREF);
    }
    if (!ParseItemRecords(ReplyBytes(body.get(), bodySize), items)) {
        return exchange.Fail(ERROR_READ_DATA_PREF);
    }
    return true;
}

bool CTarvoDoc::LoadSlotCourseInfo(int slot)
{
    return RequestSlotCourseInfo(*this, slot, m_links.alerts);
}

bool CTarvoDoc::LoadItemList(const std::string& querySuffix)
{
    return RequestItemList(*this, querySuffix, m_links.alerts, m_arrItemList);
}

}  // namespace kiro
