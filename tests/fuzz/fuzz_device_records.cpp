// The records read from the device: identity blocks, course-data header, favourite records.
#include "device/identity_records.h"
#include "favorites/favorite_record.h"
#include "fuzz_input.h"
#include "service/favorite_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiro;
    // Each parser is given a whole 4096-byte block, as the device sends; the input fills its
    // start.
    std::array<std::uint8_t, 4096> block{};
    std::copy_n(data, std::min(size, block.size()), block.begin());

    const CSerialMark serial = ParseSerialMark(block.data());
    const CDeviceIdentity identity = ParseIdentity(serial, block.data());
    fuzz::Require(identity.model.size() == 3 && identity.serviceCode.size() == 3);
    fuzz::Require(identity.version.size() <= 5);
    fuzz::Require(identity.marked || (identity.model == u"STD" && identity.serviceCode == u"NML"));
    fuzz::Require(ParseCourseDataDate(block.data()).size() == 6);

    for (std::size_t at = 0; at + FAVORITE_RECORD_BYTES <= size; at += FAVORITE_RECORD_BYTES) {
        CFavoriteSlot slot;
        DecodeFavoriteRecord(FavoriteRecordBytes(data + at, FAVORITE_RECORD_BYTES), slot);
        (void)slot.NeedsUpdate();
        (void)slot.GetGcidText();
        (void)slot.GetUpdateCode();
    }
    return 0;
}
