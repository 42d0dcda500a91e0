/*
 * Fixes the rules of a favorite slot and of the three-part id it holds. A slot needs an update
 * when its first part is not zero, its two stamps differ and the service stamp is not the reserved
 * one; the update code follows from that, while the display text does not. The last test reads the
 * display form back and sets out which texts are refused.
 */
#include "service/favorite_slot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "service/gcid.h"

namespace kiro {
namespace {

// The text is copied without its terminator and the rest stays NUL. It must not be longer than the
// stamp's ten bytes, which "1612010000" fills exactly.
DataStamp Stamp(const char* text)
{
    DataStamp stamp{};
    std::memcpy(stamp.data(), text, std::strlen(text));
    return stamp;
}

CFavoriteSlot Slot(std::uint16_t n, std::uint8_t s, std::uint16_t g, const char* device,
                   const char* service)
{
    CFavoriteSlot slot;
    slot.m_nN = n;
    slot.m_nS = s;
    slot.m_nG = g;
    slot.m_szDeviceStamp = Stamp(device);
    slot.m_szServiceStamp = Stamp(service);
    return slot;
}

struct SlotCase {
    const char* what;
    CFavoriteSlot slot;
    bool needsUpdate;
    const char16_t* gcid;
    const char16_t* code;
};

TEST(FavoriteSlot, UpdateRuleAndTextForms)
{
    // The code is hexadecimal, four, two and four digits wide: 81, 13 and 123 become 0051, 0d and
    // 007b. Without a need to update it is ten zeros, even where the display text shows an id.
    // That text is decimal, padded to at least four, three and four digits, so 65535 takes five.
    const SlotCase cases[] = {
        {"empty slot", CFavoriteSlot{}, false, u"0000-000-0000", u"0000000000"},
        {"stamps differ", Slot(81, 13, 123, "1612010000", "1701010000"), true, u"0081-013-0123",
         u"00510d007b"},
        {"equal stamps", Slot(81, 13, 123, "1612010000", "1612010000"), false, u"0081-013-0123",
         u"0000000000"},
        {"largest parts", Slot(65535, 255, 65535, "a", "b"), true, u"65535-255-65535",
         u"ffffffffff"},
        {"reserved service stamp", Slot(5, 1, 2, "1612010000", RESERVED_STAMP), false,
         u"0005-001-0002", u"0000000000"},
        {"just chosen", Slot(7, 0, 9, "0", "1"), true, u"0007-000-0009", u"0007000009"},
        {"service stamp all NUL", Slot(7, 0, 9, "1612010000", ""), true, u"0007-000-0009",
         u"0007000009"},
        {"n zero, s and g set", Slot(0, 3, 4, "a", "b"), false, u"0000-003-0004", u"0000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.slot.NeedsUpdate(), c.needsUpdate);
        EXPECT_EQ(c.slot.GetGcidText(), c.gcid);
        EXPECT_EQ(c.slot.GetUpdateCode(), c.code);
    }
}

TEST(FavoriteSlot, StampsDifferingOnlyPastTheirNulStillCount)
{
    CFavoriteSlot slot = Slot(1, 0, 0, "0", "0");
    // Both texts end at index 1, so a comparison as C strings would call the stamps equal.
    slot.m_szServiceStamp[5] = 'x';  // all ten bytes are compared
    EXPECT_TRUE(slot.NeedsUpdate());
}

TEST(FavoriteSlot, ResetEmptiesEverything)
{
    CFavoriteSlot slot = Slot(1, 2, 3, "a", "b");
    slot.m_strName = u"Course";
    slot.Reset();
    EXPECT_EQ(slot.m_nN, 0);
    EXPECT_EQ(slot.m_nS, 0);
    EXPECT_EQ(slot.m_nG, 0);
    EXPECT_EQ(slot.m_szDeviceStamp, DataStamp{});
    EXPECT_EQ(slot.m_szServiceStamp, DataStamp{});
    EXPECT_TRUE(slot.m_strName.empty());
}

TEST(Gcid, DisplayFormReadsBack)
{
    // The parts are limited to 65535, 255 and 65535. Exactly three are needed, each of decimal
    // digits alone: a sign, a space, a hex prefix or an empty part refuses the whole text.
    const struct {
        std::string_view text;
        std::optional<CGcid> gcid;
    } cases[] = {
        {"0081-013-0123", CGcid{81, 13, 123}},
        {"65535-255-65535", CGcid{65535, 255, 65535}},
        {"0000-000-0000", CGcid{}},
        {"81-13-123", CGcid{81, 13, 123}},  // the padding is for display only
        {"65536-0-0", std::nullopt},        // each part within its width
        {"0-256-0", std::nullopt},
        {"0-0-65536", std::nullopt},
        {"0081-013", std::nullopt},
        {"0081-013-0123-1", std::nullopt},
        {"0081--0123", std::nullopt},
        {"-1-013-0123", std::nullopt},
        {"0081-+13-0123", std::nullopt},
        {"0081-013-0123 ", std::nullopt},
        {"0x51-013-0123", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<CGcid> parsed = ParseGcid(c.text);
        // Has to stop the test on a mismatch, since the lines below dereference c.gcid whenever
        // parsing succeeded.
        ASSERT_EQ(parsed.has_value(), c.gcid.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->n, c.gcid->n);
            EXPECT_EQ(parsed->s, c.gcid->s);
            EXPECT_EQ(parsed->g, c.gcid->g);
        }
    }
}

}  // namespace
}  // namespace kiro
