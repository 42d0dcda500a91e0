#pragma once

#include <string>
#include <vector>

namespace kiro::cli {

// The messages of a run, printed on standard error as they come and kept, so that a failure
// under --json can repeat them in its error object.
class CMessageLog {
public:
    CMessageLog() = default;
    ~CMessageLog() { PrintNotes(); }
    CMessageLog(const CMessageLog&) = delete;
    CMessageLog& operator=(const CMessageLog&) = delete;

    void Tell(const std::string& line);
    // A failure's context, printed under the next message told (its failure text), or at the
    // end when none follows.
    void Note(const std::string& line) { m_arrNotes.push_back(line); }
    const std::vector<std::string>& Shown() const { return m_arrShown; }

private:
    void PrintNotes();

    std::vector<std::string> m_arrShown;
    std::vector<std::string> m_arrNotes;
};

}  // namespace kiro::cli
