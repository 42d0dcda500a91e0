#pragma once

#include <filesystem>
#include <string>

namespace kiro::emu {

// A non-blocking SOCK_SEQPACKET socket listening at `path`, as the tool's emulated transport
// expects a device to be: its descriptor, or -1 with `error` saying why.
int ListenSeqpacket(const std::filesystem::path& path, std::string& error);

}  // namespace kiro::emu
