// The entry head and the write plan built from it: blocks never wrap past 32 bits unless the
// plan says so, and they cover the image exactly.
#include "fuzz_input.h"
#include "update/package_entry_header.h"
#include "update/write_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    fuzz::CInput input(data, size);
    // The zero fill stands in for whatever a short input lacks, so Parse can read a full head from
    // any input. The length that follows then reads as zero too.
    std::array<std::uint8_t, PackageEntryHeader::SIZE> headBytes{};
    const std::span<const std::uint8_t> head = input.Take(headBytes.size());
    std::copy(head.begin(), head.end(), headBytes.begin());
    const std::uint32_t length = input.Le32();

    const PackageEntryHeader header = PackageEntryHeader::Parse(headBytes.data());
    fuzz::Require(header.hasMagic == (headBytes[0] == 'Q' && headBytes[1] == 'Z'));
    const CWritePlan plan(header, length);
    // The sum is taken in 64 bits so that it cannot wrap. A length too short for a head is excused
    // from the bound.
    fuzz::Require(plan.ImageOffset() + std::uint64_t{plan.ImageLength()} <= length ||
                  length < PackageEntryHeader::SIZE);
    const std::uint32_t blocks = plan.BlockCount();
    // Together the two bounds pin the count to the image length divided by BLOCK_SIZE, rounded up:
    // no bytes give 0 blocks, and BLOCK_SIZE + 1 bytes give 2.
    fuzz::Require(std::uint64_t{blocks} * BLOCK_SIZE >= plan.ImageLength());
    fuzz::Require(std::uint64_t{blocks} * BLOCK_SIZE <
                  plan.ImageLength() + std::uint64_t{BLOCK_SIZE});
    // With no blocks, blocks - 1 would wrap to the largest unsigned value.
    if (blocks > 0 && plan.FitsAddressSpace()) {
        const std::uint64_t first = plan.BlockAddress(0);
        const std::uint64_t last = plan.BlockAddress(blocks - 1);
        fuzz::Require(last == first + std::uint64_t{blocks - 1} * BLOCK_SIZE);
        fuzz::Require(last + BLOCK_SIZE - 1 <= 0xFFFFFFFFull);
    }
    return 0;
}
