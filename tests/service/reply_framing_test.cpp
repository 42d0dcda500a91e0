#include "service/reply_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/reply_bytes.h"
#include "support/scripted_reply.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::CScriptedReply;

std::string Pattern(std::size_t size)
{
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return out;
}

TEST(ReplyFraming, MagicTest)
{
    const struct {
        std::string reply;
        bool ok;
    } cases[] = {
        {"QZ\0"s, true},    {"QZ\0\x05\x00rest"s, true},
        {"QZ"s, false},     {""s, false},
        {"QZ\x01"s, false}, {"qz\0"s, false},
        {"ZQ\0"s, false},   {"<html><body>404</body></html>"s, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasReplyMagic(Bytes(c.reply)), c.ok) << c.reply;
    }
}

TEST(ReplyFraming, SingleReadTakesAtMost1024BytesInOneRead)
{
    const struct {
        std::size_t size;
        std::size_t received;
    } cases[] = {{0, 0}, {3, 3}, {1023, 1023}, {1024, 1024}, {5000, 1024}};
    for (const auto& c : cases) {
        const std::string body = Pattern(c.size);
        CScriptedReply reply(body);
        const CSingleReadReply read = ReadSingleReply(reply);
        EXPECT_EQ(reply.Reads(), std::vector<std::size_t>{1024}) << c.size;
        EXPECT_EQ(read.received, c.received);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.begin() + c.received),
                  body.substr(0, c.received));
        // The rest of the buffer stays cleared.
        for (std::size_t i = c.received; i < read.bytes.size(); ++i) {
            ASSERT_EQ(read.bytes[i], 0) << c.size << " at " << i;
        }
    }
}

TEST(ReplyFraming, SingleReadReportsABrokenTransfer)
{
    CScriptedReply reply(Pattern(100), 10);
    const CSingleReadReply read = ReadSingleReply(reply);
    EXPECT_TRUE(read.failed);
    EXPECT_EQ(read.received, 10u);
}

TEST(ReplyFraming, ChunkedReadUntilShort)
{
    const struct {
        const char* what;
        std::size_t body;
        std::size_t capacity;
        std::vector<std::size_t> reads;
        std::size_t total;
    } cases[] = {
        {"empty body", 0, 1, {1024}, 0},
        {"fits exactly", 301, 301, {1024}, 301},
        {"one short", 300, 301, {1024}, 300},
        {"one long", 302, 301, {1024}, 302},
        {"exactly one chunk needs a read of 0", 1024, 1024, {1024, 1024}, 1024},
        {"two chunks and a bit", 2100, 2100, {1024, 1024, 1024}, 2100},
        {"overflow stops at once", 10'000, 100, {1024}, 1024},
        {"overflow by one byte at a chunk edge", 2049, 2048, {1024, 1024, 1024}, 2049},
    };
    for (const auto& c : cases) {
        const std::string body = Pattern(c.body);
        CScriptedReply reply(body);
        std::vector<std::uint8_t> dest(c.capacity, 0xAA);
        const CChunkedRead read = ReadChunksUntilShort(reply, dest);
        EXPECT_EQ(reply.Reads(), c.reads) << c.what;
        EXPECT_EQ(read.total, c.total) << c.what;
        EXPECT_FALSE(read.failed) << c.what;
        const std::size_t stored = std::min(c.body, c.capacity);
        EXPECT_EQ(std::string(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(stored)),
                  body.substr(0, stored))
            << c.what;
        for (std::size_t i = stored; i < dest.size(); ++i) {
            ASSERT_EQ(dest[i], 0xAA) << c.what << ": wrote past the body at " << i;
        }
    }
}

TEST(ReplyFraming, ChunkedReadReportsABrokenTransfer)
{
    CScriptedReply reply(Pattern(5000), 1500);
    std::vector<std::uint8_t> dest(5000);
    const CChunkedRead read = ReadChunksUntilShort(reply, dest);
    EXPECT_TRUE(read.failed);
    EXPECT_EQ(read.total, 1500u);
}

}  // namespace
}  // namespace kiro
