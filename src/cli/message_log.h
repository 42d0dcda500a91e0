#pragma once

#include <string>
#include <vector>

namespace kiro::cli {

// The messages of a run, printed on standard error as they come and kept, so that a failure
// under --json can repeat them in its error object.
class CMessageLog {
public:
    void Tell(const std::string& line);
    const std::vector<std::string>& Shown() const { return m_arrShown; }

private:
    std::vector<std::string> m_arrShown;
};

}  // namespace kiro::cli
