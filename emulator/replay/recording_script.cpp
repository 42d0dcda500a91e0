/*
 * Turns a recording, one JSON object per line, into the script that a replay follows. The first
 * line is read as the header, and later lines are sorted by kind into a list of device steps and a
 * list of service steps, each in file order. The helpers describe a problem in an error string;
 * LoadRecording puts the file name and line number before it and gives up at the first one, so a
 * caller gets a whole script or none.
 */
#include "recording_script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "device_wire.h"

namespace kiro::emu {

namespace {

using nlohmann::json;

constexpr int KNOWN_VERSION = 1;

std::optional<RecordedReport> ParseHex(const std::string& text)
{
    if (text.size() != RECORDED_REPORT_SIZE * 2) {
        return std::nullopt;
    }
    RecordedReport report{};
    for (std::size_t i = 0; i < report.size(); ++i) {
        const std::string digits = text.substr(2 * i, 2);
        // Checked before the conversion because stoul is laxer: it would take "+5" or " 5" as 5,
        // and it throws when it finds no digit.
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return std::nullopt;
        }
        report[i] = static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16));
    }
    return report;
}

// Collects 6 bits per character and gives out the top 8 as soon as there are that many. For
// "TWE=", T and W make 12 bits, giving 'M' with 4 left; E makes 10, giving 'a' with 2 left, which
// are dropped at the '='. Empty text gives an empty string, not nullopt.
std::optional<std::string> DecodeBase64(const std::string& text)
{
    static const std::string DIGITS =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const std::size_t value = DIGITS.find(c);
        if (value == std::string::npos) {
            return std::nullopt;
        }
        // Bits already given out may fall off the top of the unsigned group; at most the low 12
        // are still needed.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((group >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Path and query of a URL: from the first '/' after the authority.
std::string TargetOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    // The search starts behind "://" so that its own slashes are not taken for the start of the
    // path: a scheme of four letters makes it start at 7.
    const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t slash = url.find('/', from);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

std::string Joined(const std::string& program, const std::vector<std::string>& words)
{
    std::string text = program;
    for (const std::string& word : words) {
        text += " " + word;
    }
    return text;
}

// One event line into the script; error says what is wrong with it, when anything is.
void AddEvent(const json& event, int line, int& reports, RecordingScript& script,
              std::string& error)
{
    const std::string kind = event.value("event", "");
    const long long t = event.value("t", 0LL);
    if (kind == "out" || kind == "in") {
        DeviceStep step;
        step.kind = kind == "out" ? DeviceStep::EKind::Sent : DeviceStep::EKind::Answered;
        step.t = t;
        // One count runs through both directions: a sent report numbered 1 is followed by its
        // answer as 2. Presence steps take no number.
        step.index = ++reports;
        step.line = line;
        if (event.contains("report") && event["report"].is_string()) {
            step.report = ParseHex(event["report"].get<std::string>());
            if (!step.report) {
                error = "a report is not 65 bytes in hex";
                return;
            }
        } else if (step.kind == DeviceStep::EKind::Sent) {
            // The replay compares against the bytes of a sent step without checking that there are
            // any, so such a step must not enter the script. An answer without bytes is allowed
            // and stands for a time-out.
            error = "a sent report has no bytes";
            return;
        }
        script.device.push_back(step);
    } else if (kind == "devices") {
        const std::vector<std::string> paths = event.value("paths", std::vector<std::string>{});
        // A header without a path (no device was opened): the first device seen stands in.
        if (script.path.empty() && !paths.empty()) {
            script.path = paths.front();
        }
        DeviceStep step;
        step.kind = DeviceStep::EKind::Presence;
        step.t = t;
        step.line = line;
        // Worked out after the path may have been filled in above, so the event that supplies the
        // path counts as present. Later events without that exact path count as a departure.
        step.present = std::find(paths.begin(), paths.end(), script.path) != paths.end();
        script.device.push_back(step);
    } else if (kind == "http") {
        ServiceStep step;
        step.target = TargetOf(event.value("url", ""));
        // A missing status becomes 0, which in a ServiceStep means closing the connection without
        // a reply.
        step.status = event.value("status", 0L);
        step.contentType = event.value("content_type", "");
        step.complete = event.value("complete", true);
        const std::optional<std::string> body = DecodeBase64(event.value("body", ""));
        if (!body) {
            error = "a body is not base64";
            return;
        }
        step.body = *body;
        // Taken before the step is added, so the first exchange gets 1.
        step.index = static_cast<int>(script.service.size()) + 1;
        step.line = line;
        script.service.push_back(std::move(step));
    } else if (kind == "end") {
        script.exitCode = event.value("exit", 0);
    }
    // "open", "close" and kinds of later versions are not needed to answer the tool.
}

// Format and version are checked before anything else is taken over, since the other fields can be
// relied on only in a known version.
void ReadHeader(const json& header, RecordingScript& script, std::string& error)
{
    if (header.value("format", "") != "kiro-recording") {
        error = "not a recording";
        return;
    }
    if (header.value("version", 0) != KNOWN_VERSION) {
        // dump prints the value as JSON. A header without a version was compared as 0 above and
        // shows up here as null.
        error = "a recording of format version " + header.value("version", json()).dump() +
                "; this replay reads version " + std::to_string(KNOWN_VERSION);
        return;
    }
    script.words = header.value("command", std::vector<std::string>{});
    script.command = Joined(header.value("program", "kiro"), script.words);
    script.path = header.value("path", "");
    // A key that is missing or does not hold an unsigned number, such as null, gives the fallback.
    const auto id = [&header](const char* key, std::uint16_t fallback) {
        return header.contains(key) && header[key].is_number_unsigned()
                   ? header[key].get<std::uint16_t>()
                   : fallback;
    };
    script.vendorId = id("vendor_id", DEVICE_VENDOR_ID);
    script.productId = id("product_id", DEVICE_PRODUCT_ID);
}

}  // namespace

std::optional<RecordingScript> LoadRecording(const std::string& file, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    RecordingScript script;
    std::string text;
    int line = 0;
    int reports = 0;
    while (std::getline(in, text)) {
        // Blank lines are counted as well, so the number in a message matches the line in the
        // file.
        ++line;
        if (text.empty()) {
            continue;
        }
        // The false turns exceptions off: bad JSON comes back as a discarded value, which is
        // tested below.
        const json object = json::parse(text, nullptr, false);
        std::string problem;
        if (object.is_discarded() || !object.is_object()) {
            problem = "not a JSON object";
        } else if (line == 1) {
            ReadHeader(object, script, problem);
        } else {
            AddEvent(object, line, reports, script, problem);
        }
        if (!problem.empty()) {
            error = file + ":" + std::to_string(line) + ": " + problem;
            return std::nullopt;
        }
    }
    if (line == 0) {
        error = file + ": empty";
        return std::nullopt;
    }
    return script;
}

std::string HexBytes(const RecordedReport& report)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : report) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        // High half first: 0x5A gives "5a".
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

}  // namespace kiro::emu
