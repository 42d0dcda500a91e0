#pragma once

#include <map>
#include <string>
#include <vector>

namespace kiro::test {

// This process's environment as NAME=value entries, with extra added or replacing.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra);

// The texts as the null-ended pointer array that exec and posix_spawn take; valid while the
// texts live unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts);

}  // namespace kiro::test
