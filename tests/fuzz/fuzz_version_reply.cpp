// The md=1 reply: the parser alone, and the version check that reads and frames it.
#include "fuzz_input.h"
#include "service/version_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    const CVersionReply versions = ParseVersionReply(ReplyBytes(data, size));
    fuzz::Require(versions.tool.size() <= 20 && versions.system.size() <= 20);

    fuzz::CInput input(data, size);
    fuzz::CFuzzDoc doc(input);
    (void)doc.Doc().CheckToolVersion();
    return 0;
}
