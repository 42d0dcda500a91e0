#pragma once

#include <cstdint>
#include <string>

namespace kiro::test {

// A package reply body: "QZ", NUL, the declared length little-endian, then package.
inline std::string PackageReply(std::uint32_t declared, const std::string& package)
{
    std::string body("QZ", 2);
    body.push_back('\0');
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<char>((declared >> (8 * i)) & 0xFF));
    }
    return body + package;
}

// length bytes that differ from position to position.
inline std::string PatternBytes(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 31 + i / 1024) & 0xFF);
    }
    return bytes;
}

}  // namespace kiro::test
