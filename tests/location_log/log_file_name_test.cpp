/*
 * Checks the file name proposed for a log: the name made from a date, the date made from an
 * instant in the local time zone, and the extension added to a chosen path. The time zone test
 * changes TZ for the whole process, so a scoped object sets it and restores it around each check.
 */
#include "location_log/log_file_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kiro {
namespace {

TEST(LogFileName, ProposedNameFromDate)
{
    struct Case {
        CLocalDate date;
        const char* name;
    };
    // Month and day are padded to two digits but the year is not, so the all-zero date gives 0, 00
    // and 00: five zeros, not eight.
    const Case cases[] = {
        {{2019, 3, 5}, "kiro20190305"},
        {{2019, 12, 31}, "kiro20191231"},
        {{2020, 1, 1}, "kiro20200101"},
        {{0, 0, 0}, "kiro00000"},  // the local time could not be worked out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProposedLogFileName(c.date), c.name) << c.name;
    }
}

// Sets TZ for the test's process and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The text is copied because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one mean different things, so a variable that was absent is
        // removed again.
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(LogFileName, DateIsTheLocalOne)
{
    constexpr std::time_t EVENING_4_MARCH_2019_UTC = 1551787200 - 16 * 3600;  // 20:00 UTC
    {
        const ScopedTimeZone utc("UTC0");
        EXPECT_EQ(ProposedLogFileName(LocalDateOf(EVENING_4_MARCH_2019_UTC)), "kiro20190304");
    }
    {
        // POSIX zone strings count west as positive: JST-9 is nine hours ahead of UTC, which turns
        // 20:00 into 05:00 the next day.
        const ScopedTimeZone tokyo("JST-9");  // already 5 March there
        EXPECT_EQ(ProposedLogFileName(LocalDateOf(EVENING_4_MARCH_2019_UTC)), "kiro20190305");
    }
}

TEST(LogFileName, NameWithoutExtensionTakesKvt)
{
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/tmp/kiro20190305", "/tmp/kiro20190305.kvt"},
        {"/tmp/round.kvt", "/tmp/round.kvt"},
        {"/tmp/round.bin", "/tmp/round.bin"},
        {"/tmp/v1.2/round", "/tmp/v1.2/round.kvt"},  // a dot in a folder is no extension
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithLogExtension(c.chosen), std::filesystem::path(c.saved)) << c.chosen;
    }
}

}  // namespace
}  // namespace kiro
