// log save [FILE]
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/progress_printer.h"
#include "cli/terminal.h"
#include "location_log/log_file.h"
#include "location_log/log_file_name.h"
#include "location_log/log_read.h"
#include "location_log/target_link.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

std::filesystem::path DefaultLogFile()
{
    return std::filesystem::path(ProposedLogFileName(LocalDateOf(std::time(nullptr))) +
                                 LOG_FILE_EXTENSION);
}

void ReportExists(CCliSession& session, const std::filesystem::path& file)
{
    session.Tell(CLI_FILE_EXISTS, {file.string()});
}

// Empty when a file can be made in folder; otherwise the system's reason. Trying is the only
// sure test: permissions, a read-only mount and root's rights all have their say.
std::string WhyNotWritable(const std::filesystem::path& folder)
{
    std::string probe = (folder / ".kiro-XXXXXX").string();
    const int descriptor = mkstemp(probe.data());
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    close(descriptor);
    unlink(probe.c_str());
    return {};
}

// Why the name's links are not followed; empty when there is none or they may be.
std::string WhyLinkRefused(const CCliSession& session, const std::filesystem::path& file)
{
    const CLinkTarget link = FollowTargetLinks(file);
    switch (link.kind) {
        case ELinkTarget::Followed:
            break;
        case ELinkTarget::Dangling:
            return session.Message(CLI_LINK_DANGLING, {file.string()});
        case ELinkTarget::Stranger:
            return session.Message(
                CLI_LINK_STRANGER,
                {link.path.string(),
                 link.path.has_parent_path() ? link.path.parent_path().string() : "."});
    }
    return {};
}

// Why no file can be made under that name, found before the device is read; empty when
// nothing speaks against it.
std::string CannotCreate(const CCliSession& session, const std::filesystem::path& file)
{
    if (std::string reason = WhyLinkRefused(session, file); !reason.empty()) {
        return reason;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        return session.Message(CLI_IS_FOLDER, {file.string()});
    }
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, ignored)) {
        return session.Message(CLI_NO_FOLDER, {folder.string()});
    }
    if (const std::string reason = WhyNotWritable(folder); !reason.empty()) {
        return session.Message(CLI_FOLDER_NOT_WRITABLE, {folder.string(), reason});
    }
    return {};
}

}  // namespace

int RunLogSave(CCliSession& session, const std::string& file, bool force)
{
    const std::filesystem::path target =
        file.empty() ? DefaultLogFile() : std::filesystem::path(file);
    const EFileReplace replace = force ? EFileReplace::Allow : EFileReplace::Refuse;
    if (const std::string reason = CannotCreate(session, target); !reason.empty()) {
        session.Tell(LogSaveErrorText(EFileWriteResult::CreateFailed));
        session.Tell(reason);
        return EXIT_FAILED;
    }
    std::error_code ignored;
    if (!force && std::filesystem::exists(target, ignored)) {
        // Said before the device is read; the save itself refuses again if one appears.
        ReportExists(session, target);
        return EXIT_FAILED;
    }
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }

    const CancelFlag& cancel = session.Cancel();
    LogBuffer log{};
    session.Tell(session.Text(TEXT_LOADING_LOG));
    EPostedMessage outcome = WM_NONE;
    {
        const CSignalCancel::CScope polled(session.Signals(), ECancelMode::Flag);
        CProgressPrinter printer(session.Text(TEXT_ACQUIRING), StderrColumns,
                                 [] { return std::uint64_t{LOG_SIZE}; });
        outcome =
            LogReadThread(CLogReadJob{session.Devices(), log}, cancel, printer, session.Alerts());
    }
    if (outcome == WM_LOG_READ_CANCELLED) {
        session.Tell(session.Text(TEXT_ABORTED));
        return EXIT_CANCELLED;
    }
    if (outcome != WM_LOG_READ_DONE) {
        return EXIT_FAILED;
    }

    EFileWriteResult result = EFileWriteResult::WriteFailed;
    {
        // A save cut off would leave its temporary file behind; it is over in a moment.
        const CSignalCancel::CScope saving(session.Signals(), ECancelMode::TooLate);
        result = SaveLogFile(target, log, replace);
    }
    if (result == EFileWriteResult::AlreadyExists) {
        ReportExists(session, target);
        return EXIT_FAILED;
    }
    if (result != EFileWriteResult::Written) {
        session.Tell(LogSaveErrorText(result));
        if (result == EFileWriteResult::LinkRefused) {
            session.Tell(WhyLinkRefused(session, target));  // a link planted meanwhile
        }
        return EXIT_FAILED;
    }
    if (session.Options().json) {
        session.PrintResult({{"file", target.string()}, {"bytes", LOG_SIZE}});
    } else {
        PrintOut(target.string());
    }
    session.Tell(session.Text(TEXT_COMPLETE));
    return EXIT_OK;
}

}  // namespace kiro::cli
