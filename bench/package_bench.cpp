/*
 * Times the stages of a package update: writing it to an emulated device, unpacking its entries,
 * and downloading it from an emulated service on loopback. All three use one package that is built
 * on first use; write and unpack read it from a CPackageBuffer, while the download fills a new one
 * each time. The write also samples the heap through its progress sink, to show how much memory
 * the stage needs beyond what was in use before it.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_images.h"
#include "device_memory_map.h"
#include "reply_frames.h"
#include "service/curl_http_client.h"
#include "service_emulator.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_buffer.h"
#include "update/package_download.h"
#include "update/package_write.h"
#include "zip_writer.h"

namespace kiro::bench {
namespace {

constexpr std::size_t PACKAGE_BYTES = 32u << 20;  // uncompressed
constexpr std::size_t ENTRY_COUNT = 30;
constexpr std::uint32_t FIRST_ADDRESS = 0x1000000;
// The distance between the start addresses of entries, 1,179,648 bytes. It must stay above the
// longest entry, 1,118,483 bytes, or neighbouring entries would overlap in the device's memory.
constexpr std::uint32_t ENTRY_WINDOW = 0x120000;

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Adds the blocks that malloc maps separately, as it does for large ones; the first field
    // alone would miss them.
    return info.uordblks + info.hblkhd;
}

// Built on the first call and kept for the whole run. Empty when the archive could not be
// finished, which the write and download benchmarks check for.
const std::string& Package()
{
    static const std::string package = [] {
        emu::ZipWriter writer;
        const std::size_t entryBytes = PACKAGE_BYTES / ENTRY_COUNT;
        for (std::size_t i = 0; i < ENTRY_COUNT; ++i) {
            const std::uint32_t address =
                FIRST_ADDRESS + static_cast<std::uint32_t>(i) * ENTRY_WINDOW;
            // The last entry takes the remainder, so the lengths add up to exactly PACKAGE_BYTES:
            // 29 entries of 1,118,481 bytes and one of 1,118,483.
            const std::size_t length =
                i + 1 < ENTRY_COUNT ? entryBytes : PACKAGE_BYTES - entryBytes * i;
            writer.Add("entry" + std::to_string(i),
                       CourseLikeImage(address, length, static_cast<std::uint32_t>(i)));
        }
        return writer.Finish().value_or(std::string());
    }();
    return package;
}

// The package as a download leaves it: in its unnamed file.
const CPackageBuffer& PackageFile()
{
    // Held by a pointer that is not deleted, so the buffer lasts until the process ends and no
    // destructor runs at exit.
    static const CPackageBuffer* const file = [] {
        auto* const buffer = new CPackageBuffer();
        const std::string& bytes = Package();
        if (buffer->Start(static_cast<std::uint32_t>(bytes.size())) ==
            CPackageBuffer::EStart::Ready) {
            buffer->Append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
        return buffer;
    }();
    return *file;
}

// Counts the positions passed on, and samples the heap after each block.
class SamplingProgress final : public IProgressSink {
public:
    void SetProgress(int) override
    {
        ++m_calls;
        // A peak between two calls is not seen: the heap is looked at only when progress is
        // reported.
        m_peakHeap = std::max(m_peakHeap, HeapInUse());
    }
    int m_calls = 0;
    std::size_t m_peakHeap = 0;
};

class NoMessages final : public IPostedMessageSink {
public:
    void Post(EPostedMessage, int) override {}
};

void BM_PackageWrite(benchmark::State& state)
{
    const std::string& package = Package();
    if (package.empty()) {
        state.SkipWithError("package not built");
        return;
    }
    BenchDevice device;
    NoWaitClock clock;
    SilentAlerts alerts;
    NoMessages messages;
    const CancelFlag cancel{0};
    const CPackageWriteJob job{device.Devices(), clock, PackageFile(), 0, clock.Now()};
    {
        // The device's own memory grows on the first write; measure after it.
        SamplingProgress warmUp;
        PackageWriteThread(job, cancel, warmUp, alerts, messages);
    }
    int calls = 0;
    std::size_t extraHeap = 0;
    for (auto _ : state) {
        SamplingProgress progress;
        // Taken anew for each pass, so that memory kept from earlier passes is not charged to this
        // one.
        const std::size_t before = HeapInUse();
        if (PackageWriteThread(job, cancel, progress, alerts, messages) != WM_WRITE_DONE) {
            state.SkipWithError("write failed");
            break;
        }
        calls = progress.m_calls;
        // The inner minimum keeps the unsigned subtraction from wrapping: a peak of 5 MB over 3 MB
        // before gives 2 MB, and a peak below the start gives 0.
        extraHeap =
            std::max(extraHeap, progress.m_peakHeap - std::min(progress.m_peakHeap, before));
    }
    // The rate counts unpacked bytes, here and in the unpack benchmark, while package_MB below is
    // the size of the archive.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACKAGE_BYTES));
    state.counters["package_MB"] = static_cast<double>(package.size()) / (1 << 20);
    state.counters["entry_MB"] = static_cast<double>(PACKAGE_BYTES / ENTRY_COUNT) / (1 << 20);
    state.counters["stage_heap_MB"] = static_cast<double>(extraHeap) / (1 << 20);
    state.counters["progress_calls"] = calls;
}
BENCHMARK(BM_PackageWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One pass over every entry, as the check before the first block makes: the unpacking share
// of a write.
void BM_PackageUnpack(benchmark::State& state)
{
    for (auto _ : state) {
        // Opened again in each pass, so reading the archive's directory is part of the time.
        CPackageArchive archive;
        if (!archive.Open(PackageFile())) {
            state.SkipWithError("package did not open");
            break;
        }
        for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
            CEntryImage entry;
            if (entry.Open(archive, i) != CEntryImage::EOpen::Ready || !entry.Verify()) {
                state.SkipWithError("entry did not extract");
                break;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PACKAGE_BYTES));
}
BENCHMARK(BM_PackageUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageDownload(benchmark::State& state)
{
    const std::string& package = Package();
    emu::ServiceEmulator service;
    if (package.empty() || !service.Start(0)) {
        state.SkipWithError("service not started");
        return;
    }
    service.SetRawReply(4, emu::PackageReply(package));
    // The md value has to match the number the reply was set for above.
    const std::string url = service.BaseUrl() + "/kiro/index2.php?md=4&mdl=STD&ga=A01&udate=170401";
    CCurlHttpClient http;
    SilentAlerts alerts;
    const CancelFlag cancel{0};
    int calls = 0;
    for (auto _ : state) {
        // A new buffer for each pass, so every download starts from nothing; the HTTP client is
        // shared by all passes.
        CPackageBuffer buffer;
        SamplingProgress progress;
        if (PackageDownloadThread(CPackageDownloadJob{http, url, buffer}, cancel, progress,
                                  alerts) != WM_DOWNLOAD_DONE) {
            state.SkipWithError("download failed");
            break;
        }
        calls = progress.m_calls;
    }
    // Counts the archive's bytes as transferred, so this rate is not directly comparable with
    // those of write and unpack.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * package.size()));
    state.counters["package_MB"] = static_cast<double>(package.size()) / (1 << 20);
    state.counters["progress_calls"] = calls;
}
BENCHMARK(BM_PackageDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace kiro::bench
