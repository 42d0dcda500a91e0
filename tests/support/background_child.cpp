/*
 * Starts a program with its standard output tied to a pipe, hands that output to the test line by
 * line, and ends or awaits the program. The constructor spawns it, ReadLine gathers bytes in
 * m_pending until a line is complete, and Stop, Kill and Wait collect the exit status. A positive
 * m_pid means a child not yet collected; -1 means there is none to signal or wait for.
 */
#include "support/background_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include "support/child_environment.h"

namespace kiro::test {

BackgroundChild::BackgroundChild(const std::vector<std::string>& arguments,
                                 const std::string& errorFile,
                                 const std::map<std::string, std::string>& env)
{
    std::array<int, 2> out{};
    if (::pipe(out.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so the pipe must be duplicated onto standard output
    // before both original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    std::vector<std::string> texts = arguments;
    std::vector<char*> argv = Pointers(texts);
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> envp = Pointers(environment);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now, so a read can report the end once the child's side
    // closes.
    m_out = out[0];
    if (spawned != 0) {
        // Makes Stop, Kill and Wait return -1 after a failed start, without sending a signal.
        m_pid = -1;
    }
}

BackgroundChild::~BackgroundChild()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
    if (m_out >= 0) {
        ::close(m_out);
    }
}

std::string BackgroundChild::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Buffered lines are served before polling, even with no time left. From "a\nb" this
        // returns "a" and keeps "b" for the next call.
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        // Recomputed on each round, so output arriving in small pieces doesn't extend the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{m_out, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        std::array<char, 256> chunk{};
        const ssize_t got = ::read(m_out, chunk.data(), chunk.size());
        if (got <= 0) {
            return {};
        }
        m_pending.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

int BackgroundChild::Stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
    }
    return Wait();
}

int BackgroundChild::Kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
    }
    return Wait();
}

namespace {

// An exit code of 3 stays 3, while SIGKILL (9) gives 137.
int ExitStatus(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

int BackgroundChild::Wait()
{
    if (m_pid <= 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Once collected, the pid may be reused by the system, so it must not be signalled again.
    m_pid = -1;
    return ExitStatus(status);
}

std::optional<int> BackgroundChild::WaitFor(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            return ExitStatus(status);
        }
        // Tested after waitpid, so even a zero timeout looks at the child once.
        if ((ended < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace kiro::test
