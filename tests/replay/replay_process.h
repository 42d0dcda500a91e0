#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/background_child.h"
#include "support/child_process.h"

namespace kiro::test {

// kiro-replay running in the background for one recording, its socket in a folder of the
// test's: started by the constructor, which returns once it serves.
class ReplayProcess {
public:
    ReplayProcess(const std::filesystem::path& recording, const std::filesystem::path& folder,
                  const std::vector<std::string>& options = {});
    ReplayProcess(const ReplayProcess&) = delete;
    ReplayProcess& operator=(const ReplayProcess&) = delete;

    // False when it ended before it served; Stop() then says why.
    bool Serving() const { return !m_url.empty(); }
    const std::string& Url() const { return m_url; }
    const std::string& SocketPath() const { return m_socket; }
    // Ends it with SIGTERM unless it ended by itself, and gives its exit code and standard
    // error.
    ChildResult Stop();

private:
    std::filesystem::path m_errFile;
    BackgroundChild m_process;
    bool m_stopped = false;
    std::string m_url;
    std::string m_socket;
};

// The recorded command's words and exit code, as kiro-replay --print-command gives them.
struct RecordedCommand {
    std::vector<std::string> words;
    int exitCode = -1;
};
RecordedCommand ReadRecordedCommand(const std::filesystem::path& recording);

}  // namespace kiro::test
