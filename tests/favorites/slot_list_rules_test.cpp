/*
 * Tests the rules behind the slot list: how many rows a model shows, how a slot number is written,
 * when a slot counts as filled and which slots need an update. The first tests pass plain values
 * to the rules. The others fill a harness document's slot table and check the result of
 * FirstSlotNeedingUpdate, in the table-driven case alongside the full list from
 * SlotsNeedingUpdate.
 */
#include "favorites/slot_list_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "service/doc_harness.h"

namespace kiro {
namespace {

// The rules read only the slot table and the model; nothing is asked of a device or service.
class SlotListRules : public ::testing::Test {
protected:
    CTarvoDoc& Doc() { return m_harness.Doc(); }

    // Slot k holds course (k, 0, 1); a stale one has stamps that differ.
    void Fill(int slot, bool stale)
    {
        CFavoriteSlot& s = Doc().m_arrFavoriteSlots[static_cast<std::size_t>(slot)];
        s.m_nN = static_cast<std::uint16_t>(slot);
        // Keeps even slot 0, whose n is 0, from being all zero.
        s.m_nG = 1;
        std::memcpy(s.m_szDeviceStamp.data(), "2026120100", 10);
        std::memcpy(s.m_szServiceStamp.data(), stale ? "2026121800" : "2026120100", 10);
    }

    test::CDocHarness m_harness{test::ClosedLoopbackUrl()};
};

TEST(SlotList, RowsFollowTheModel)
{
    EXPECT_EQ(ShownSlotCount(u"EX0"), 7);
    EXPECT_EQ(ShownSlotCount(u"STD"), 15);
    // The model is matched with case, and an unknown or empty one gets the longer list.
    EXPECT_EQ(ShownSlotCount(u"ex0"), 15);
    EXPECT_EQ(ShownSlotCount(u""), 15);
    EXPECT_EQ(SlotNumberText(1), u"01");
    EXPECT_EQ(SlotNumberText(15), u"15");
    EXPECT_EQ(SlotNumberText(123), u"123");  // a minimum width, never a cut
}

TEST(SlotList, AnyGcidPartFillsASlot)
{
    // The middle rows set one part at a time, so a rule that overlooked n, s or g would fail on
    // one of them.
    const struct {
        std::uint16_t n;
        std::uint8_t s;
        std::uint16_t g;
        bool filled;
    } cases[] = {{0, 0, 0, false},
                 {1, 0, 0, true},
                 {0, 1, 0, true},
                 {0, 0, 1, true},
                 {65535, 255, 65535, true}};
    for (const auto& c : cases) {
        CFavoriteSlot slot;
        slot.m_nN = c.n;
        slot.m_nS = c.s;
        slot.m_nG = c.g;
        EXPECT_EQ(IsSlotFilled(slot), c.filled) << c.n << "-" << int{c.s} << "-" << c.g;
    }
}

TEST_F(SlotListRules, UpdateButtonLooksAtSlotsOneToFifteen)
{
    const struct {
        const char* what;
        std::vector<int> stale;
        std::vector<int> current;
        std::optional<int> first;
    } cases[] = {
        {"nothing stale", {}, {1, 2, 15}, std::nullopt},
        {"slot 0 is not a favourite", {0}, {3}, std::nullopt},
        {"first stale in slot order", {9, 4, 12}, {1, 2}, 4},
        {"the last slot counts", {15}, {}, 15},
        // The compact model lists 7 rows, but the button still sees slot 12.
        {"beyond the compact list", {12}, {}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is shared by all cases, so the previous case's slots have to be cleared
        // first.
        for (CFavoriteSlot& slot : Doc().m_arrFavoriteSlots) {
            slot.Reset();
        }
        Doc().m_strModel = u"EX0";
        for (const int k : c.stale) {
            Fill(k, true);
        }
        for (const int k : c.current) {
            Fill(k, false);
        }
        EXPECT_EQ(FirstSlotNeedingUpdate(Doc()), c.first);
        std::vector<int> expected;
        // Walking the slots in order sorts the stale list, so {9, 4, 12} becomes 4, 9, 12.
        // Starting at 1 drops slot 0.
        for (int k = 1; k <= 15; ++k) {
            if (std::find(c.stale.begin(), c.stale.end(), k) != c.stale.end()) {
                expected.push_back(k);
            }
        }
        EXPECT_EQ(SlotsNeedingUpdate(Doc()), expected);
    }
}

TEST_F(SlotListRules, AChosenCourseEnablesTheButton)
{
    Fill(1, false);
    // Slot 1 has equal stamps, so nothing needs an update until the choice marks slot 3.
    ASSERT_EQ(FirstSlotNeedingUpdate(Doc()), std::nullopt);
    Doc().m_nSelN = 42;
    Doc().m_nSelS = 1;
    Doc().m_nSelG = 7;
    Doc().m_strSelName = u"chosen";
    Doc().SetSlotCourse(3);
    EXPECT_EQ(FirstSlotNeedingUpdate(Doc()), 3);
    EXPECT_TRUE(IsSlotFilled(Doc().m_arrFavoriteSlots[3]));
}

}  // namespace
}  // namespace kiro
