#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "device/hid_transport.h"
#include "device/recording_sink.h"
#include "service/curl_http_client.h"
#include "service/http_exchange.h"

namespace kiro {

// One run's recording, as a main sets it up: the file, and the device transport and HTTP
// client that feed it. With header.redacted, the serial (all but the two characters the
// tool reads) and the location log are recorded as zeros.
class CSessionRecording {
public:
    // nullptr with error when the file cannot be written.
    static std::unique_ptr<CSessionRecording> Start(const std::filesystem::path& file,
                                                    CRecordingHeader header, std::string& error);

    std::unique_ptr<IHidTransport> Wrap(std::unique_ptr<IHidTransport> transport);
    // libcurl's client, recorded; next hears every reply head as it would without.
    std::unique_ptr<IHttpClient> MakeHttpClient(CHttpTimeouts timeouts, IHttpObserver* next);
    // Writes the last line; false with error when the recording could not be written whole.
    bool Finish(int exitCode, std::string& error) { return m_pSink->Finish(exitCode, error); }

private:
    explicit CSessionRecording(std::unique_ptr<CRecordingSink> sink) : m_pSink(std::move(sink)) {}

    std::unique_ptr<CRecordingSink> m_pSink;
};

}  // namespace kiro
