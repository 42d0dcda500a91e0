// log save [FILE]
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/progress_printer.h"
#include "cli/signal_cancel.h"
#include "cli/terminal.h"
#include "location_log/log_file.h"
#include "location_log/log_file_name.h"
#include "location_log/log_read.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

std::filesystem::path DefaultLogFile()
{
    return std::filesystem::path(ProposedLogFileName(LocalDateOf(std::time(nullptr))) +
                                 LOG_FILE_EXTENSION);
}

void ReportExists(const std::filesystem::path& file)
{
    PrintErr(file.string() + " exists; add --force to replace it.");
}

// Why no file can be made under that name, found before the device is read; empty when
// nothing speaks against it.
std::string CannotCreate(const std::filesystem::path& file)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        return file.string() + " is a folder.";
    }
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, ignored)) {
        return "No folder " + folder.string() + ".";
    }
    return {};
}

}  // namespace

int RunLogSave(CCliSession& session, const std::string& file, bool force)
{
    const std::filesystem::path target =
        file.empty() ? DefaultLogFile() : std::filesystem::path(file);
    const EFileReplace replace = force ? EFileReplace::Allow : EFileReplace::Refuse;
    if (const std::string reason = CannotCreate(target); !reason.empty()) {
        PrintErr(LogSaveErrorText(EFileWriteResult::CreateFailed));
        PrintErr(reason);
        return EXIT_FAILED;
    }
    std::error_code ignored;
    if (!force && std::filesystem::exists(target, ignored)) {
        // Said before the device is read; the save itself refuses again if one appears.
        ReportExists(target);
        return EXIT_FAILED;
    }
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }

    CancelFlag cancel{0};
    const CSignalCancel signals(cancel);
    LogBuffer log{};
    PrintErr(session.Text(TEXT_LOADING_LOG));
    EPostedMessage outcome = WM_NONE;
    {
        CProgressPrinter printer(session.Text(TEXT_ACQUIRING), StderrIsTerminal(),
                                 [] { return std::uint64_t{LOG_SIZE}; });
        outcome =
            LogReadThread(CLogReadJob{session.Devices(), log}, cancel, printer, session.Alerts());
    }
    if (outcome == WM_LOG_READ_CANCELLED) {
        PrintErr(session.Text(TEXT_ABORTED));
        return EXIT_CANCELLED;
    }
    if (outcome != WM_LOG_READ_DONE) {
        return EXIT_FAILED;
    }

    const EFileWriteResult result = SaveLogFile(target, log, replace);
    if (result == EFileWriteResult::AlreadyExists) {
        ReportExists(target);
        return EXIT_FAILED;
    }
    if (result != EFileWriteResult::Written) {
        PrintErr(LogSaveErrorText(result));
        return EXIT_FAILED;
    }
    if (session.Options().json) {
        PrintJson({{"file", target.string()}, {"bytes", LOG_SIZE}});
    } else {
        PrintOut(target.string());
    }
    PrintErr(session.Text(TEXT_COMPLETE));
    return EXIT_OK;
}

}  // namespace kiro::cli
