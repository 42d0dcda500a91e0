#pragma once

#include <cstdint>
#include <vector>

namespace kiro::emu {

// A hostile package: a ZIP archive of one Deflate entry that inflates to inflatedBytes: the entry
// head ('Q', 'Z', address) and zeros after it. The directory states the true sizes and CRC-32, so
// only what the entry asks for can refuse it. Built a megabyte at a time: a gigabyte of zeros costs
// a megabyte or so here.
std::vector<std::uint8_t> BuildZipBomb(std::uint32_t address, std::uint64_t inflatedBytes);

}  // namespace kiro::emu
