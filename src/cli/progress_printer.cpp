/*
 * Shows an operation's progress on standard error, as a terminal line redrawn in place or as
 * separate lines for a log. The columns callback settles which at construction. Terminal redraws
 * pass a rate limit, and one held back stays pending until a later redraw or Finish, which the
 * destructor also calls.
 */
#include "cli/progress_printer.h"

#include <cstdio>
#include <string>
#include <utility>

#include "cli/output_codeset.h"
#include "cli/progress_line.h"

namespace kiro::cli {

namespace {

std::string FormatBytes(std::uint64_t bytes)
{
    char text[32];
    if (bytes >= (1u << 20)) {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1u << 20));
    } else if (bytes >= 1024) {
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
    } else {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    }
    return text;
}

}  // namespace

// m_bTerminal calls the member m_columns, not the moved-from parameter, so m_columns must be
// declared before it.
CProgressPrinter::CProgressPrinter(std::string label, std::function<std::size_t()> columns,
                                   std::function<std::uint64_t()> totalBytes, const IClock* clock)
    : m_strLabel(std::move(label)),
      m_columns(std::move(columns)),
      m_bTerminal(m_columns && m_columns() > 0),
      m_totalBytes(std::move(totalBytes)),
      m_clock(clock != nullptr ? *clock : m_steadyClock)
{
}

CProgressPrinter::~CProgressPrinter()
{
    Finish();
}

void CProgressPrinter::SetProgress(int position)
{
    if (position == m_nPosition) {
        return;
    }
    m_nPosition = position;
    if (m_bTerminal) {
        Redraw();
        return;
    }
    // Off a terminal, a line is printed only when the tenth changes: 199 to 200 prints, 200 to 299
    // does not.
    const int decile = position / 100;
    if (decile != m_nLastDecile) {
        m_nLastDecile = decile;
        Draw();
    }
}

void CProgressPrinter::SetRemaining(std::string text)
{
    m_strRemaining = std::move(text);
    // While the position is negative an estimate is only stored; off a terminal it waits for the
    // next printed line.
    if (m_bTerminal && m_nPosition >= 0) {
        Redraw();
    }
}

void CProgressPrinter::Redraw()
{
    constexpr std::uint64_t MIN_GAP = IClock::TICKS_PER_SECOND / 10;
    const std::uint64_t now = m_clock.Now();
    // Redraws keep a tenth of a second apart. No timer draws the held-back state; the next call
    // past the gap or Finish does.
    if (m_lastDraw && now - *m_lastDraw < MIN_GAP) {
        m_bPending = true;
        return;
    }
    m_lastDraw = now;
    Draw();
}

void CProgressPrinter::Draw()
{
    CProgressParts parts;
    parts.label = m_strLabel;
    parts.position = m_nPosition < 0 ? 0 : (m_nPosition > 1000 ? 1000 : m_nPosition);
    const std::uint64_t total = m_totalBytes ? m_totalBytes() : 0;
    if (total > 0) {
        // Multiplied before dividing to keep precision: 2048 bytes at 505 give 1034, shown as "1.0
        // KB / 2.0 KB".
        const std::uint64_t done = total * static_cast<std::uint64_t>(parts.position) / 1000;
        parts.bytes = FormatBytes(done) + " / " + FormatBytes(total);
    }
    parts.remaining = m_strRemaining;
    m_bPending = false;
    if (m_bTerminal) {
        // Asked each time: a window made narrower since the last redraw would wrap the line.
        const std::string line = FitProgressLine(parts, m_columns());
        // Returns to the first column and erases to the line's end, so a shorter line leaves no
        // remains of a longer one.
        std::fprintf(stderr, "\r\033[K%s", InLocaleCodeset(line).c_str());
        m_bOpen = true;
    } else {
        std::fprintf(stderr, "%s\n", InLocaleCodeset(PlainProgressLine(parts)).c_str());
    }
    std::fflush(stderr);
}

void CProgressPrinter::Finish()
{
    // Without this, a last position that fell inside the rate limit would never be shown.
    if (m_bPending) {
        Draw();
    }
    if (m_bOpen) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // Makes a second call, such as the destructor's after an explicit Finish, print no further
        // newline.
        m_bOpen = false;
    }
}

}  // namespace kiro::cli
