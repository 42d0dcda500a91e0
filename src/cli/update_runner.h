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
    bool written = false;
    bool emptyPackage = false;  // the service sent nothing for the device; nothing was said
};

// EXIT_OK when an update may go on without a question or one can be put; otherwise says why.
// Asked before anything is requested or read.
int CanConfirm(CCliSession& session);

// Runs the core's update sequence for the update type in the document, as the update form
// does: downloads the package, and unless it holds nothing for the device (course data and
// favourites) shows the plan, asks (or takes --yes), then writes it, with progress on standard
// error and Ctrl-C as Cancel. force as given to RequireIdentityMark.
CUpdateResult RunPackageUpdate(CCliSession& session, CUpdatePlan plan, bool force);

}  // namespace kiro::cli
