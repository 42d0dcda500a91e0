// A downloaded package of any bytes through the write stage's whole-package check. No device
// is attached, so a package that passes ends at the device's open, before any write.
#include "common/clock.h"
#include "common/update_type.h"
#include "fuzz_input.h"
#include "update/package_archive.h"
#include "update/package_buffer.h"
#include "update/package_write.h"

namespace {

class CNoProgress final : public kiro::IProgressSink {
public:
    void SetProgress(int) override {}
};

class CNoMessages final : public kiro::IPostedMessageSink {
public:
    void Post(kiro::EPostedMessage, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    static const std::filesystem::path folder = std::filesystem::temp_directory_path();
    CPackageBuffer package(folder);
    if (package.Start(static_cast<std::uint32_t>(size)) != CPackageBuffer::EStart::Ready ||
        package.Append(data, size) != 0) {
        return 0;
    }
    (void)PackageImageBytes(package);
    bool empty = false;
    {
        CPackageArchive archive;
        empty = archive.Open(package) && archive.EntryCount() == 0;
    }

    CEmulatedTransport transport{std::filesystem::path()};
    CHidDeviceList devices(transport);
    CSteadyClock clock;
    CancelFlag cancel{0};
    CNoProgress progress;
    fuzz::CNoAlerts alerts;
    CNoMessages messages;
    const CPackageWriteJob job{devices, clock, package, UPDATE_TYPE_COURSE, clock.Now()};
    // Only a package with nothing in it can succeed without a device.
    const EPostedMessage outcome = PackageWriteThread(job, cancel, progress, alerts, messages);
    fuzz::Require(outcome == (empty ? WM_WRITE_DONE : WM_WRITE_FAILED));
    return 0;
}
