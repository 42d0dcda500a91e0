/*
 * Runs the replay program for tests in two ways: in the background, serving a recording until it
 * is stopped, and once to its end, printing the recorded command. The constructor learns from the
 * child's output where it serves; Stop() gathers the exit code and the error file.
 */
#include "replay_process.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace kiro::test {

namespace {

std::vector<std::string> ReplayArguments(const std::filesystem::path& recording,
                                         const std::filesystem::path& folder,
                                         const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {KIRO_REPLAY_PROGRAM, recording.string(), "--dir",
                                          folder.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

}  // namespace

// m_errFile is declared before m_process, so the path is ready when the child is started with it.
ReplayProcess::ReplayProcess(const std::filesystem::path& recording,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& options)
    : m_errFile(folder / "replay.err"),
      m_process(ReplayArguments(recording, folder, options), m_errFile.string())
{
    m_url = m_process.ReadLine();
    m_socket = m_process.ReadLine();
    // Serving() looks only at m_url, so a missing socket line has to clear it too.
    if (m_socket.empty()) {
        m_url.clear();
    }
}

ChildResult ReplayProcess::Stop()
{
    ChildResult result;
    if (m_stopped) {
        return result;
    }
    m_stopped = true;
    result.exitCode = m_process.Stop();
    // Read only once the child has ended, so that the text is complete.
    std::ifstream in(m_errFile);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

RecordedCommand ReadRecordedCommand(const std::filesystem::path& recording)
{
    const ChildResult printed =
        RunChild({KIRO_REPLAY_PROGRAM, recording.string(), "--print-command"});
    RecordedCommand command;
    std::istringstream lines(printed.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("exit ")) {
            // "exit 3" gives 3; with no such line the code stays -1, which the recordings test
            // rejects.
            command.exitCode = std::stoi(line.substr(5));
        } else {
            command.words.push_back(line);
        }
    }
    return command;
}

}  // namespace kiro::test
