#pragma once

#include <string>

namespace kiro::cli {

// Options that may stand before or after the command.
struct CGlobalOptions {
    int language = 1;  // 0 Japanese, 1 English, 2 Korean, 3 simplified, 4 traditional Chinese
    bool json = false;
    bool yes = false;
    bool verbose = false;  // the context of a failure on standard error
    std::string device;    // --device PATH; empty: the one device attached
    std::string record;    // --record FILE; empty: no recording
    bool redact = false;   // --redact: the recording leaves out the serial and the log
};

}  // namespace kiro::cli
