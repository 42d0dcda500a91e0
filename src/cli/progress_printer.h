#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/progress_sink.h"

namespace kiro::cli {

// Shows one stage's progress on standard error: on a terminal one line redrawn in place with
// a bar, percent, bytes and the remaining time, at most ten times a second and always in its
// last state at the end, never wider than the terminal; otherwise one line per 10 %.
class CProgressPrinter : public IProgressSink {
public:
    // columns: the terminal's width in cells, asked again before each redraw as the window
    // may change; 0 at the start means no terminal to redraw on (plain lines).
    // totalBytes is asked for on each report, since a download learns its size as it goes.
    // clock paces the redraws; none: the steady clock.
    CProgressPrinter(std::string label, std::function<std::size_t()> columns,
                     std::function<std::uint64_t()> totalBytes, const IClock* clock = nullptr);
    ~CProgressPrinter() override;
    CProgressPrinter(const CProgressPrinter&) = delete;
    CProgressPrinter& operator=(const CProgressPrinter&) = delete;

    void SetProgress(int position) override;
    // The remaining time as the user reads it, shown at the end of the line from now on.
    void SetRemaining(std::string text);
    // Ends the stage's line.
    void Finish();

private:
    // Draws now, or leaves the line for the next redraw or Finish when the last one was
    // less than a tenth of a second ago.
    void Redraw();
    void Draw();

    std::string m_strLabel;
    std::function<std::size_t()> m_columns;
    bool m_bTerminal;
    std::function<std::uint64_t()> m_totalBytes;
    int m_nPosition = -1;
    int m_nLastDecile = -1;
    std::string m_strRemaining;
    bool m_bOpen = false;
    CSteadyClock m_steadyClock;
    const IClock& m_clock;
    std::optional<std::uint64_t> m_lastDraw;
    bool m_bPending = false;
};

}  // namespace kiro::cli
