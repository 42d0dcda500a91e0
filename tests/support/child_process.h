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
    std::string input;                       // written to its standard input, then closed
    std::string workingDirectory;            // empty: this process's
    // Looked at whenever standard error grows; return true to send SIGINT (once).
    std::function<bool(const std::string& err)> interruptWhen;
    std::chrono::seconds timeout{60};  // then SIGKILL
};

// Runs a program to its end, collecting what it prints.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

}  // namespace kiro::test
