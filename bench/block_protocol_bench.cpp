/*
 * Times the checksum of one block, and the write and the read of one block through a channel to an
 * emulated device. The checksum works on memory alone; the other two first build a BenchDevice and
 * open a CHidChannel on its transport, and only then enter the timed loop, so the set-up is not
 * counted. A call that fails ends its benchmark with an error text instead of a figure.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench_device.h"
#include "device/block_protocol.h"
#include "device/hid_channel.h"

namespace kiro::bench {
namespace {

std::array<std::uint8_t, BLOCK_SIZE> PatternBlock()
{
    std::array<std::uint8_t, BLOCK_SIZE> block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The cast keeps the low 8 bits: i = 19 gives 254, i = 20 gives 267 - 256 = 11. As 13 is
        // odd, the values repeat only after 256 bytes.
        block[i] = static_cast<std::uint8_t>(i * 13 + 7);
    }
    return block;
}

void BM_BlockChecksum(benchmark::State& state)
{
    const auto block = PatternBlock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BlockChecksum(block.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BLOCK_SIZE);
}
BENCHMARK(BM_BlockChecksum);

void BM_WriteBlock(benchmark::State& state)
{
    BenchDevice device;
    CHidChannel channel(device.Transport());
    if (!channel.Open(device.Devices().GetPath(0))) {
        state.SkipWithError("channel did not open");
        return;
    }
    const auto block = PatternBlock();
    std::uint32_t address = 0x100000;
    for (auto _ : state) {
        if (WriteBlock(channel, address, block.data()) != 0) {
            state.SkipWithError("write refused");
            break;
        }
        // Walks 256 blocks and starts again. This works because the base 0x100000 is itself a
        // multiple of the span, 256 * 4096: 0x100000 goes to 0x101000, and 0x1FF000 goes back to
        // 0x100000.
        address = 0x100000 + (address + BLOCK_SIZE) % (256 * BLOCK_SIZE);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BLOCK_SIZE);
    state.SetLabel("one 4096-byte block per iteration");
}
BENCHMARK(BM_WriteBlock)->UseRealTime();

void BM_ReadBlock(benchmark::State& state)
{
    BenchDevice device;
    const auto block = PatternBlock();
    // Put straight into the device's memory, not through the channel, so no write traffic is part
    // of this benchmark.
    device.Device().WriteMemory(0x800000, block.data(), block.size());
    CHidChannel channel(device.Transport());
    if (!channel.Open(device.Devices().GetPath(0))) {
        state.SkipWithError("channel did not open");
        return;
    }
    for (auto _ : state) {
        if (ReadBlock(channel, 0x800000) != 0) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(channel.Block().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BLOCK_SIZE);
    state.SetLabel("one 4096-byte block per iteration");
}
BENCHMARK(BM_ReadBlock)->UseRealTime();

}  // namespace
}  // namespace kiro::bench
