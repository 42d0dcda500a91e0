// The kiro-service-emulator program on its own: URL on the first line, serves, ends on SIGTERM.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "service_client.h"

extern char** environ;

namespace kiro::emu::test {
namespace {

// The program, its stdout on a pipe; SIGKILLed on destruction if still running.
class Program {
public:
    explicit Program(std::vector<std::string> args)
    {
        int fds[2];
        // A failed pipe leaves both members at -1, so Running() is false and the destructor has
        // nothing to release.
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy onto standard output has to come before the closes, since closing fds[1] first
        // would leave nothing to copy.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // The path goes in before any pointer is taken, because inserting moves the strings and
        // would leave argv pointing at the wrong ones.
        args.insert(args.begin(), KIRO_SERVICE_EMULATOR_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its own write end, or the pipe would not reach its end when the program
        // exits and FirstLine would wait out its timeout.
        close(fds[1]);
        m_out = fds[0];
    }

    ~Program()
    {
        // The check matters because kill with a pid of -1 addresses every process the caller may
        // signal; Wait() leaves -1 behind once the child is reaped.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Running() const { return m_pid > 0; }

    // The first line of standard output; empty if none comes within the time or at the end.
    std::string FirstLine(int timeoutMs = 10000)
    {
        std::string line;
        char c = 0;
        while (true) {
            pollfd ready{m_out, POLLIN, 0};
            // The timeout starts afresh for each byte. When the program has exited, poll reports
            // the closed pipe and read returns 0, so an unfinished line is dropped.
            if (poll(&ready, 1, timeoutMs) <= 0 || read(m_out, &c, 1) != 1) {
                return {};
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
    }

    // Sends the signal and returns the exit status (-1 unless it exited normally).
    int SignalAndWait(int signal)
    {
        kill(m_pid, signal);
        return Wait();
    }

    int Wait()
    {
        int status = 0;
        // Once reaped, the pid may be given to another process, so it is forgotten here before the
        // destructor could signal it.
        const pid_t waited = waitpid(m_pid, &status, 0);
        m_pid = -1;
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// The port of "http://127.0.0.1:PORT"; 0 for any other text.
int PortOf(const std::string& url)
{
    const std::string prefix = "http://127.0.0.1:";
    if (url.rfind(prefix, 0) != 0 || url.size() == prefix.size() ||
        url.size() > prefix.size() + 5 ||
        url.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
        return 0;
    }
    return std::stoi(url.substr(prefix.size()));
}

TEST(ServiceProgramTest, PrintsItsUrlServesAndEndsOnSignal)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // With port 0 the port in use is known only from the printed URL, so the URL has to be
        // read before anything is fetched.
        Program program({"--port", "0", "--package-mb", "1", "--newest-system", "2.20"});
        ASSERT_TRUE(program.Running());
        const std::string url = program.FirstLine();
        const int port = PortOf(url);
        ASSERT_GT(port, 0) << url;

        const auto versions = Fetch(port, "/kiro/index2.php?md=1");
        ASSERT_TRUE(versions.has_value());
        // The length is explicit because of the zero byte: 3 bytes of magic, 12 of versions and 2
        // of line end make 17. The literal is split so that the digit 1 does not join the octal
        // escape.
        EXPECT_EQ(versions->body, std::string("QZ\0"
                                              "1.3.0.2:2.20\r\n",
                                              17));
        const auto package = Fetch(port, "/kiro/index2.php?md=4&mdl=STD&ga=A01&udate=161101");
        ASSERT_TRUE(package.has_value());
        EXPECT_TRUE(ParsePackage(package->body).has_value());

        EXPECT_EQ(program.SignalAndWait(signal), 0);
    }
}

TEST(ServiceProgramTest, RefusesBadArgumentsWithoutServing)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--newest-system", "12.345"},
        {"--newest-system", "2.1a"},
        {"--port", "70000"},
        {"--package-mb", "-1"},
        {"--unknown"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        Program program(args);
        ASSERT_TRUE(program.Running());
        // A refusal shows as the end of the pipe without a line, followed by a nonzero exit
        // status.
        EXPECT_EQ(program.FirstLine(), "");
        EXPECT_NE(program.Wait(), 0);
    }
}

}  // namespace
}  // namespace kiro::emu::test
