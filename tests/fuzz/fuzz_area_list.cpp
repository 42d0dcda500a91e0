// The md=14 reply: the parser alone, and the area-list request that reads and frames it.
#include "fuzz_input.h"
#include "service/area_list_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    std::vector<CAreaList> areas;
    (void)ParseAreaListReply(ReplyBytes(data, size), areas);
    fuzz::Require(areas.size() <= 255);

    fuzz::CInput input(data, size);
    fuzz::CFuzzDoc doc(input);
    (void)doc.Doc().LoadAreaList(1);
    fuzz::Require(doc.Doc().m_arrAreaList.size() <= 255);
    return 0;
}
