#pragma once

#include <filesystem>

#include "common/wide_text.h"
#include "location_log/atomic_file.h"
#include "location_log/log_area.h"

namespace kiro {

// Saves the 65,536 log bytes exactly as read, with no header. The file takes the chosen name
// only once every byte is on the medium: a failed save leaves an existing file as it was.
EFileWriteResult SaveLogFile(const std::filesystem::path& file, ConstLogBytes log,
                             EFileReplace replace);

// "FileCreateError" for CreateFailed and AlreadyExists, "FileWriteError" for WriteFailed,
// empty for Written. Shown in a box captioned "Error".
WideText LogSaveErrorText(EFileWriteResult result);

}  // namespace kiro
