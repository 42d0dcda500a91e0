#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kiro::emu {

// Builds a ZIP archive in memory, entries Deflate-compressed, in the order added.
class ZipWriter {
public:
    void Add(std::string name, std::vector<std::uint8_t> data);
    // The archive's bytes; nullopt when libzip fails. With no entries: the bare end record.
    std::optional<std::string> Finish() const;

private:
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Entry> m_entries;
};

}  // namespace kiro::emu
