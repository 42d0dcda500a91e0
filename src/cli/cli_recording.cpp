/*
 * Starts and ends the file that --record asks for, on either side of the command's run.
 * StartRecording gives the new recording the tool version, the command words and the redact
 * choice, and a null result means an error only when failed is set. FinishRecording writes the
 * exit code last.
 */
#include "cli/cli_recording.h"

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/terminal.h"
#include "common/wide_text.h"
#include "service/tarvo_doc.h"

namespace kiro::cli {

namespace {

// The words of the run as a replay repeats them: without the recording's own options.
std::vector<std::string> CommandWords(int argc, char** argv)
{
    std::vector<std::string> words;
    // Starts at 1 to pass over the program's name. 'kiro --record run.txt log save a.log --redact'
    // yields "log", "save", "a.log".
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--record") {
            // The file name is the next word, so it is skipped as well; the form with an equals
            // sign is a single word.
            ++i;
        } else if (word != "--redact" && !word.starts_with("--record=")) {
            words.emplace_back(word);
        }
    }
    return words;
}

}  // namespace

std::unique_ptr<CSessionRecording> StartRecording(const CGlobalOptions& options, int argc,
                                                  char** argv, bool& failed)
{
    failed = false;
    if (options.record.empty()) {
        return nullptr;
    }
    CRecordingHeader header{"kiro", WideToUtf8(CTarvoDoc::GetToolVersion()),
                            CommandWords(argc, argv), options.redact};
    std::string error;
    std::unique_ptr<CSessionRecording> recording =
        CSessionRecording::Start(options.record, std::move(header), error);
    if (!recording) {
        const std::string message =
            FillText(CliText(CLI_RECORDING_NOT_WRITABLE, options.language), {error});
        PrintErr(message);
        if (options.json) {
            PrintJson(ErrorObject({message}, EXIT_FAILED));
        }
        failed = true;
        return nullptr;
    }
    const ECliText notice = options.redact ? CLI_RECORDING_REDACTED : CLI_RECORDING;
    PrintErr(FillText(CliText(notice, options.language), {options.record}));
    return recording;
}

void FinishRecording(CSessionRecording& recording, const CGlobalOptions& options, int exitCode)
{
    std::string error;
    // A recording cut short is told but leaves the run's exit code alone: the command itself may
    // have succeeded.
    if (!recording.Finish(exitCode, error)) {
        PrintErr(
            FillText(CliText(CLI_RECORDING_BROKEN, options.language), {options.record, error}));
    }
}

}  // namespace kiro::cli
