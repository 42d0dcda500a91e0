/*
 * Writes the log through WriteFileAtomically and turns its result into the text for the user.
 */
#include "location_log/log_file.h"

namespace kiro {

EFileWriteResult SaveLogFile(const std::filesystem::path& file, ConstLogBytes log,
                             EFileReplace replace)
{
    return WriteFileAtomically(file, log, replace);
}

WideText LogSaveErrorText(EFileWriteResult result)
{
    switch (result) {
        case EFileWriteResult::Written:
            return {};
        case EFileWriteResult::WriteFailed:
            return u"FileWriteError";
        case EFileWriteResult::CreateFailed:
        case EFileWriteResult::AlreadyExists:
        case EFileWriteResult::LinkRefused:
            break;
    }
    // A refused link has no text of its own and is reported like a file that could not be created.
    return u"FileCreateError";
}

}  // namespace kiro
