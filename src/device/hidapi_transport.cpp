#include "device/hidapi_transport.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "device/hid_device_list.h"
#include "device/probe_status.h"

namespace kiro {

namespace {

struct CHidDeviceCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using HidDevicePtr = std::unique_ptr<hid_device, CHidDeviceCloser>;

class CHidapiConnection final : public IHidConnection {
public:
    CHidapiConnection(HidDevicePtr device, std::chrono::milliseconds timeout)
        : m_pDevice(std::move(device)), m_nTimeoutMs(static_cast<int>(timeout.count()))
    {
    }

    // hidraw takes the report id in front, and strips report id 0 itself. hidapi offers no
    // time-out for a write, but the kernel's USB HID driver gives up on one after 5 s.
    bool Write(const HidReport& report) override
    {
        return hid_write(m_pDevice.get(), report.data(), report.size()) ==
               static_cast<int>(report.size());
    }

    // hidapi's text is wide; its words are ASCII.
    std::string LastError() const override
    {
        if (!m_strTimedOut.empty()) {
            return m_strTimedOut;
        }
        std::string text;
        if (const wchar_t* const error = hid_error(m_pDevice.get()); error != nullptr) {
            for (const wchar_t* c = error; *c != L'\0'; ++c) {
                text += *c > 0 && *c < 0x80 ? static_cast<char>(*c) : '?';
            }
        }
        return text;
    }

    // A device without numbered reports delivers the payload alone: it goes after the id.
    bool Read(HidReport& report) override
    {
        report.fill(0);
        const int received =
            hid_read_timeout(m_pDevice.get(), report.data() + 1, PAYLOAD_SIZE, m_nTimeoutMs);
        if (received <= 0) {
            report.fill(0);
            if (received == 0) {
                m_strTimedOut = "no report within " + std::to_string(m_nTimeoutMs) + " ms";
            }
            return false;
        }
        m_strTimedOut.clear();
        return true;
    }

private:
    HidDevicePtr m_pDevice;
    int m_nTimeoutMs;
    std::string m_strTimedOut;
};

// hidapi wants hid_init before its first use and is not safe to initialise from two threads
// at once; the transport is made before any worker runs.
void InitHidapiOnce()
{
    [[maybe_unused]] static const int initialised = hid_init();
}

}  // namespace

CHidapiTransport::CHidapiTransport(std::chrono::milliseconds reportTimeout)
    : m_timeout(reportTimeout)
{
    InitHidapiOnce();
}

std::vector<std::string> CHidapiTransport::EnumeratePaths()
{
    // The poll lists every second; hidapi walks sysfs for each listing, while the interfaces
    // change only with /dev. Asked before the walk, so that a node that comes during it is
    // listed next time.
    {
        const std::lock_guard lock(m_mutex);
        if (!m_devWatch.Changed() && m_bListed) {
            return m_arrListedPaths;
        }
        m_bListed = false;  // a caller meanwhile lists for itself
    }
    std::vector<std::string> paths;
    std::map<std::string, CHidIds> listed;
    // Only the device's ids: listing every HID interface of the machine reads all of their
    // sysfs entries.
    hid_device_info* const first =
        hid_enumerate(CHidDeviceList::VENDOR_ID, CHidDeviceList::PRODUCT_ID);
    for (const hid_device_info* info = first; info != nullptr; info = info->next) {
        if (info->path != nullptr) {
            paths.emplace_back(info->path);
            listed[info->path] = CHidIds{info->vendor_id, info->product_id};
        }
    }
    hid_free_enumeration(first);
    const std::lock_guard lock(m_mutex);
    m_listedIds = std::move(listed);
    m_arrListedPaths = paths;
    m_bListed = true;
    return paths;
}

std::optional<CHidIds> CHidapiTransport::ListedIds(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_listedIds.find(path);
    return found == m_listedIds.end() ? std::nullopt : std::optional(found->second);
}

CHidProbe CHidapiTransport::Probe(const std::string& path)
{
    const HidDevicePtr device(hid_open_path(path.c_str()));
    if (!device) {
        // hidapi keeps only a text of why; opening the node once more tells the errno.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const int error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return {ProbeStatusOf(error), ListedIds(path)};
    }
    const hid_device_info* const info = hid_get_device_info(device.get());
    if (info == nullptr) {
        return {EProbeStatus::Failed, ListedIds(path)};
    }
    return {EProbeStatus::Opened, CHidIds{info->vendor_id, info->product_id}};
}

std::unique_ptr<IHidConnection> CHidapiTransport::Open(const std::string& path)
{
    HidDevicePtr device(hid_open_path(path.c_str()));
    if (!device) {
        return nullptr;
    }
    return std::make_unique<CHidapiConnection>(std::move(device), m_timeout);
}

}  // namespace kiro
