#include "device/hid_device_list.h"

namespace kiro {

CHidDeviceList::CHidDeviceList(IHidTransport& transport) : m_transport(transport) {}

const std::string& CHidDeviceList::GetPath(int index) const
{
    static const std::string noPath;
    if (index < 0 || index >= MAX_DEVICES) {
        return noPath;
    }
    return m_arrPaths[static_cast<std::size_t>(index)];
}

CHidProbe CHidDeviceList::ProbeInterface(const std::string& path)
{
    m_strScratchPath = path;
    return m_transport.Probe(path);
}

std::optional<CHidIds> CHidDeviceList::OpenInterface(const std::string& path)
{
    const CHidProbe probe = ProbeInterface(path);
    return probe.Opened() ? probe.ids : std::nullopt;
}

int CHidDeviceList::FindDevices()
{
    constexpr CHidIds device{VENDOR_ID, PRODUCT_ID};
    m_nCount = 0;
    m_arrRefused.clear();
    // One snapshot for the whole search, so that an interface coming or going meanwhile
    // cannot shift the indexes under it.
    for (const std::string& path : m_transport.EnumeratePaths()) {
        if (m_nCount == MAX_DEVICES) {
            break;
        }
        // Opening every HID node of the machine once a second is what listing saves.
        if (const std::optional<CHidIds> listed = m_transport.ListedIds(path);
            listed && *listed != device) {
            continue;
        }
        const CHidProbe probe = ProbeInterface(path);
        // Where nothing tells the ids without opening (an emulated socket), one this user may
        // not open could be the device: it is named with its reason, never dropped silently.
        const bool mayBeDevice = !probe.ids && (probe.status == EProbeStatus::PermissionDenied ||
                                                probe.status == EProbeStatus::Busy);
        if (probe.ids != device && !mayBeDevice) {
            continue;
        }
        if (probe.Opened()) {
            m_arrPaths[static_cast<std::size_t>(m_nCount)] = m_strScratchPath;
            ++m_nCount;
        } else {
            m_arrRefused.push_back({m_strScratchPath, probe.status, !probe.ids});
        }
    }
    return m_nCount;
}

}  // namespace kiro
