// Reply framing: the magic, the length fields and both ways of reading a body.
#include "fuzz_input.h"
#include "service/reply_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    fuzz::CInput input(data, size);
    // One input byte reaches break points from 0 to 4080 in steps of 16. The next gives
    // destinations from 0 to 8160 bytes in steps of 32, the empty one included.
    const std::size_t breakAt = input.Byte() * std::size_t{16};
    const std::size_t destSize = input.Byte() * std::size_t{32};
    const std::string body = fuzz::AsString(input.Rest());

    test::CScriptedReply single(body, breakAt);
    const CSingleReadReply reply = ReadSingleReply(single);
    fuzz::Require(reply.received <= REPLY_CHUNK_SIZE && reply.received <= body.size());
    const bool magic = HasReplyMagic(reply.Received());
    fuzz::Require(!magic || reply.received >= REPLY_MAGIC_SIZE);
    // Offsets run to received + 1, so the two-byte read is tried across the end of the data and
    // wholly beyond it.
    for (std::size_t offset = 0; offset < reply.received + 2; ++offset) {
        (void)ReadLe16(reply.Received(), offset);
    }

    // The first scripted reply has already been read from, so the chunked read gets its own over
    // the same body and break point.
    test::CScriptedReply chunked(body, breakAt);
    std::vector<std::uint8_t> dest(destSize);
    const CChunkedRead read = ReadChunksUntilShort(chunked, dest);
    fuzz::Require(read.total <= body.size());
    return 0;
}
