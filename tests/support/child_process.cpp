/*
 * Runs a program to its end, feeding it input and collecting its output, error output and exit
 * code under a time limit. RunChild sets up pipes, or a pseudo-terminal for standard input and
 * error, spawns the program, sends the input, then polls both outputs until they close or time
 * runs out. While polling it can send SIGINT as the caller's conditions come true. For an isolated
 * run the command is wrapped in unshare and a shell that mounts a replacement name service file;
 * CanIsolateNetwork tries that wrapping once and remembers the answer.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_environment.h"

namespace kiro::test {

namespace {

// unshare(1) and the shell exec the program in place, so the child's pid stays the program's
// own.
constexpr const char* kUnshare = "/usr/bin/unshare";

// A name service switch that looks names up in /etc/hosts alone. Bound over the system's in
// the isolated child, so that no lookup reaches DNS or a lookup service over a Unix socket
// (nscd, systemd-resolved), which the network namespace alone would not stop.
class NsswitchFile {
public:
    NsswitchFile()
    {
        // An unset and an empty TMPDIR both mean /tmp. The pid in the name keeps test processes
        // running side by side from sharing one file.
        const char* folder = std::getenv("TMPDIR");
        m_path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                 "/kiro-test-nsswitch-" + std::to_string(::getpid());
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            constexpr char LINE[] = "hosts: files\n";
            // One less than the array size leaves out the closing null, so 13 bytes are written; a
            // short write counts as not written.
            m_written = ::write(fd, LINE, sizeof LINE - 1) == static_cast<ssize_t>(sizeof LINE - 1);
            ::close(fd);
        }
    }
    ~NsswitchFile() { ::unlink(m_path.c_str()); }
    NsswitchFile(const NsswitchFile&) = delete;
    NsswitchFile& operator=(const NsswitchFile&) = delete;

    const std::string& Path() const { return m_path; }
    bool Written() const { return m_written; }

private:
    std::string m_path;
    bool m_written = false;
};

// The file is created on the first call and removed when the test process exits normally, so every
// isolated child of this process binds the same one.
const NsswitchFile& FilesOnlyNsswitch()
{
    static const NsswitchFile file;
    return file;
}

// The words that start program in a network namespace with only a loopback interface that is
// down, and with the name service switch above.
std::vector<std::string> Isolated(std::vector<std::string> program)
{
    // After "-c" and the script, the shell takes the next word as $0, here the file's path, and
    // the rest as "$@", the program and its arguments. The program starts only if the mount
    // succeeded, and the private mount namespace keeps the mount from the rest of the system.
    std::vector<std::string> args = {kUnshare,
                                     "--net",
                                     "--mount",
                                     "--",
                                     "/bin/sh",
                                     "-c",
                                     "mount --bind \"$0\" /etc/nsswitch.conf && exec \"$@\"",
                                     FilesOnlyNsswitch().Path()};
    args.insert(args.end(), program.begin(), program.end());
    return args;
}

// Owns one descriptor, with -1 for none. It can't be copied, so no two objects close the same
// number.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept
    {
        Close();
        m_fd = other.m_fd;
        // The source gives up the descriptor; otherwise its destructor would close the one just
        // taken over.
        other.m_fd = -1;
        return *this;
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close()
    {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd = -1;
};

struct Pipe {
    Fd read;
    Fd write;
    Pipe()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        read = Fd(fds[0]);
        write = Fd(fds[1]);
    }
};

// A pseudo-terminal: the program gets the secondary side, the test holds the primary one.
struct Terminal {
    Fd primary;
    Fd secondary;
    Terminal()
    {
        // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal.
        primary = Fd(posix_openpt(O_RDWR | O_NOCTTY));
        // Access must be granted and the lock released before the secondary side can be opened.
        if (!primary.IsOpen() || grantpt(primary.Get()) != 0 || unlockpt(primary.Get()) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        secondary = Fd(open(ptsname(primary.Get()), O_RDWR | O_NOCTTY));
        if (!secondary.IsOpen()) {
            throw std::runtime_error("cannot open the pseudo-terminal");
        }
    }
};

// Continues after a partial write from where it stopped. A failed write ends the sending without a
// report, so the caller can't tell how much arrived.
void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Owns the list of file actions for posix_spawn. The child carries them out in the order they were
// added.
class Actions {
public:
    Actions() { posix_spawn_file_actions_init(&m_actions); }
    ~Actions() { posix_spawn_file_actions_destroy(&m_actions); }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    void Dup(int fd, int to) { posix_spawn_file_actions_adddup2(&m_actions, fd, to); }
    void Close(int fd) { posix_spawn_file_actions_addclose(&m_actions, fd); }
    void Chdir(const std::string& folder)
    {
        posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str());
    }
    const posix_spawn_file_actions_t* Get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options)
{
    Pipe in;
    Pipe out;
    Pipe err;
    std::optional<Terminal> terminal;
    if (options.terminal) {
        terminal.emplace();
        // Set before the spawn, so that the program finds the requested rows and columns from its
        // first query on. The two zeros are the size in pixels.
        const winsize size{options.rows, options.columns, 0, 0};
        ioctl(terminal->primary.Get(), TIOCSWINSZ, &size);
    }
    Actions actions;
    actions.Dup(terminal ? terminal->secondary.Get() : in.read.Get(), STDIN_FILENO);
    actions.Dup(out.write.Get(), STDOUT_FILENO);
    actions.Dup(terminal ? terminal->secondary.Get() : err.write.Get(), STDERR_FILENO);
    // Added after the duplications, which need these descriptors. If the child kept a copy of
    // in.write, its own standard input would never reach an end.
    for (const Fd* fd : {&in.read, &in.write, &out.read, &out.write, &err.read, &err.write}) {
        actions.Close(fd->Get());
    }
    if (terminal) {
        actions.Close(terminal->primary.Get());
        actions.Close(terminal->secondary.Get());
    }
    if (!options.workingDirectory.empty()) {
        actions.Chdir(options.workingDirectory);
    }
    std::vector<std::string> args = options.isolatedNetwork ? Isolated(argv) : argv;
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argp[0], actions.Get(), nullptr, argp.data(), envp.data());
    if (spawned != 0) {
        // posix_spawn returns the error number directly, so errno isn't consulted.
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }
    // The parent lets go of the child's ends; while it held a write end, the matching read would
    // never see the end of the output.
    in.read.Close();
    out.write.Close();
    err.write.Close();
    // With a terminal, result.err collects whatever the primary side delivers, and the error pipe
    // is unused.
    Fd& errRead = terminal ? terminal->primary : err.read;
    if (terminal) {
        terminal->secondary.Close();
        err.read.Close();
        WriteAll(terminal->primary.Get(), options.input);
    } else {
        WriteAll(in.write.Get(), options.input);
    }
    // On the pipe, this is what tells the program that its input is over.
    in.write.Close();

    ChildResult result;
    // Index of the next condition. They are met strictly in order, each with one SIGINT.
    std::size_t interrupts = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::array<char, 4096> chunk{};
    while (out.read.IsOpen() || errRead.IsOpen()) {
        // A closed source has descriptor -1, which poll skips, so one stream can end while the
        // other is still read.
        pollfd fds[2] = {{out.read.Get(), POLLIN, 0}, {errRead.Get(), POLLIN, 0}};
        // Waking every 100 ms keeps the deadline and the interrupt conditions checked while the
        // program is silent.
        const int ready = poll(fds, 2, 100);
        if (std::chrono::steady_clock::now() > deadline) {
            // What was read so far stays in the result, and the killed program is still collected
            // below, giving 137 (128 + 9).
            kill(pid, SIGKILL);
            break;
        }
        // Looked at on each wake-up too, for a condition on something other than the output.
        if (interrupts < options.interruptWhen.size() &&
            options.interruptWhen[interrupts](result.err)) {
            ++interrupts;
            kill(pid, SIGINT);
        }
        if (ready <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to a read, so data still buffered is drained before the read
            // reports the end.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            Fd& source = i == 0 ? out.read : errRead;
            // A terminal whose program has ended reads as an error (EIO), not as an end.
            const ssize_t got = read(source.Get(), chunk.data(), chunk.size());
            if (got <= 0) {
                source.Close();
                continue;
            }
            (i == 0 ? result.out : result.err).append(chunk.data(), static_cast<std::size_t>(got));
            if (i == 1 && interrupts < options.interruptWhen.size() &&
                options.interruptWhen[interrupts](result.err)) {
                ++interrupts;  // the next condition waits for more output
                kill(pid, SIGINT);
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit code passes through; a death by signal becomes 128 plus its number, so SIGINT (2)
    // gives 130.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool CanIsolateNetwork()
{
    // The cheap checks come first, then a real trial run, since the system may refuse the
    // namespaces or the mount even though unshare is installed. The static keeps the result for
    // later calls.
    static const bool can = access(kUnshare, X_OK) == 0 && FilesOnlyNsswitch().Written() &&
                            RunChild(Isolated({kUnshare, "--version"})).exitCode == 0;
    return can;
}

}  // namespace kiro::test
