#pragma once

#include <memory>

#include "cli/global_options.h"
#include "recording/session_recording.h"

namespace kiro::cli {

// The recording --record asks for, begun before anything reaches the device: nullptr when
// none is asked for, or when the file cannot be written (then failed is set and the reason
// is told on standard error, and as the error object under --json). Says on standard error
// what the file holds.
std::unique_ptr<CSessionRecording> StartRecording(const CGlobalOptions& options, int argc,
                                                  char** argv, bool& failed);
// Ends the recording with the run's exit code, and tells when it could not be written whole.
void FinishRecording(CSessionRecording& recording, const CGlobalOptions& options, int exitCode);

}  // namespace kiro::cli
