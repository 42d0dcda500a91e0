/*
 * Ties one recording sink to the two sources that feed it. Start opens the sink, Wrap and
 * MakeHttpClient hand out recorders that are given it by reference, and Finish ends it, so the
 * session should outlive both recorders.
 */
#include "recording/session_recording.h"

#include "device/hid_device_list.h"
#include "device/identity_records.h"
#include "device/recording_transport.h"
#include "location_log/log_area.h"
#include "service/recording_http_client.h"

namespace kiro {

namespace {

// The serial block but for the two characters that decide the service code, so that a
// redacted recording still replays the same requests; and the whole location log.
std::vector<CMemoryRange> PrivateAreas()
{
    constexpr auto CHAR7 = static_cast<std::uint32_t>(SERIAL_CHAR7_OFFSET);
    constexpr auto CHAR8 = static_cast<std::uint32_t>(SERIAL_CHAR8_OFFSET);
    // Each range is an address and a length; the first three leave gaps at the two kept
    // characters. With offsets 3 and 5 in a block of 16 they would cover bytes 0-2, 4 and 6-15.
    // CHAR7 must stay below CHAR8, or the unsigned length wraps.
    return {
        {IDENTITY_S_ADDRESS, CHAR7},
        {IDENTITY_S_ADDRESS + CHAR7 + 1, CHAR8 - CHAR7 - 1},
        {IDENTITY_S_ADDRESS + CHAR8 + 1, BLOCK_SIZE - CHAR8 - 1},
        {LOG_START_ADDRESS, static_cast<std::uint32_t>(LOG_SIZE)},
    };
}

}  // namespace

std::unique_ptr<CSessionRecording> CSessionRecording::Start(const std::filesystem::path& file,
                                                            CRecordingHeader header,
                                                            std::string& error)
{
    std::unique_ptr<CRecordingSink> sink = CRecordingSink::Open(file, std::move(header), error);
    if (!sink) {
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach.
    return std::unique_ptr<CSessionRecording>(new CSessionRecording(std::move(sink)));
}

std::unique_ptr<IHidTransport> CSessionRecording::Wrap(std::unique_ptr<IHidTransport> transport)
{
    const CHidIds ids{CHidDeviceList::VENDOR_ID, CHidDeviceList::PRODUCT_ID};
    return std::make_unique<CRecordingTransport>(
        std::move(transport), *m_pSink, ids,
        m_pSink->Header().redacted ? PrivateAreas() : std::vector<CMemoryRange>{});
}

std::unique_ptr<IHttpClient> CSessionRecording::MakeHttpClient(CHttpTimeouts timeouts,
                                                               IHttpObserver* next)
{
    // The client is built through a callback so that it reports its reply heads to the observer
    // the recorder passes in; next goes to the recorder instead. The timeouts are copied, as the
    // callback may run after this method returns.
    return std::make_unique<CRecordingHttpClient>(*m_pSink, next, [timeouts](IHttpObserver* heads) {
        return std::make_unique<CCurlHttpClient>(timeouts, heads);
    });
}

}  // namespace kiro
