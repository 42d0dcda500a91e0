// The md 6 to 12 replies: the record parser alone, and the list request that reads, frames
// and sizes the body from the reply's own length field.
#include "favorites/catalog_requests.h"
#include "fuzz_input.h"
#include "service/catalog_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    std::vector<CItemList> items;
    (void)ParseItemRecords(ReplyBytes(data, size), items);
    // Every record takes at least its head.
    fuzz::Require(items.size() * ITEM_RECORD_HEAD_SIZE <= size);

    fuzz::CInput input(data, size);
    fuzz::CFuzzDoc doc(input);
    std::vector<CItemList> listed;
    (void)RequestItemList(doc.Doc(), "&md=7&a=1", doc.Alerts(), listed);
    return 0;
}
