#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kiro::test {

struct ChildResult {
    int exitCode = -1;  // 128 + signal when it was killed by one
    std::string out;
    std::string err;
};

struct ChildOptions {
    std::map<std::string, std::string> env;  // added to (or replacing in) this process's
    // Written to its standard input. On a pipe the input is closed afterwards; on a terminal
    // it is typed, so end it with "\n" for a line or "\x04" for the end of input.
    std::string input;
    std::string workingDirectory;  // empty: this process's
    // Standard input and standard error on a pseudo-terminal, as a user at a terminal has
    // them; standard output stays a pipe. err then also holds the terminal's echo of the
    // input, and its line ends are "\r\n".
    bool terminal = false;
    // The terminal's size in cells; a width of 0 leaves it unknown, as some terminals do.
    unsigned short columns = 80;
    unsigned short rows = 24;
    // One SIGINT per condition, in order: each is sent once the next condition holds, asked
    // with standard error so far whenever it grows and at least ten times a second.
    std::vector<std::function<bool(const std::string& err)>> interruptWhen;
    std::chrono::seconds timeout{60};  // then SIGKILL
    // In a network namespace of its own, which has only a loopback interface that is down, and
    // with names looked up in /etc/hosts alone: a lookup of any other name fails at once, and
    // nothing leaves the machine or asks a lookup service. Only where CanIsolateNetwork() says
    // so.
    bool isolatedNetwork = false;
};

// Whether this process may give a child a network namespace of its own (root, or a user
// namespace allowed).
bool CanIsolateNetwork();

// Runs a program to its end, collecting what it prints.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

}  // namespace kiro::test
