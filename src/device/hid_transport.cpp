/*
 * Builds the device transport as one composite that takes over a hidapi part and, when a folder is
 * configured, an emulated part.
 */
#include "device/hid_transport.h"

#include "device/composite_transport.h"
#include "device/emulated_transport.h"
#include "device/hid_channel.h"
#include "device/hidapi_transport.h"

namespace kiro {

std::unique_ptr<IHidTransport> MakeHidTransport(const CSettings& settings)
{
    return MakeHidTransport(settings, std::chrono::milliseconds(IO_TIMEOUT_MS));
}

std::unique_ptr<IHidTransport> MakeHidTransport(const CSettings& settings,
                                                std::chrono::milliseconds reportTimeout)
{
    std::vector<std::unique_ptr<IHidTransport>> parts;
    parts.push_back(std::make_unique<CHidapiTransport>(reportTimeout));
    if (!settings.emulatorDir.empty()) {
        parts.push_back(std::make_unique<CEmulatedTransport>(settings.emulatorDir, reportTimeout));
    }
    // Moved because unique_ptr cannot be copied; with no folder set, the composite gets the hidapi
    // part alone.
    return std::make_unique<CCompositeTransport>(std::move(parts));
}

}  // namespace kiro
