#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "service/http_exchange.h"

namespace kiro::test {

// A reply body held in memory, for framing checks without a socket. Read returns fewer
// bytes than asked only at the end, or where the transfer is made to break off.
class CScriptedReply final : public IHttpReply {
public:
    explicit CScriptedReply(std::string body, std::size_t breakAt = std::string::npos)
        : m_body(std::move(body)), m_breakAt(std::min(breakAt, m_body.size()))
    {
    }

    std::size_t Read(void* buffer, std::size_t count) override
    {
        m_reads.push_back(count);
        const std::size_t n = std::min(count, m_breakAt - m_pos);
        if (n > 0) {
            std::memcpy(buffer, m_body.data() + m_pos, n);
        }
        m_pos += n;
        m_failed = m_failed || (n < count && m_breakAt < m_body.size());
        return n;
    }

    bool Failed() const override { return m_failed; }
    // The count asked for by each Read, in order.
    const std::vector<std::size_t>& Reads() const { return m_reads; }

private:
    std::string m_body;
    std::size_t m_breakAt;
    std::size_t m_pos = 0;
    bool m_failed = false;
    std::vector<std::size_t> m_reads;
};

}  // namespace kiro::test
