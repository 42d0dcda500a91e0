/*
 * Checks that compactness, slot count, table size and report count follow from the model text, one
 * table row per text.
 */
#include "device/device_model.h"

#include <gtest/gtest.h>

namespace kiro {
namespace {

struct ModelCase {
    const char16_t* model;
    bool compact;
    int slots;
    // Both sizes are 15 bytes a slot: 8 slots make 120 and 16 make 240. At 64 bytes a report,
    // rounded up, that takes 2 and 4 reports.
    std::size_t tableBytes;
    int reports;
};

// Only the exact text "EX0" is the compact model; case and suffixes count.
TEST(DeviceModel, CompactModelRule)
{
    const ModelCase cases[] = {
        {u"EX0", true, 8, 120, 2},    {u"ex0", false, 16, 240, 4}, {u"EX01", false, 16, 240, 4},
        {u"EX", false, 16, 240, 4},   {u"STD", false, 16, 240, 4}, {u"", false, 16, 240, 4},
        {u" EX0", false, 16, 240, 4},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.model));
        EXPECT_EQ(IsCompactModel(c.model), c.compact);
        EXPECT_EQ(FavoriteSlotCount(c.model), c.slots);
        EXPECT_EQ(FavoriteTableBytes(c.model), c.tableBytes);
        EXPECT_EQ(FavoriteReportCount(c.model), c.reports);
    }
}

}  // namespace
}  // namespace kiro
