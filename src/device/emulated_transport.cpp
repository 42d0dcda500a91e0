#include "device/emulated_transport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "common/byte_order.h"
#include "device/probe_status.h"
#include "device/unix_socket.h"

namespace kiro {

namespace {

constexpr std::size_t ID_DATAGRAM_SIZE = 4;

// Reads the id datagram that the device sends first on every connection.
std::optional<CHidIds> ReceiveIds(CUnixSocket& socket, std::chrono::milliseconds timeout)
{
    std::array<std::uint8_t, ID_DATAGRAM_SIZE> ids{};
    if (socket.Receive(ids.data(), ids.size(), timeout) != static_cast<long>(ids.size())) {
        return std::nullopt;
    }
    return CHidIds{ReadLe16(ids, 0), ReadLe16(ids, 2)};
}

class CEmulatedConnection final : public IHidConnection {
public:
    CEmulatedConnection(CUnixSocket socket, std::chrono::milliseconds timeout)
        : m_socket(std::move(socket)), m_timeout(timeout)
    {
    }

    bool Write(const HidReport& report) override
    {
        errno = 0;
        return m_socket.Send(report.data(), report.size(), m_timeout) || Failed();
    }

    bool Read(HidReport& report) override
    {
        if (m_nAheadNext == m_nAheadCount && !ReceiveAhead()) {
            // A failed receive stores nothing, so the report stays all zero.
            report.fill(0);
            return Failed();
        }
        const auto* const next = m_arrAhead.data() + m_nAheadNext * REPORT_SIZE;
        std::copy(next, next + REPORT_SIZE, report.begin());
        ++m_nAheadNext;
        return true;
    }

    std::string LastError() const override { return m_strError; }

private:
    // The socket's errno, or the time-out; always false.
    bool Failed()
    {
        const bool timedOut = errno == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        m_strError = timedOut ? "no datagram within " + std::to_string(m_timeout.count()) + " ms"
                              : std::string(std::strerror(errno));
        return false;
    }

    // A block's reports come queued one after another: one call takes them all.
    bool ReceiveAhead()
    {
        m_arrAhead.fill(0);
        errno = 0;
        const long received =
            m_socket.ReceiveMany(m_arrAhead.data(), REPORT_SIZE, AHEAD_REPORTS, m_timeout);
        m_nAheadNext = 0;
        m_nAheadCount = received > 0 ? static_cast<std::size_t>(received) : 0;
        return received > 0;
    }

    static constexpr std::size_t AHEAD_REPORTS = 64;

    CUnixSocket m_socket;
    std::chrono::milliseconds m_timeout;
    std::string m_strError;
    std::array<std::uint8_t, AHEAD_REPORTS * REPORT_SIZE> m_arrAhead{};
    std::size_t m_nAheadNext = 0;
    std::size_t m_nAheadCount = 0;
};

}  // namespace

CEmulatedTransport::CEmulatedTransport(std::filesystem::path folder,
                                       std::chrono::milliseconds reportTimeout)
    : m_folder(std::move(folder)), m_timeout(reportTimeout), m_folderWatch(m_folder.string())
{
}

std::vector<std::string> CEmulatedTransport::EnumeratePaths()
{
    // The poll lists every second; sockets come and go only as entries of the folder. Asked
    // before the listing, so that one that comes during it is listed next time.
    {
        const std::lock_guard lock(m_mutex);
        if (!m_folderWatch.Changed() && m_bListed) {
            return m_arrListedPaths;
        }
        m_bListed = false;  // a caller meanwhile lists for itself
    }
    std::vector<std::string> paths = ListFolder();
    const std::lock_guard lock(m_mutex);
    // A socket may have been made anew under an old name: its device is probed afresh.
    m_heldProbes.clear();
    m_arrListedPaths = paths;
    m_bListed = true;
    return paths;
}

std::vector<std::string> CEmulatedTransport::ListFolder() const
{
    std::vector<std::string> paths;
    std::error_code error;
    std::filesystem::directory_iterator entries(m_folder, error);
    if (error) {
        return paths;
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".sock") && entry.is_socket(error)) {
            paths.push_back(entry.path().string());
        }
    }
    // Same folder for all, so byte order of the paths is byte order of the names.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<CHidIds> CEmulatedTransport::HeldIds(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_heldProbes.find(path);
    if (found == m_heldProbes.end()) {
        return std::nullopt;
    }
    // A device that went away has hung up; one that sends unasked is not trusted either.
    if (!found->second.socket.IsQuiet()) {
        m_heldProbes.erase(found);
        return std::nullopt;
    }
    return found->second.ids;
}

CHidProbe CEmulatedTransport::Probe(const std::string& path)
{
    if (const std::optional<CHidIds> held = HeldIds(path)) {
        return {EProbeStatus::Opened, held};
    }
    int error = 0;
    CUnixSocket socket = CUnixSocket::Connect(path, &error);
    if (!socket.IsValid()) {
        // A socket file says nothing of the device behind it before the connection.
        return {ProbeStatusOf(error), std::nullopt};
    }
    const std::optional<CHidIds> ids = ReceiveIds(socket, m_timeout);
    if (!ids) {
        return {EProbeStatus::Failed, std::nullopt};
    }
    const std::lock_guard lock(m_mutex);
    m_heldProbes.insert_or_assign(path, CHeldProbe{std::move(socket), *ids});
    return {EProbeStatus::Opened, ids};
}

std::unique_ptr<IHidConnection> CEmulatedTransport::Open(const std::string& path)
{
    CUnixSocket socket = CUnixSocket::Connect(path);
    // The id datagram is consumed here so that the first read gets the first report.
    if (!socket.IsValid() || !ReceiveIds(socket, m_timeout)) {
        return nullptr;
    }
    return std::make_unique<CEmulatedConnection>(std::move(socket), m_timeout);
}

}  // namespace kiro
