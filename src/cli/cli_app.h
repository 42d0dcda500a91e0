#pragma once

namespace kiro::cli {

// Parses the command line and runs the command; returns the process exit code.
int RunCli(int argc, char** argv);

}  // namespace kiro::cli
