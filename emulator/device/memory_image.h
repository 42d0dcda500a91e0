#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "emulated_device.h"

// The memory image file of kiro-device-emulator:
//
//   bytes 0..7   "KIROIMG1"
//   then, once per stored page, in ascending address order:
//     4 bytes    page address, unsigned 32-bit little-endian, a multiple of 4096
//     4096 bytes the page
//
// Pages that hold only zero bytes are left out; memory not in the file reads as zeros.
namespace kiro::emu {

// nullopt, with error set, when the file cannot be read or is not such an image.
std::optional<MemoryPages> LoadMemoryImage(const std::filesystem::path& path, std::string& error);

// Writes a temporary file beside path and renames it over path, so that a reader never
// sees half an image. False, with error set, when that fails.
bool SaveMemoryImage(const std::filesystem::path& path, const MemoryPages& pages,
                     std::string& error);

}  // namespace kiro::emu
