#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/hid_transport.h"
#include "device/recording_sink.h"
#include "device/report_redactor.h"

namespace kiro {

// Passes everything to the transport it wraps, unchanged and at once, and tells the sink
// each report, each connection opened and closed, and when interfaces with the device's
// ids come and go. With hidden ranges, the data of block reads from them is recorded as
// zeros; the tool still gets the device's own bytes.
class CRecordingTransport final : public IHidTransport {
public:
    CRecordingTransport(std::unique_ptr<IHidTransport> inner, CRecordingSink& sink,
                        CHidIds deviceIds, std::vector<CMemoryRange> hidden = {});

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> ListedIds(const std::string& path) const override;
    CHidProbe Probe(const std::string& path) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path) override;

private:
    // Callers hold m_mutex.
    void MarkPresent(const std::string& path);

    std::unique_ptr<IHidTransport> m_pInner;
    CRecordingSink& m_sink;
    const CHidIds m_deviceIds;
    const std::vector<CMemoryRange> m_arrHidden;
    std::mutex m_mutex;
    std::set<std::string> m_present;  // the device's interfaces seen last
};

}  // namespace kiro
