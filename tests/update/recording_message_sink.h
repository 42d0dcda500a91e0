#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "common/posted_message_sink.h"

namespace kiro::test {

// Keeps every message posted while a worker runs, with its wParam, in order.
class RecordingMessageSink : public IPostedMessageSink {
public:
    using Posted = std::pair<EPostedMessage, int>;

    void Post(EPostedMessage message, int wParam) override
    {
        const std::lock_guard lock(m_mutex);
        m_posted.emplace_back(message, wParam);
    }
    void Clear()
    {
        const std::lock_guard lock(m_mutex);
        m_posted.clear();
    }
    std::vector<Posted> All() const
    {
        const std::lock_guard lock(m_mutex);
        return m_posted;
    }
    // The wParams of one kind of message.
    std::vector<int> Of(EPostedMessage message) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<int> params;
        for (const auto& [posted, wParam] : m_posted) {
            if (posted == message) {
                params.push_back(wParam);
            }
        }
        return params;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Posted> m_posted;
};

}  // namespace kiro::test
