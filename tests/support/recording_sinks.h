/*
 * Records alerts, context notes and progress positions in memory so that a test can compare them
 * afterwards. Each sink guards its lists with a mutex, so one thread may report while another
 * reads. The readers return copies, which later reports do not change.
 */
#pragma once

#include <mutex>
#include <vector>

#include "common/alert_sink.h"
#include "common/progress_sink.h"

namespace kiro::test {

// Keeps every alert text, as UTF-8, in the order shown.
class RecordingAlertSink : public IAlertSink {
public:
    void ShowAlert(const WideText& text) override
    {
        const std::lock_guard lock(m_mutex);
        m_texts.push_back(WideToUtf8(text));
    }
    std::vector<std::string> Texts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }
    // Contexts go to a list of their own, so a test that compares Texts sees alerts alone.
    void NoteContext(const std::string& context) override
    {
        const std::lock_guard lock(m_mutex);
        m_contexts.push_back(context);
    }
    std::vector<std::string> Contexts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_contexts;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_contexts;
};

// Keeps every progress position reported.
class RecordingProgressSink : public IProgressSink {
public:
    void SetProgress(int position) override
    {
        const std::lock_guard lock(m_mutex);
        m_positions.push_back(position);
    }
    std::vector<int> Positions() const
    {
        const std::lock_guard lock(m_mutex);
        return m_positions;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_positions;
};

}  // namespace kiro::test
