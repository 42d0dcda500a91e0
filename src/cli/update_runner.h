#pragma once

#include <string>

#include "cli/cli_session.h"

namespace kiro::cli {

// Runs one update as the update form does: downloads the package that the document's update
// type asks for, then writes it, with progress on standard error and Ctrl-C as Cancel.
// The texts the form would show are printed; the result is the exit code.
int RunPackageUpdate(CCliSession& session);

// The question before an update: asked on a terminal, answered by --yes, refused otherwise.
// Returns EXIT_OK to go on; EXIT_CANCELLED when the user said no, EXIT_USAGE without a terminal.
int ConfirmUpdate(CCliSession& session, const std::string& plan);

}  // namespace kiro::cli
