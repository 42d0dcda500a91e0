/*
 * Pins down small decisions of the main screen: whether a version is outdated, how a model is
 * labelled, what a device count means and which area is taken. Each test calls its functions
 * directly, with no window or device. Tables hold the edge cases, and the row at fault is printed
 * on failure.
 */
#include "main_screen/main_screen_rules.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(DevicePoll, ExactlyOneDeviceIsWorkedWith)
{
    const struct {
        int count;
        EDevicePollState state;
    } cases[] = {
        {0, EDevicePollState::NoDevice},       {1, EDevicePollState::OneDevice},
        {2, EDevicePollState::SeveralDevices}, {10, EDevicePollState::SeveralDevices},
        {-1, EDevicePollState::NoDevice},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DevicePollState(c.count), c.state) << c.count;
    }
}

TEST(AreaChoice, TheCompactModelTakesTheFirstArea)
{
    const struct {
        const char16_t* model;
        int chosen;
        bool choice;
        int taken;
    } cases[] = {
        {u"EX0", 3, false, 0}, {u"EX0", 0, false, 0}, {u"EX0", -1, false, 0},
        {u"STD", 3, true, 3},  {u"ex0", 2, true, 2},  {u"STD", -1, true, -1},
    };
    // The model name is matched by case, so ex0 keeps its choice. An index of -1 passes through
    // for STD but becomes 0 for EX0.
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.model) + " " + std::to_string(c.chosen));
        EXPECT_EQ(HasAreaChoice(c.model), c.choice);
        EXPECT_EQ(CourseAreaIndex(c.model, c.chosen), c.taken);
    }
}

}  // namespace
}  // namespace kiro
