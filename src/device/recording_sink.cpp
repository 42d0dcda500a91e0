/*
 * Turns device and service events into JSON lines and appends them to one file. Each event method
 * builds its line and passes it to Event, which under the mutex writes it, or queues it while the
 * header is not out. The first successful Opened writes the header and then the queue; Finish does
 * so if no open succeeded, adds the end line and makes later events be dropped. A failed write
 * stops all further output and is reported by Finish.
 */
#include "device/recording_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace kiro {

namespace {

using Json = nlohmann::ordered_json;

constexpr int FORMAT_VERSION = 1;

std::string Hex(const HidReport& report)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(report.size() * 2);
    for (const std::uint8_t byte : report) {
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

std::string Base64(const std::string& bytes)
{
    static constexpr char DIGITS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The last group may hold only one or two bytes.
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Going through uint8_t keeps a char of 0x80 or more from being sign-extended over the
            // other bytes of the group.
            const std::uint32_t byte = k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0u;
            group = group << 8 | byte;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // count bytes need count + 1 digits, and '=' fills the rest. The single byte 0x4D
            // makes the group 0x4D0000, whose first two digits are 19 and 16, giving "TQ==".
            text.push_back(k <= count ? DIGITS[(group >> (18 - 6 * k)) & 0x3F] : '=');
        }
    }
    return text;
}

std::string Line(const Json& object)
{
    // Replacement characters for bytes that are no UTF-8 (a path, a command word), rather
    // than an exception.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::unique_ptr<CRecordingSink> CRecordingSink::Open(const std::filesystem::path& file,
                                                     CRecordingHeader header, std::string& error)
{
    // It holds the device's serial and may hold positions: the owner's alone, an existing
    // file's too, whose mode the open would keep.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        // The message is built before close, which could overwrite errno.
        error = file.string() + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    // From here the stream owns the descriptor, and closing the stream closes both. Only when
    // fdopen fails must fd be closed by hand.
    std::unique_ptr<std::FILE, CFileCloser> stream(::fdopen(fd, "w"));
    if (!stream) {
        error = file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CRecordingSink>(
        new CRecordingSink(std::move(stream), std::move(header)));
}

CRecordingSink::CRecordingSink(std::unique_ptr<std::FILE, CFileCloser> file,
                               CRecordingHeader header)
    : m_pFile(std::move(file)), m_header(std::move(header))
{
}

CRecordingSink::~CRecordingSink() = default;

// The steady clock keeps offsets from jumping when the system time is set. It needs no lock, as
// m_start is const.
long long CRecordingSink::Offset() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

void CRecordingSink::Put(const std::string& line)
{
    // After a failure nothing more is written, so no later line follows a gap, and the first error
    // is the one kept.
    if (!m_strError.empty()) {
        return;
    }
    // fwrite may only fill the stream's buffer, so a full disk can show up as late as the flush;
    // both results count.
    if (std::fwrite(line.data(), 1, line.size(), m_pFile.get()) != line.size() ||
        std::fflush(m_pFile.get()) != 0) {
        m_strError = std::strerror(errno);
    }
}

// The caller holds m_mutex and has checked that no header is out yet. Queued lines follow the
// header in the order they arrived.
void CRecordingSink::WriteHeader(const std::string& path, std::optional<CHidIds> ids)
{
    Json header;
    header["format"] = "kiro-recording";
    header["version"] = FORMAT_VERSION;
    header["program"] = m_header.program;
    header["tool_version"] = m_header.toolVersion;
    header["command"] = m_header.command;
    header["path"] = path;
    // A default Json is null, so both keys are there even when the ids are unknown.
    header["vendor_id"] = ids ? Json(ids->vendorId) : Json();
    header["product_id"] = ids ? Json(ids->productId) : Json();
    header["redacted"] = m_header.redacted;
    Put(Line(header));
    m_bHeaderWritten = true;
    for (const std::string& line : m_arrPending) {
        Put(line);
    }
    m_arrPending.clear();
}

void CRecordingSink::Event(std::string line)
{
    const std::lock_guard lock(m_mutex);
    if (m_bFinished) {
        return;
    }
    if (m_bHeaderWritten) {
        Put(line);
    } else {
        m_arrPending.push_back(std::move(line));
    }
}

void CRecordingSink::DevicesPresent(const std::vector<std::string>& paths)
{
    if (!paths.empty()) {
        // This lock must end before Event is called, which takes the same non-recursive mutex.
        const std::lock_guard lock(m_mutex);
        if (m_strFirstPresent.empty()) {
            m_strFirstPresent = paths.front();
        }
    }
    Event(Line(Json{{"t", Offset()}, {"event", "devices"}, {"paths", paths}}));
}

void CRecordingSink::Opened(const std::string& path, std::optional<CHidIds> ids, bool ok)
{
    Json event{{"t", Offset()}, {"event", "open"}, {"path", path}, {"ok", ok}};
    if (ids) {
        event["vendor_id"] = ids->vendorId;
        event["product_id"] = ids->productId;
    }
    {
        const std::lock_guard lock(m_mutex);
        // A failed open only adds its event, so the header names the first interface that really
        // opened. The header and the queued lines go out before this open's own line.
        if (ok && !m_bHeaderWritten && !m_bFinished) {
            WriteHeader(path, ids);
        }
    }
    Event(Line(event));
}

void CRecordingSink::Closed()
{
    Event(Line(Json{{"t", Offset()}, {"event", "close"}}));
}

void CRecordingSink::Sent(const HidReport& report, bool ok)
{
    Json event{{"t", Offset()}, {"event", "out"}, {"report", Hex(report)}};
    // The key is written only for a failure; a line without it means the report was sent.
    if (!ok) {
        event["ok"] = false;
    }
    Event(Line(event));
}

void CRecordingSink::Received(const HidReport* report, const std::string& error)
{
    Json event{{"t", Offset()}, {"event", "in"}};
    if (report) {
        event["report"] = Hex(*report);
    } else {
        event["report"] = nullptr;
        event["error"] = error;
    }
    Event(Line(event));
}

void CRecordingSink::Exchanged(const CRecordedExchange& exchange)
{
    // The body is Base64 because its bytes need not be UTF-8, and Line would replace those that
    // are not.
    Json event{{"t", Offset()},
               {"event", "http"},
               {"method", exchange.method},
               {"url", exchange.url},
               {"status", exchange.status},
               {"content_type", exchange.contentType},
               {"body", Base64(exchange.body)},
               {"complete", exchange.complete}};
    if (!exchange.error.empty()) {
        event["error"] = exchange.error;
    }
    Event(Line(event));
}

// A second call writes nothing and gives the stored result again.
bool CRecordingSink::Finish(int exitCode, std::string& error)
{
    const std::string last = Line(Json{{"t", Offset()}, {"event", "end"}, {"exit", exitCode}});
    const std::lock_guard lock(m_mutex);
    if (!m_bFinished) {
        if (!m_bHeaderWritten) {
            // A run that found the device but never opened it, say because the service
            // failed first: the replay must still show that device.
            WriteHeader(m_strFirstPresent, std::nullopt);
        }
        Put(last);
        m_bFinished = true;
    }
    error = m_strError;
    return m_strError.empty();
}

}  // namespace kiro
