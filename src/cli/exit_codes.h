#pragma once

namespace kiro::cli {

enum ExitCode : int {
    EXIT_OK = 0,
    EXIT_FAILED = 1,  // the operation failed; its texts are on standard error
    EXIT_USAGE = 2,
    EXIT_DEVICE = 3,    // no device, or more than one
    EXIT_OUTDATED = 4,  // the service names a newer tool
    EXIT_CANCELLED = 130,
};

}  // namespace kiro::cli
