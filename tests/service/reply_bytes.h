#pragma once

#include <cstdint>
#include <string>

#include "service/reply_framing.h"

namespace kiro::test {

inline ReplyBytes Bytes(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Little-endian 16-bit field.
inline std::string Le16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// One length-prefixed text of an area entry.
inline std::string Counted(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

// One catalogue record in wire form.
inline std::string ItemRecord(unsigned n, unsigned s, unsigned g, unsigned flags,
                              const std::string& name)
{
    return Le16(n) + static_cast<char>(s) + Le16(g) + Le16(flags) + std::string(2, '\xEE') +
           static_cast<char>(name.size()) + name;
}

}  // namespace kiro::test
