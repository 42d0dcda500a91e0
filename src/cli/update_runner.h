#pragma once

#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace kiro::cli {

// What the user is shown before the question: a title and label/value rows. The package's
// size is added once it is known.
struct CUpdatePlan {
    std::string title;
    std::vector<std::vector<std::string>> rows;
};

struct CUpdateResult {
    int exitCode = 0;
    bool written = false;  // false also when the package had nothing for the device
};

// Runs one update as the update form does, for the update type in the document: downloads
// the package, and unless it holds nothing for the device shows the plan, asks (or takes
// --yes), then writes it, with progress on standard error and Ctrl-C as Cancel. Refuses
// before any request when no question can be asked.
CUpdateResult RunPackageUpdate(CCliSession& session, CUpdatePlan plan);

}  // namespace kiro::cli
