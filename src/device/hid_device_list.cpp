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

std::optional<CHidIds> CHidDeviceList::OpenInterface(const std::string& path)
{
    m_strScratchPath = path;
    return m_transport.Probe(path);
}

int CHidDeviceList::FindDevices()
{
    m_nCount = 0;
    // One snapshot for the whole search, so that an interface coming or going meanwhile
    // cannot shift the indexes under it.
    for (const std::string& path : m_transport.EnumeratePaths()) {
        if (m_nCount == MAX_DEVICES) {
            break;
        }
        const std::optional<CHidIds> ids = OpenInterface(path);
        if (ids && ids->vendorId == VENDOR_ID && ids->productId == PRODUCT_ID) {
            m_arrPaths[static_cast<std::size_t>(m_nCount)] = m_strScratchPath;
            ++m_nCount;
        }
    }
    return m_nCount;
}

}  // namespace kiro
