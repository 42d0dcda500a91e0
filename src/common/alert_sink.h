#pragma once

#include <string>

#include "common/wide_text.h"

namespace kiro {

// Where operations "show" their fixed texts ("USB Open Error", the protocol texts, the
// "Error: ..." texts). The desktop program turns each into a message box with the
// application title and waits until it is closed; the command-line tool prints it.
class IAlertSink {
public:
    virtual ~IAlertSink() = default;
    virtual void ShowAlert(const WideText& text) = 0;
    // What a person fixing the failure needs beside its fixed text: the operation, the block
    // address, the transport's own error, the URL and libcurl's words. The command-line tool
    // prints it with --verbose; by default it goes nowhere.
    virtual void NoteContext(const std::string& /*context*/) {}
};

}  // namespace kiro
