#include "main_screen/main_screen_rules.h"

#include <gtest/gtest.h>

namespace kiro {
namespace {

TEST(ToolVersion, OnlyTheFirstTwoFieldsDecide)
{
    struct Case {
        const char16_t* latest;
        bool outdated;
    };
    const Case cases[] = {
        {u"1.3.0.2", false}, {u"1.3.9.9", false}, {u"1.3", false},     {u"1.4.0.0", true},
        {u"1.2.0.2", true},  {u"2.3.0.2", true},  {u"13", true},       {u"", true},
        {u"1.03.0.2", true}, {u"1.3.", false},    {u"1.3a.0.2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.latest));
        EXPECT_EQ(IsToolOutdated(c.latest, u"1.3.0.2"), c.outdated);
    }
}

TEST(DeviceModelLabel, LeavesOutTheDefaults)
{
    EXPECT_EQ(DeviceModelLabel(u"STD", u"NML"), u"");
    EXPECT_EQ(DeviceModelLabel(u"EX0", u"NML"), u"EX0");
    EXPECT_EQ(DeviceModelLabel(u"EX0", u"LCQ"), u"EX0:LCQ");
    EXPECT_EQ(DeviceModelLabel(u"STD", u"LCQ"), u"LCQ");
}

}  // namespace
}  // namespace kiro
