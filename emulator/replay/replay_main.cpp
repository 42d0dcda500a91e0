// kiro-replay: plays a recording back to the tool, as the device (a socket for
// KIRO_EMULATOR_DIR) and the service (HTTP on 127.0.0.1) it was made with. Prints the
// service's URL, then the socket's path, once both accept connections. Ends with status 1
// at the first report or request that is not the recorded one, and otherwise at SIGINT or
// SIGTERM: 0 when the tool went through the whole recording, 1 when it stopped short.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "recording_script.h"
#include "replay_device.h"
#include "replay_service.h"
#include "replay_verdict.h"
#include "stop_signals.h"

namespace {

// The recorded socket's own name when it had one, so that paths look alike.
std::filesystem::path SocketPath(const std::filesystem::path& folder, const std::string& recorded)
{
    const std::filesystem::path name = std::filesystem::path(recorded).filename();
    return folder / (name.extension() == ".sock" ? name : std::filesystem::path("replay.sock"));
}

// Ends the stop-signal watcher: SIGTERM to that thread alone ends its wait if no signal came.
class CJoinedWatcher {
public:
    explicit CJoinedWatcher(std::thread& watcher) : m_watcher(watcher) {}
    ~CJoinedWatcher()
    {
        pthread_kill(m_watcher.native_handle(), SIGTERM);
        m_watcher.join();
    }
    CJoinedWatcher(const CJoinedWatcher&) = delete;
    CJoinedWatcher& operator=(const CJoinedWatcher&) = delete;

private:
    std::thread& m_watcher;
};

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Plays a recorded session back to the tool: the device and the service."};
    std::string file;
    std::string folder;
    int port = 0;
    bool keepTiming = false;
    bool printCommand = false;
    app.add_option("RECORDING", file, "the recording (JSON Lines)")->required();
    app.add_option("--dir", folder,
                   "folder for the device's socket (the tool's KIRO_EMULATOR_DIR)");
    app.add_option("--port", port, "TCP port of the service (0: a free port)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--keep-timing", keepTiming,
                 "answer after the time the device took (so time-outs replay as they happened), "
                 "not at once");
    app.add_flag("--print-command", printCommand,
                 "print the recorded command's words, one a line, and the exit code it ended "
                 "with, then end");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    const std::optional<kiro::emu::RecordingScript> script = kiro::emu::LoadRecording(file, error);
    if (!script) {
        std::cerr << "kiro-replay: " << error << "\n";
        return 2;
    }
    if (printCommand) {
        for (const std::string& word : script->words) {
            std::cout << word << "\n";
        }
        std::cout << "exit " << script->exitCode.value_or(0) << std::endl;
        return 0;
    }
    if (folder.empty()) {
        std::cerr << "kiro-replay: --dir is needed to serve the device\n";
        return 2;
    }

    const kiro::emu::CStopSignals stopSignals;
    kiro::emu::ReplayVerdict verdict;
    kiro::emu::ReplayService service(*script, verdict);
    if (!service.Start(port)) {
        std::cerr << "kiro-replay: cannot serve on 127.0.0.1:" << port << "\n";
        return 2;
    }
    kiro::emu::ReplayDevice device(*script, SocketPath(folder, script->path), keepTiming, verdict);
    if (!device.IsListening()) {
        std::cerr << "kiro-replay: " << device.Error() << "\n";
        return 2;
    }
    std::cout << service.BaseUrl() << "\n"
              << SocketPath(folder, script->path).string() << std::endl;

    // The signal ends the wait as a failure would. The watcher is joined on every way out,
    // woken by a stop signal of its own when none came, so that no late signal finds the
    // verdict gone.
    std::thread watcher([&stopSignals, &verdict] {
        stopSignals.WaitForStopSignal();
        verdict.Stop();
    });
    const CJoinedWatcher joined(watcher);
    if (const std::string failure = verdict.WaitForEnd(); !failure.empty()) {
        std::cerr << "kiro-replay: " << failure << "\n";
        return 1;
    }
    for (const std::string& unfinished : {device.Unfinished(), service.Unfinished()}) {
        if (!unfinished.empty()) {
            std::cerr << "kiro-replay: " << unfinished << "\n";
            return 1;
        }
    }
    return 0;
}
