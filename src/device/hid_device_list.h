#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_transport.h"

namespace kiro {

// An interface with the device's ids that the last search could not open.
struct CRefusedInterface {
    std::string path;
    EProbeStatus status = EProbeStatus::Failed;
    // An emulated device's socket, whose ids are known only once it is open; a hidraw node
    // otherwise.
    bool emulated = false;
};

// The matching devices (vendor 1155, product 22352) among the interfaces of a transport.
// One list lives for the whole run; device operations open path 0.
class CHidDeviceList {
public:
    static constexpr int MAX_DEVICES = 10;
    static constexpr std::uint16_t VENDOR_ID = 1155;
    static constexpr std::uint16_t PRODUCT_ID = 22352;

    explicit CHidDeviceList(IHidTransport& transport);

    // Refreshes the count and the first count paths and returns the count. Only the first
    // MAX_DEVICES matching devices are kept, and the count is the number kept, so every
    // index below it has a path. Paths past the count keep what an earlier search stored.
    int FindDevices();
    int GetCount() const { return m_nCount; }
    // Empty for an index that was never filled or lies outside 0 .. MAX_DEVICES - 1.
    const std::string& GetPath(int index) const;
    IHidTransport& Transport() const { return m_transport; }
    // The matching interfaces that the last search found but could not open. They do not
    // count as devices; they are what a user must be told how to fix.
    const std::vector<CRefusedInterface>& Refused() const { return m_arrRefused; }

    // Probes one interface and remembers its path as the one probed last: its ids, or
    // nullopt when it cannot be opened or its ids cannot be read.
    std::optional<CHidIds> OpenInterface(const std::string& path);
    // As OpenInterface, with the reason when it cannot be opened.
    CHidProbe ProbeInterface(const std::string& path);

private:
    IHidTransport& m_transport;
    int m_nCount = 0;
    std::array<std::string, MAX_DEVICES> m_arrPaths{};
    std::string m_strScratchPath;
    std::vector<CRefusedInterface> m_arrRefused;
};

}  // namespace kiro
