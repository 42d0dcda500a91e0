#include "replay_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kiro::test {

namespace {

// Lines of the child's standard output until count are in, it ends, or the wait runs out.
std::vector<std::string> ReadLines(int fd, std::size_t count)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<std::string> lines;
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 1000) <= 0) {
            continue;
        }
        char piece[512];
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n <= 0) {
            break;
        }
        text.append(piece, static_cast<std::size_t>(n));
        std::size_t end = 0;
        while ((end = text.find('\n')) != std::string::npos) {
            lines.push_back(text.substr(0, end));
            text.erase(0, end + 1);
        }
    }
    return lines;
}

}  // namespace

ReplayProcess::ReplayProcess(const std::filesystem::path& recording,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& options)
    : m_errFile(folder / "replay.err")
{
    std::vector<std::string> argv = {KIRO_REPLAY_PROGRAM, recording.string(), "--dir",
                                     folder.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    int out[2];
    const int err = ::open(m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err < 0 || ::pipe(out) != 0) {
        return;
    }
    std::vector<char*> args;
    for (std::string& word : argv) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);
    // Only async-signal-safe calls between fork and exec: the test has threads running.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err);
    const std::vector<std::string> lines = ReadLines(out[0], 2);
    ::close(out[0]);
    if (lines.size() == 2) {
        m_url = lines[0];
        m_socket = lines[1];
    }
}

ReplayProcess::~ReplayProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

ChildResult ReplayProcess::Stop()
{
    ChildResult result;
    if (m_pid <= 0) {
        return result;
    }
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
            command.exitCode = std::stoi(line.substr(5));
        } else {
            command.words.push_back(line);
        }
    }
    return command;
}

}  // namespace kiro::test
