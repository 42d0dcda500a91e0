#pragma once

// What every fuzz target shares: the input taken apart in small pieces, and a document wired
// to a service that answers with the input and to no device at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "common/alert_sink.h"
#include "common/settings.h"
#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "service/http_exchange.h"
#include "service/tarvo_doc.h"
#include "support/scripted_reply.h"

namespace kiro::fuzz {

// A broken invariant is a fault like any crash: abort so that libFuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Reads the input front to back; past its end everything reads as zero.
class CInput {
public:
    CInput(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}

    std::uint8_t Byte()
    {
        if (m_bytes.empty()) {
            return 0;
        }
        const std::uint8_t byte = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return byte;
    }
    std::uint32_t Le32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        }
        return value;
    }
    // Up to count bytes.
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const std::span<const std::uint8_t> taken = m_bytes.first(std::min(count, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }
    std::span<const std::uint8_t> Rest() { return Take(m_bytes.size()); }
    bool AtEnd() const { return m_bytes.empty(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

inline std::string AsString(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class CNoAlerts final : public IAlertSink {
public:
    void ShowAlert(const WideText&) override {}
};

// Every request gets the same body, broken off after breakAt bytes (npos: complete).
class CFixedReplyClient final : public IHttpClient {
public:
    CFixedReplyClient(std::string body, std::size_t breakAt)
        : m_body(std::move(body)), m_breakAt(breakAt)
    {
    }
    std::unique_ptr<IHttpReply> Open(const std::string&) override
    {
        return std::make_unique<test::CScriptedReply>(m_body, m_breakAt);
    }

private:
    std::string m_body;
    std::size_t m_breakAt;
};

// A document whose service answers with the reply; the first input byte, when odd, breaks
// the transfer off at the place the second byte chooses.
class CFuzzDoc {
public:
    explicit CFuzzDoc(CInput& input) : m_http(Reply(input)) {}

    CTarvoDoc& Doc() { return m_doc; }
    IAlertSink& Alerts() { return m_alerts; }

private:
    static CFixedReplyClient Reply(CInput& input)
    {
        const std::uint8_t mode = input.Byte();
        const std::size_t breakAt =
            (mode & 1) != 0 ? std::size_t{input.Byte()} * 8 : std::string::npos;
        return CFixedReplyClient(AsString(input.Rest()), breakAt);
    }

    CEmulatedTransport m_transport{std::filesystem::path()};
    CHidDeviceList m_devices{m_transport};
    CNoAlerts m_alerts;
    CFixedReplyClient m_http;
    CSettings m_settings = CSettings::Defaults();
    int m_language = 1;
    CTarvoDoc m_doc{CDocLinks{m_devices, m_alerts, m_http, m_settings, m_language}};
};

}  // namespace kiro::fuzz
