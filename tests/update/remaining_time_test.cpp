#include "update/remaining_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <vector>

#include "shell/text_ids.h"
#include "shell/text_table.h"
#include "write_fixture.h"

namespace kiro {
namespace {

struct MinutesCase {
    std::uint64_t total;
    std::uint64_t done;
    std::uint64_t elapsed;
    int minutes;
};

void PrintTo(const MinutesCase& c, std::ostream* out)
{
    *out << c.done << " of " << c.total << " after " << c.elapsed << " s";
}

class RemainingMinutesTest : public testing::TestWithParam<MinutesCase> {};

TEST_P(RemainingMinutesTest, CountsStartedMinutesOfTheTimeLeft)
{
    const MinutesCase& c = GetParam();
    EXPECT_EQ(RemainingMinutes(c.total, c.done, c.elapsed), c.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemainingMinutesTest,
    testing::Values(MinutesCase{16384, 4096, 10, 1},   // 30 s left
                    MinutesCase{16384, 8192, 130, 3},  // 130 s left
                    MinutesCase{16384, 8192, 0, 1},    // no time has passed yet
                    MinutesCase{2, 1, 59, 1},          // 59 s: still the first minute
                    MinutesCase{2, 1, 60, 2},          // 60 s: the second minute
                    MinutesCase{2, 1, 119, 2}, MinutesCase{3, 1, 60, 3},  // 120 s
                    MinutesCase{4096, 4096, 500, 1},                      // nothing left
                    // Far beyond 32-bit seconds: saturates instead of wrapping negative.
                    MinutesCase{std::uint64_t{1} << 40, 1, 1000,
                                std::numeric_limits<std::int32_t>::max() / 60 + 1},
                    MinutesCase{std::uint64_t{1} << 40, 1, std::uint64_t{1} << 40,
                                std::numeric_limits<std::int32_t>::max() / 60 + 1}));

using test::Bytes;
using test::PackageEntryImage;
using test::ZipEntry;

// Moves the clock to a chosen second as each progress position is reported, which comes
// just before the estimate for the same block.
class SteerClock : public IProgressSink {
public:
    SteerClock(test::ManualClock& clock, std::map<int, std::uint64_t> secondsAt)
        : m_clock(clock), m_secondsAt(std::move(secondsAt))
    {
    }
    void SetProgress(int position) override
    {
        const auto at = m_secondsAt.find(position);
        if (at != m_secondsAt.end()) {
            m_clock.SetSeconds(at->second);
        }
    }

private:
    test::ManualClock& m_clock;
    std::map<int, std::uint64_t> m_secondsAt;
};

class RemainingTimeTest : public test::PackageWriteFixture {
protected:
    // Two entries of 8192 bytes: T = 16384, estimates after D = 4096, 8192, 12288.
    static Bytes TwoEntries()
    {
        return test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)},
                               ZipEntry{"b", PackageEntryImage(0x200000, 8192, 2)}});
    }

    std::vector<int> MinutesPosted(const Bytes& package, std::map<int, std::uint64_t> secondsAt)
    {
        m_messages.Clear();
        SteerClock steer(m_clock, std::move(secondsAt));
        EXPECT_EQ(Write(package, COURSE_DATA, steer), WM_WRITE_DONE);
        return m_messages.Of(WM_REMAINING_TIME);
    }

    // Leaves 9 as the last count posted in this process, whatever ran before.
    void PostNine()
    {
        const Bytes one = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)}});
        MinutesPosted(one, {{500, 500}});  // 4096 left at 4096 bytes per 500 s
    }
};

TEST_F(RemainingTimeTest, PostsEachNewEstimateAfterTheFirstBlock)
{
    PostNine();

    // 10 s for the first 4096 bytes: 30 s left, 1 minute. 130 s for 8192: 130 s left, 3.
    // 250 s for 12288: 83 s left, 2. The first block (D = 0) gives none.
    EXPECT_EQ(MinutesPosted(TwoEntries(), {{250, 10}, {500, 130}, {750, 250}}),
              (std::vector<int>{1, 3, 2}));
}

TEST_F(RemainingTimeTest, RepeatsNoCountEvenAcrossUpdates)
{
    PostNine();
    EXPECT_EQ(MinutesPosted(TwoEntries(), {{250, 10}, {500, 20}, {750, 30}}), std::vector<int>{1});

    // The next update starts where the last one ended: its first 1 is not posted again.
    EXPECT_EQ(MinutesPosted(TwoEntries(), {{250, 10}, {500, 130}, {750, 131}}),
              (std::vector<int>{3, 1}));
}

TEST(RemainingTimeText, MinutesTakeThePlaceholderInEveryLanguage)
{
    CTextTable texts;
    const struct {
        int language;
        int minutes;
        const char16_t* shown;
    } cases[] = {
        {1, 3, u"Remaining time 3 minutes"},
        {1, 1, u"Remaining time 1 minutes"},  // no singular form
        {1, 120, u"Remaining time 120 minutes"},
        {0, 5, u"残り 約 5 分"},
        {2, 5, u"약 5 분 남았습니다."},
        {3, 5, u"剩余时间 5 分钟"},
        {4, 5, u"剩餘時間 5 分鐘"},
    };
    for (const auto& c : cases) {
        texts.m_nLanguage = c.language;
        EXPECT_EQ(FormatRemainingTime(texts.GetText(TEXT_REMAINING), c.minutes), c.shown)
            << c.language << " " << c.minutes;
    }
    EXPECT_EQ(FormatRemainingTime(u"no placeholder", 4), u"no placeholder");
    EXPECT_EQ(FormatRemainingTime(u"%d and %d", 4), u"4 and %d");
}

}  // namespace
}  // namespace kiro
