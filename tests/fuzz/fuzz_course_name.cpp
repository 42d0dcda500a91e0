// The md=5 reply: the body parser alone, and the course-name request of a filled slot.
#include "favorites/catalog_requests.h"
#include "fuzz_input.h"
#include "service/catalog_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    const std::optional<CCourseNameBody> body = ParseCourseNameBody(ReplyBytes(data, size));
    fuzz::Require(!body || size >= 10);

    fuzz::CInput input(data, size);
    fuzz::CFuzzDoc doc(input);
    CFavoriteSlot& slot = doc.Doc().m_arrFavoriteSlots[3];
    slot.m_nN = 272;
    slot.m_nS = 17;
    slot.m_nG = 1001;
    (void)RequestSlotCourseInfo(doc.Doc(), 3, doc.Alerts());
    return 0;
}
