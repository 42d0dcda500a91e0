#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the tests need to talk to the emulated service over real HTTP and to take its replies
// apart, written independently of the service's own encoders.
namespace kiro::emu::test {

struct Fetched {
    int status = 0;
    std::string body;
};

// GET of target (sent as given, no re-encoding) on 127.0.0.1:port; nullopt when the
// exchange fails (refused, reset, cut short, timed out).
std::optional<Fetched> Fetch(int port, const std::string& target,
                             std::chrono::milliseconds readTimeout = std::chrono::seconds(10));

// The raw bytes a plain GET of target gets on 127.0.0.1:port, status line and headers
// included, up to the server's close; nullopt when it cannot connect or nothing ends in time.
std::optional<std::string> RawGet(int port, const std::string& target,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

std::uint32_t Le16(const std::string& bytes, std::size_t at);
std::uint32_t Le32(const std::string& bytes, std::size_t at);
bool HasMagic(const std::string& reply);

struct ListRecord {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
    std::uint16_t flags = 0;
    std::string name;
};

// A list reply (md 6 to 12) whose body is exactly L + 1 bytes and whose C records fill it.
std::optional<std::vector<ListRecord>> ParseList(const std::string& reply);

struct AreaRecord {
    std::string code;
    std::string name;
};
// An md=14 reply whose N entries end exactly at the end given by L.
std::optional<std::vector<AreaRecord>> ParseAreas(const std::string& reply);

struct CourseNameRecord {
    std::string stamp;
    std::string name;
};
// An md=5 reply of exactly 4 + L bytes with L >= 10.
std::optional<CourseNameRecord> ParseCourseName(const std::string& reply);

struct ZipEntry {
    std::string name;
    std::string data;
    std::uint32_t Address() const { return Le32(data, 2); }
    bool HasHead() const { return data.size() >= 6 && data[0] == 'Q' && data[1] == 'Z'; }
};
// The archive of a package reply (md 3, 4, 13) whose body is exactly L bytes, opened with
// libzip and every entry extracted with its CRC checked.
std::optional<std::vector<ZipEntry>> ParsePackage(const std::string& reply);

}  // namespace kiro::emu::test
