#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A recording read back for a replay. The replay reads the format on its own, apart from
// the tool's writer, so that a mistake in either shows up against the other.
namespace kiro::emu {

inline constexpr std::size_t RECORDED_REPORT_SIZE = 65;
using RecordedReport = std::array<std::uint8_t, RECORDED_REPORT_SIZE>;

// What happens on the device's side, in the order recorded.
struct DeviceStep {
    enum class EKind {
        Sent,      // the tool sent this report
        Answered,  // the device sent this report (or nothing arrived, when report is empty)
        Presence,  // the device's interface came or went
    };
    EKind kind = EKind::Sent;
    long long t = 0;  // microseconds from the start of the recording
    std::optional<RecordedReport> report;
    bool present = true;  // Presence: whether the recorded interface is there
    int index = 0;        // Sent and Answered: the report's number in the recording, from 1
    int line = 0;
};

struct ServiceStep {
    std::string target;  // path and query, as the request line carries them
    long status = 0;     // 0: the connection is closed without a reply
    std::string contentType;
    std::string body;
    bool complete = true;
    int index = 0;  // the exchange's number in the recording, from 1
    int line = 0;
};

struct RecordingScript {
    std::string command;  // program and words, for messages
    std::vector<std::string> words;
    std::string path;  // the interface the tool opened
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::vector<DeviceStep> device;
    std::vector<ServiceStep> service;
    std::optional<int> exitCode;
};

// nullopt with error (naming the line) when the file cannot be read or is no recording of
// a version this replay knows.
std::optional<RecordingScript> LoadRecording(const std::string& file, std::string& error);

// "00 02 55 ..." for messages.
std::string HexBytes(const RecordedReport& report);

}  // namespace kiro::emu
