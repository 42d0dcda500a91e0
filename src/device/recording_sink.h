#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_transport.h"

namespace kiro {

// What the first line of a recording says about the run.
struct CRecordingHeader {
    std::string program;               // "kiro" or "kiro-tool"
    std::string toolVersion;           // the tool's own version
    std::vector<std::string> command;  // the words after the program's name, or the form
    bool redacted = false;
};

// One service exchange as the tool saw it.
struct CRecordedExchange {
    std::string method = "GET";
    std::string url;  // credentials masked
    long status = 0;  // 0: no reply head came
    std::string contentType;
    std::string body;       // the bytes the tool took, in order
    bool complete = false;  // false when the transfer broke off
    std::string error;      // libcurl's words when it broke off
};

// Writes one session's device reports and service exchanges, in the order they happen, as
// JSON Lines (docs/recording-format.md). Each line goes out as soon as it is complete, so a
// run that dies still leaves what it did; only the lines before the first device opens wait
// in memory, because the header names that device. Safe to call from any thread.
class CRecordingSink {
public:
    // Creates (or empties) file, readable by its owner alone; nullptr with error when it
    // cannot be written.
    static std::unique_ptr<CRecordingSink> Open(const std::filesystem::path& file,
                                                CRecordingHeader header, std::string& error);
    ~CRecordingSink();
    CRecordingSink(const CRecordingSink&) = delete;
    CRecordingSink& operator=(const CRecordingSink&) = delete;

    const CRecordingHeader& Header() const { return m_header; }

    // The interfaces with the device's ids that are present now, each time that changes.
    void DevicesPresent(const std::vector<std::string>& paths);
    void Opened(const std::string& path, std::optional<CHidIds> ids, bool ok);
    void Closed();
    void Sent(const HidReport& report, bool ok);
    // report nullptr: nothing arrived; error then holds the transport's words.
    void Received(const HidReport* report, const std::string& error);
    void Exchanged(const CRecordedExchange& exchange);
    // The last line, with the run's exit code. False when any line could not be written;
    // error then says why.
    bool Finish(int exitCode, std::string& error);

private:
    struct CFileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    CRecordingSink(std::unique_ptr<std::FILE, CFileCloser> file, CRecordingHeader header);

    // Microseconds since the recording began.
    long long Offset() const;
    // An event line: held until the header is out, written at once afterwards.
    void Event(std::string line);
    void WriteHeader(const std::string& path, std::optional<CHidIds> ids);
    // Callers hold m_mutex.
    void Put(const std::string& line);

    std::unique_ptr<std::FILE, CFileCloser> m_pFile;
    const CRecordingHeader m_header;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::mutex m_mutex;
    bool m_bHeaderWritten = false;
    bool m_bFinished = false;
    std::vector<std::string> m_arrPending;  // lines before the header
    std::string m_strFirstPresent;          // the header's path when no device is opened
    std::string m_strError;                 // the first write that failed
};

}  // namespace kiro
