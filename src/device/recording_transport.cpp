/*
 * Wraps a transport and its connections so that their use is recorded while the caller gets the
 * inner results. Listing and probing maintain a set of the device's interface paths, guarded by
 * the mutex, and tell the sink when it changes. Open records the attempt and returns a wrapping
 * connection with a redactor of its own. The sink is held by reference, so it must outlive the
 * transport and the connections.
 */
#include "device/recording_transport.h"

#include <utility>

namespace kiro {

namespace {

class CRecordingConnection final : public IHidConnection {
public:
    CRecordingConnection(std::unique_ptr<IHidConnection> inner, CRecordingSink& sink,
                         std::vector<CMemoryRange> hidden)
        : m_pInner(std::move(inner)), m_sink(sink), m_redactor(std::move(hidden))
    {
    }
    // The body runs before the members are destroyed, so the close is recorded before the inner
    // connection goes.
    ~CRecordingConnection() override { m_sink.Closed(); }
    CRecordingConnection(const CRecordingConnection&) = delete;
    CRecordingConnection& operator=(const CRecordingConnection&) = delete;

    bool Write(const HidReport& report) override
    {
        const bool ok = m_pInner->Write(report);
        // The redactor must see the command before its replies are read, as it works out from it
        // which bytes to blank. It is told even when the write failed.
        m_redactor.Sent(report);
        m_sink.Sent(report, ok);
        return ok;
    }

    bool Read(HidReport& report) override
    {
        const bool ok = m_pInner->Read(report);
        if (ok) {
            // Only this copy is blanked; the caller's report stays as it was read.
            const HidReport kept = m_redactor.Received(report);
            m_sink.Received(&kept, {});
        } else {
            m_sink.Received(nullptr, m_pInner->LastError());
        }
        return ok;
    }

    std::string LastError() const override { return m_pInner->LastError(); }

private:
    std::unique_ptr<IHidConnection> m_pInner;
    CRecordingSink& m_sink;
    CReportRedactor m_redactor;
};

}  // namespace

CRecordingTransport::CRecordingTransport(std::unique_ptr<IHidTransport> inner, CRecordingSink& sink,
                                         CHidIds deviceIds, std::vector<CMemoryRange> hidden)
    : m_pInner(std::move(inner)),
      m_sink(sink),
      m_deviceIds(deviceIds),
      m_arrHidden(std::move(hidden))
{
}

void CRecordingTransport::MarkPresent(const std::string& path)
{
    // insert reports false for a known path, so probing it again adds no line.
    if (m_present.insert(path).second) {
        m_sink.DevicesPresent({m_present.begin(), m_present.end()});
    }
}

std::vector<std::string> CRecordingTransport::EnumeratePaths()
{
    std::vector<std::string> paths = m_pInner->EnumeratePaths();
    const std::lock_guard lock(m_mutex);
    // Only the device's own interfaces are recorded: the machine's other HID devices are
    // none of a recording's business. One line for whatever one listing changed.
    std::set<std::string> present;
    for (const std::string& path : paths) {
        // A path already in the set stays while it is listed, even if the listing gives no ids for
        // it. For a new path, missing ids compare unequal to the device's and leave it out.
        if (m_present.contains(path) || m_pInner->ListedIds(path) == m_deviceIds) {
            present.insert(path);
        }
    }
    if (present != m_present) {
        m_present = std::move(present);
        m_sink.DevicesPresent({m_present.begin(), m_present.end()});
    }
    return paths;
}

std::optional<CHidIds> CRecordingTransport::ListedIds(const std::string& path) const
{
    return m_pInner->ListedIds(path);
}

CHidProbe CRecordingTransport::Probe(const std::string& path)
{
    const CHidProbe probe = m_pInner->Probe(path);
    if (probe.Opened() && probe.ids == m_deviceIds) {
        const std::lock_guard lock(m_mutex);
        MarkPresent(path);
    }
    return probe;
}

std::unique_ptr<IHidConnection> CRecordingTransport::Open(const std::string& path)
{
    std::unique_ptr<IHidConnection> connection = m_pInner->Open(path);
    std::optional<CHidIds> ids = m_pInner->ListedIds(path);
    if (!ids) {
        const std::lock_guard lock(m_mutex);
        // A connection is opened only on a path that a probe found to be the device.
        if (m_present.contains(path)) {
            ids = m_deviceIds;
        }
    }
    // Recorded for a failed open too, and before the wrapper exists, so the open line precedes the
    // connection's reports.
    m_sink.Opened(path, ids, connection != nullptr);
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<CRecordingConnection>(std::move(connection), m_sink, m_arrHidden);
}

}  // namespace kiro
