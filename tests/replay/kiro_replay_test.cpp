// Recordings of the real kiro against the emulators, and their replays with no emulator
// running.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "cli/kiro_cli_fixture.h"
#include "replay_process.h"

namespace kiro::cli_test {

namespace {

using test::ReplayProcess;

// Parsing throws on a blank or cut-off line, so a recording that is not whole JSON lines fails the
// test that reads it.
std::vector<nlohmann::json> ReadLines(const fs::path& file)
{
    std::vector<nlohmann::json> lines;
    std::istringstream text(ReadFile(file));
    std::string line;
    while (std::getline(text, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

void WriteLines(const fs::path& file, const std::vector<nlohmann::json>& lines)
{
    // Opening truncates an older file, and the stream closes on return, so a replay started next
    // reads the complete text.
    std::ofstream out(file);
    for (const nlohmann::json& line : lines) {
        out << line.dump() << "\n";
    }
}

// Standard error without the recording's own notice, which only the recorded run prints.
std::string WithoutNotice(const std::string& err)
{
    std::istringstream lines(err);
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("Recording the session to ")) {
            // getline drops the newline, so it is put back; text that ended without one gains one
            // here.
            kept += line + "\n";
        }
    }
    return kept;
}

// Standard error with what a replay cannot repeat made alike: the service's port, and how
// many bytes libcurl missed when a transfer broke off (a recording keeps the bytes that came,
// not the length the reply head declared).
std::string Comparable(const std::string& err)
{
    static const std::regex PORT("127\\.0\\.0\\.1:[0-9]+");
    static const std::regex MISSING("closed with [0-9]+ bytes remaining");
    return std::regex_replace(std::regex_replace(WithoutNotice(err), PORT, "127.0.0.1:PORT"),
                              MISSING, "closed with N bytes remaining");
}

// The hex of the serial's characters as block S carries them, each in a two-byte unit.
std::string SerialHex(const std::string& serial)
{
    std::string hex;
    for (const char c : serial) {
        char unit[8];
        // An 'A' (0x41) gives "4100", low byte first. The cast keeps a negative char from being
        // widened to eight hex digits.
        std::snprintf(unit, sizeof unit, "%02x00", static_cast<unsigned char>(c));
        hex += unit;
    }
    return hex;
}

// The payload bytes of the data reports answering block reads in [first, first + size).
std::string ReadData(const std::vector<nlohmann::json>& lines, std::uint32_t first,
                     std::uint32_t size)
{
    // Walks the lines in order, remembering whether the latest sent report was a block read in the
    // range; the replies after it belong to that read.
    std::string data;
    bool inRange = false;
    int repliesSeen = 0;
    for (const nlohmann::json& line : lines) {
        // The header line has no event, so it yields an empty kind and is passed over.
        const std::string kind = line.value("event", "");
        if (kind == "out") {
            const std::string hex = line["report"];
            // Report id, then the command word 0x55AA5502 little-endian, then the address.
            const auto address = static_cast<std::uint32_t>(std::stoul(
                hex.substr(16, 2) + hex.substr(14, 2) + hex.substr(12, 2) + hex.substr(10, 2),
                nullptr, 16));
            // The subtraction is unsigned, so one comparison checks both ends: for first 0xF1000,
            // an address of 0xF0000 wraps to 0xFFFFF000 and falls outside. The address itself is
            // read from its last byte to its first: "00100f00" in the report becomes 000f1000.
            inRange = hex.substr(2, 8) == "0255aa55" && address - first < size;
            repliesSeen = 0;
        } else if (kind == "in" && inRange && repliesSeen++ > 0 && line["report"].is_string()) {
            // The first reply to a read is counted but left out, since only the later ones carry
            // data. Dropping two hex digits removes the report id, which leaves 64 bytes of a
            // 65-byte report. Replies whose report is not a string add nothing.
            data += line["report"].get<std::string>().substr(2);
        }
    }
    return data;
}

// Adds replaying to the command-line fixture: a test records with Kiro(), usually takes the
// emulators away, then calls Replay() and compares the two runs.
class KiroReplay : public KiroCli {
protected:
    fs::path Recording(const std::string& name) const { return m_dir.Path() / name; }

    // Runs the recorded command again against the replay alone, in a folder of its own.
    struct Replayed {
        // The two results are judged apart: a tool that fails just as it did when recorded still
        // leaves the replay with exit code 0.
        ChildResult tool;
        ChildResult replay;
    };
    Replayed Replay(const fs::path& recording, const Args& args,
                    const std::vector<std::string>& options = {},
                    const fs::path& workingDirectory = {})
    {
        // The counter gives each replay in a test a new folder, so no socket or file of an earlier
        // one is found there.
        const fs::path folder = m_dir.Path() / ("replay" + std::to_string(++m_replays));
        fs::create_directories(folder);
        ReplayProcess replay(recording, folder, options);
        // The replay has to be serving before kiro starts, or kiro would find neither device nor
        // service.
        EXPECT_TRUE(replay.Serving());
        Args argv = {KIRO_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildOptions child;
        // Both the service address and the device folder point at the replay, so nothing here
        // reaches the fixture's emulators. The fixed locale keeps messages from varying with the
        // machine.
        child.env = {{"KIRO_UPDATE_URL", replay.Url()},
                     {"KIRO_EMULATOR_DIR", folder.string()},
                     {"LC_ALL", "C"}};
        child.workingDirectory = workingDirectory.string();
        // The tool has ended before Stop() is called, so the replay's verdict covers the whole
        // session. Until then its result is an empty placeholder.
        Replayed replayed{test::RunChild(argv, child), {}};
        replayed.replay = replay.Stop();
        return replayed;
    }

    int m_replays = 0;
};

// Answering at once and keeping the recorded timing give the tool the same replies.
TEST_F(KiroReplay, CourseUpdateReplaysWithNoEmulatorRunning)
{
    // Kept apart from the recording options, because the replay runs the same command without
    // them.
    const Args update = {"--yes", "update", "course", "#0"};
    Args recorded = {"--record", Recording("course.jsonl").string()};
    recorded.insert(recorded.end(), update.begin(), update.end());
    const ChildResult original = Kiro(recorded);
    ASSERT_EQ(original.exitCode, 0) << original.err;
    EXPECT_TRUE(Contains(original.err, "Recording the session to ")) << original.err;
    // A recording made without --redact keeps the serial number, and the user has to be told.
    EXPECT_TRUE(Contains(original.err, "serial number")) << original.err;

    // From here on, only the replay can answer the tool.
    DetachAll();
    m_service.Stop();
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--keep-timing"}}) {
        SCOPED_TRACE(options.empty() ? "at once" : options.front());
        const Replayed replayed = Replay(Recording("course.jsonl"), update, options);
        EXPECT_EQ(replayed.tool.exitCode, original.exitCode);
        EXPECT_EQ(replayed.tool.out, original.out);
        // The replayed run prints no notice, so only the original's text is filtered; the rest
        // must match exactly.
        EXPECT_EQ(replayed.tool.err, WithoutNotice(original.err));
        EXPECT_EQ(replayed.replay.exitCode, 0) << replayed.replay.err;
        EXPECT_EQ(replayed.replay.err, "");
    }
}

// A service that fails replays as it failed: the tool says the same and ends the same way.
TEST_F(KiroReplay, ServiceFailuresReplayAsTheyHappened)
{
    const Args update = {"--yes", "update", "course", "#0"};
    for (const emu::FaultMode fault :
         {emu::FaultMode::HtmlErrorPage, emu::FaultMode::WrongMagic, emu::FaultMode::DropMidBody}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // The fault lasts for the recorded run only. During the replay the failure can come from
        // the recording alone.
        m_service.SetFault(fault);
        Args recorded = {"--record", Recording("failed.jsonl").string()};
        recorded.insert(recorded.end(), update.begin(), update.end());
        const ChildResult original = Kiro(recorded);
        m_service.SetFault(emu::FaultMode::None);
        EXPECT_NE(original.exitCode, 0);

        // Every round records over the same file, so it has to be replayed before the next fault
        // is tried.
        const Replayed replayed = Replay(Recording("failed.jsonl"), update);
        EXPECT_EQ(replayed.tool.exitCode, original.exitCode);
        EXPECT_EQ(replayed.tool.out, original.out);
        // A transfer that broke off reports a different count of missing bytes in the replay, so
        // both texts are evened out first.
        EXPECT_EQ(Comparable(replayed.tool.err), Comparable(original.err));
        EXPECT_EQ(replayed.replay.exitCode, 0) << replayed.replay.err;
    }
}

TEST_F(KiroReplay, TheRecordingHoldsTheRunInOrder)
{
    ASSERT_EQ(Kiro({"--record", Recording("info.jsonl").string(), "info"}).exitCode, 0);
    const std::vector<nlohmann::json> lines = ReadLines(Recording("info.jsonl"));
    // Guards front() and back() below, which need lines to look at.
    ASSERT_GE(lines.size(), 4u);
    const nlohmann::json& header = lines.front();
    EXPECT_EQ(header["format"], "kiro-recording");
    EXPECT_EQ(header["version"], 1);
    EXPECT_EQ(header["command"], nlohmann::json({"info"}));
    EXPECT_EQ(header["path"], (DevicesDir() / "a.sock").string());
    EXPECT_EQ(header["vendor_id"], 1155);
    EXPECT_EQ(header["product_id"], 22352);
    EXPECT_EQ(header["redacted"], false);
    EXPECT_EQ(lines.back()["event"], "end");
    EXPECT_EQ(lines.back()["exit"], 0);
    long long last = 0;
    int reports = 0;
    for (const nlohmann::json& line : lines) {
        // The header has no time. Among the other lines times may be equal but must not go back.
        if (line.contains("t")) {
            EXPECT_GE(line["t"].get<long long>(), last) << line.dump();
            last = line["t"];
        }
        if (line.value("event", "") == "out" || line.value("event", "") == "in") {
            // Two hex digits a byte: 130 digits are 65 bytes, the report id and 64 of payload.
            EXPECT_EQ(line["report"].get<std::string>().size(), 130u) << line.dump();
            ++reports;
        }
    }
    // Without this, a recording with no reports at all would pass the loop above.
    EXPECT_GT(reports, 0);
}

// A Ctrl-C that ends the run at once, during a device read, still ends the recording with
// its last line and the cancelled run's exit code.
TEST_F(KiroReplay, ARunEndedByCtrlCEndsItsRecording)
{
    emu::DeviceFaults slow;
    // Holds the device's answers back long enough for the interrupt to land while kiro is still
    // reading.
    slow.reportDelay = std::chrono::seconds(2);
    Device().SetFaults(slow);
    ChildOptions options;
    // Interrupts once the device has seen a command, not after a fixed wait, so the run is certain
    // to have reached the device.
    options.interruptWhen = {[this](const std::string&) { return !Device().Commands().empty(); }};
    const ChildResult result =
        Kiro({"--record", Recording("cancelled.jsonl").string(), "info"}, options);
    // 130 is the shell's convention for a run ended by SIGINT: 128 plus signal number 2.
    ASSERT_EQ(result.exitCode, 130) << result.err;
    const std::vector<nlohmann::json> lines = ReadLines(Recording("cancelled.jsonl"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["format"], "kiro-recording");
    EXPECT_EQ(lines.back()["event"], "end");
    EXPECT_EQ(lines.back()["exit"], 130);
}

// What the replay says when the tool strays from the recording, by what was changed in it.
TEST_F(KiroReplay, TheFirstDifferenceEndsTheReplayAndNamesIt)
{
    const Args update = {"--yes", "update", "course", "#0"};
    Args recorded = {"--record", Recording("course.jsonl").string()};
    recorded.insert(recorded.end(), update.begin(), update.end());
    ASSERT_EQ(Kiro(recorded).exitCode, 0);
    DetachAll();
    m_service.Stop();
    // Read once and left as it is; each case changes its own copy, so the changes do not add up.
    const std::vector<nlohmann::json> lines = ReadLines(Recording("course.jsonl"));

    struct Case {
        const char* name;
        // Changes one line and returns what the replay's message must hold.
        std::function<std::vector<std::string>(std::vector<nlohmann::json>&)> change;
    };
    const std::vector<Case> cases = {
        {"sent byte",
         [](std::vector<nlohmann::json>& changed) {
             // Counts reports in both directions from 1, as the replay's message numbers them,
             // while outs counts only the sent ones.
             int index = 0;
             int outs = 0;
             for (nlohmann::json& line : changed) {
                 const std::string kind = line.value("event", "");
                 index += kind == "out" || kind == "in";
                 // The third report the tool sends, its address byte 5 changed.
                 if (kind == "out" && ++outs == 3) {
                     // Byte 5 starts at digit 10, as byte 0 is the report id. It is the lowest
                     // byte of the address.
                     std::string hex = line["report"];
                     const std::string sent = hex.substr(10, 2);
                     // Turns into ff unless it already is ff, so the recorded byte is sure to
                     // differ from the one the tool sends.
                     hex.replace(10, 2, sent == "ff" ? "00" : "ff");
                     line["report"] = hex;
                     // The recording is the altered side, so "expected" is what it holds and
                     // "sent" is what the tool really sent. Bytes 0 and 1 are unchanged.
                     return std::vector<std::string>{
                         "report " + std::to_string(index) + " ", "at byte 5",
                         "expected: 00 " + hex.substr(2, 2), "sent:     00 ", "update course #0"};
                 }
             }
             // Text the replay would not print, so a recording with too few reports fails the case
             // instead of passing unnoticed.
             return std::vector<std::string>{"no third report"};
         }},
        {"request",
         [](std::vector<nlohmann::json>& changed) {
             for (nlohmann::json& line : changed) {
                 if (line.value("event", "") == "http") {
                     // The tool asks for the address without the added parameter, so its first
                     // request matches nothing recorded.
                     line["url"] = line["url"].get<std::string>() + "&x=1";
                     return std::vector<std::string>{"request 1 is not in the recording",
                                                     "expected: GET /kiro/index2.php?", "&x=1"};
                 }
             }
             return std::vector<std::string>{"no exchange"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<nlohmann::json> changed = lines;
        const std::vector<std::string> parts = c.change(changed);
        WriteLines(Recording("changed.jsonl"), changed);
        const Replayed replayed = Replay(Recording("changed.jsonl"), update);
        EXPECT_NE(replayed.tool.exitCode, 0);
        // The replay reports the mismatch with exit code 1, and the tool, left without its answer,
        // has to fail too.
        EXPECT_EQ(replayed.replay.exitCode, 1);
        for (const std::string& part : parts) {
            EXPECT_TRUE(Contains(replayed.replay.err, part)) << part << "\n" << replayed.replay.err;
        }
    }
}

TEST_F(KiroReplay, RedactZerosTheSerialButTheCharactersThatChooseTheServiceCode)
{
    // The serial of a default profile, which the check on the plain recording below expects the
    // fixture's device to carry.
    const std::string serial = emu::DeviceProfile{}.serial;
    ASSERT_EQ(Kiro({"--record", Recording("plain.jsonl").string(), "info"}).exitCode, 0);
    const ChildResult redacted =
        Kiro({"--record", Recording("redacted.jsonl").string(), "--redact", "info"});
    ASSERT_EQ(redacted.exitCode, 0) << redacted.err;
    EXPECT_TRUE(Contains(redacted.err, "replaced by zeros")) << redacted.err;

    const std::vector<nlohmann::json> hidden = ReadLines(Recording("redacted.jsonl"));
    EXPECT_EQ(hidden.front()["redacted"], true);
    const std::string plainSerial = ReadData(ReadLines(Recording("plain.jsonl")), 0xF1000, 4096);
    const std::string hiddenSerial = ReadData(hidden, 0xF1000, 4096);
    // Shows that the serial really is in these bytes when nothing is redacted; otherwise the zeros
    // below would prove little.
    EXPECT_TRUE(Contains(plainSerial, SerialHex(serial)));
    ASSERT_EQ(hiddenSerial.size(), 4096u * 2);
    std::string expected(hiddenSerial.size(), '0');
    // Digit 40 is byte 20 and digit 44 is byte 22. With two bytes a character and the serial
    // starting at byte 8, these are characters 6 and 7 counted from 0. Only the low byte of each
    // is put in, as the high byte is zero anyway.
    expected.replace(40, 2, SerialHex(serial.substr(6, 1)).substr(0, 2));
    expected.replace(44, 2, SerialHex(serial.substr(7, 1)).substr(0, 2));
    EXPECT_EQ(hiddenSerial, expected);
}

TEST_F(KiroReplay, RedactZerosTheLogAndTheReplayStillPasses)
{
    const std::string log = (m_dir.Path() / "kiro.kvt").string();
    ASSERT_EQ(Kiro({"--record", Recording("plain.jsonl").string(), "log", "save", log}).exitCode,
              0);
    const std::string original = ReadFile(log);
    ASSERT_EQ(original.size(), 65536u);
    // A log of zeros would look the same redacted or not, and the checks below would show nothing.
    ASSERT_NE(original, std::string(65536, '\0'));
    // Removed so that the second save must write the file itself; the bytes compared next cannot
    // be left from the first.
    fs::remove(log);
    const ChildResult redacted =
        Kiro({"--record", Recording("redacted.jsonl").string(), "--redact", "log", "save", log});
    ASSERT_EQ(redacted.exitCode, 0) << redacted.err;
    EXPECT_EQ(ReadFile(log), original) << "the tool itself gets the device's bytes";

    const std::string hiddenLog = ReadData(ReadLines(Recording("redacted.jsonl")), 0x800000, 65536);
    // Needed before the next line, which builds its zeros to the same length and would pass on an
    // empty string.
    EXPECT_EQ(hiddenLog.size(), 65536u * 2);
    EXPECT_EQ(hiddenLog, std::string(hiddenLog.size(), '0'));
    EXPECT_NE(ReadData(ReadLines(Recording("plain.jsonl")), 0x800000, 65536), hiddenLog);

    DetachAll();
    m_service.Stop();
    const fs::path again = m_dir.Path() / "again.kvt";
    // Saves to another path than the recorded command did; the replay checks what passes to the
    // device and service, not where the tool puts its file.
    const Replayed replayed = Replay(Recording("redacted.jsonl"), {"log", "save", again.string()});
    EXPECT_EQ(replayed.tool.exitCode, 0) << replayed.tool.err;
    EXPECT_EQ(replayed.replay.exitCode, 0) << replayed.replay.err;
    // The replay can give back only what was recorded, so the saved log is all zeros at full
    // length.
    EXPECT_EQ(ReadFile(again), std::string(65536, '\0'));
}

// It holds the serial: a file it replaces is made the owner's alone too.
TEST_F(KiroReplay, ARecordingIsReadableByItsOwnerAloneEvenOverAnOlderFile)
{
    const fs::path fresh = Recording("fresh.jsonl");
    const fs::path older = Recording("older.jsonl");
    // The temporary stream closes at the end of the statement, so the file exists when its
    // permissions are set.
    std::ofstream(older) << "left from before\n";
    // Mode 0644, readable by all. Creating a file with a strict mode does not alter one that is
    // already there, so this case needs its own check.
    fs::permissions(older, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    for (const fs::path& file : {fresh, older}) {
        ASSERT_EQ(Kiro({"--record", file.string(), "info"}).exitCode, 0) << file;
        // Expects exactly 0600, for the new file and the replaced one alike.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
}

TEST_F(KiroReplay, AnUnwritableRecordingStopsTheRunBeforeTheDevice)
{
    // The folders are missing and kiro must not make them. Unlike a read-only folder, this stops
    // root as well.
    const ChildResult run =
        Kiro({"--record", (m_dir.Path() / "no" / "such" / "r.jsonl").string(), "info"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "cannot write the recording")) << run.err;
    EXPECT_EQ(run.out, "");
    // No connection was taken on the device's socket, so the refusal came before any contact with
    // it.
    EXPECT_EQ(m_servers.front()->AcceptedCount(), 0);
}

TEST_F(KiroReplay, TheDesktopProgramRefusesToStartWithAnUnwritableRecording)
{
    ChildOptions options;
    // The desktop program takes the recording's path from the environment, not from an option.
    options.env = {{"KIRO_RECORD", (m_dir.Path() / "no" / "such" / "r.jsonl").string()},
                   {"KIRO_EMULATOR_DIR", DevicesDir().string()},
                   {"KIRO_UPDATE_URL", m_service.BaseUrl()},
                   {"QT_QPA_PLATFORM", "offscreen"}};
    // Ends the run if the program starts after all, since a window would otherwise wait for its
    // user without end.
    options.timeout = std::chrono::seconds(30);
    const ChildResult run = test::RunChild({KIRO_TOOL_PROGRAM}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, "cannot write the recording")) << run.err;
    EXPECT_EQ(m_servers.front()->AcceptedCount(), 0);
    // The service must not have been asked for anything either.
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(KiroReplay, AReplayThatTheToolStopsShortOfFails)
{
    ASSERT_EQ(Kiro({"--record", Recording("info.jsonl").string(), "info"}).exitCode, 0);
    DetachAll();
    // Asking for less than was recorded: the device list only.
    const Replayed replayed = Replay(Recording("info.jsonl"), {"devices"});
    // The tool's own exit code is not checked: listing devices may succeed, yet the replay fails
    // because recorded reports were never asked for.
    EXPECT_EQ(replayed.replay.exitCode, 1);
    EXPECT_TRUE(Contains(replayed.replay.err, "the tool stopped before report 1 "))
        << replayed.replay.err;
}

TEST(ReplayPresence, TheInterfaceLeavesAndComesBackAsRecorded)
{
    const test::TempDir dir;
    const fs::path recording = dir.Path() / "leaves.jsonl";
    // This folder need not exist: the replay takes only the file name and puts a.sock in its own
    // folder.
    const std::string path = "/somewhere/a.sock";
    // Written by hand, with device lists and no reports or requests. The interface is there at 0,
    // gone at 300000 and back at 1300000.
    WriteLines(recording,
               {{{"format", "kiro-recording"},
                 {"version", 1},
                 {"program", "kiro"},
                 {"command", {"info"}},
                 {"path", path},
                 {"vendor_id", 1155},
                 {"product_id", 22352},
                 {"redacted", false}},
                {{"t", 0}, {"event", "devices"}, {"paths", {path}}},
                {{"t", 300'000}, {"event", "devices"}, {"paths", nlohmann::json::array()}},
                {{"t", 1'300'000}, {"event", "devices"}, {"paths", {path}}},
                {{"t", 1'400'000}, {"event", "end"}, {"exit", 0}}});
    ReplayProcess replay(recording, dir.Path());
    ASSERT_TRUE(replay.Serving());
    EXPECT_EQ(replay.SocketPath(), (dir.Path() / "a.sock").string());
    // Polls until the socket file is in the wanted state or 20 seconds have passed. The state is
    // read again at the end, so running out of time returns false.
    const auto waitFor = [&](bool present) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (fs::exists(replay.SocketPath()) != present &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(replay.SocketPath()) == present;
    };
    // The order matters: the interface is present at the start, so waiting for it first would
    // succeed before it had ever left.
    EXPECT_TRUE(waitFor(false)) << "the interface never left";
    EXPECT_TRUE(waitFor(true)) << "the interface never came back";
    // With no reports or requests recorded, a replay that no tool connected to still ends as
    // passed.
    EXPECT_EQ(replay.Stop().exitCode, 0);
}

}  // namespace

}  // namespace kiro::cli_test
