#include "common/logind_inhibitor.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/logind_stand_in.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using namespace std::chrono_literals;

// A private bus in place of the system bus, found through the variable that every D-Bus
// client reads.
class LogindInhibitorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.IsRunning()); }

    test::TempDir m_dir;
    test::CPrivateBus m_bus{m_dir.Path()};
    test::CScopedEnv m_env{"DBUS_SYSTEM_BUS_ADDRESS", m_bus.Address()};
    CLogindInhibitor m_inhibitor;
};

TEST_F(LogindInhibitorTest, HoldsSleepAndIdleUntilTheLockGoes)
{
    test::CLogindStandIn logind(m_bus.Address());
    ASSERT_TRUE(logind.IsServing());
    {
        const CSleepInhibit lock = m_inhibitor.Hold(DEVICE_WRITE_REASON);
        EXPECT_TRUE(lock.Held());
        const auto calls = logind.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].what, "sleep:idle");
        EXPECT_EQ(calls[0].who, "Kiro Tool");
        EXPECT_EQ(calls[0].why, DEVICE_WRITE_REASON);
        EXPECT_EQ(calls[0].mode, "block");
        EXPECT_FALSE(logind.Released(0, 100ms));
    }
    EXPECT_TRUE(logind.Released(0, 5s));
}

TEST_F(LogindInhibitorTest, AMovedLockIsGivenBackOnceByItsLastOwner)
{
    test::CLogindStandIn logind(m_bus.Address());
    ASSERT_TRUE(logind.IsServing());
    std::optional<CSleepInhibit> kept;
    {
        CSleepInhibit first = m_inhibitor.Hold("first");
        kept.emplace(std::move(first));
        EXPECT_FALSE(first.Held());
    }
    EXPECT_TRUE(kept->Held());
    EXPECT_FALSE(logind.Released(0, 100ms));

    // Assigning over a held lock gives the old one back.
    *kept = m_inhibitor.Hold("second");
    EXPECT_TRUE(logind.Released(0, 5s));
    EXPECT_FALSE(logind.Released(1, 100ms));
    kept.reset();
    EXPECT_TRUE(logind.Released(1, 5s));
}

TEST_F(LogindInhibitorTest, NothingIsHeldWhereNoLogindAnswers)
{
    // A bus on which nobody owns the name.
    EXPECT_FALSE(m_inhibitor.Hold(DEVICE_WRITE_REASON).Held());

    // A logind that does not answer in time.
    {
        const test::CLogindStandIn hung(m_bus.Address(), false);
        ASSERT_TRUE(hung.IsServing());
        EXPECT_FALSE(CLogindInhibitor(200ms).Hold(DEVICE_WRITE_REASON).Held());
    }

    // No bus at all.
    const test::CScopedEnv gone("DBUS_SYSTEM_BUS_ADDRESS",
                                "unix:path=" + (m_dir.Path() / "none").string());
    EXPECT_FALSE(m_inhibitor.Hold(DEVICE_WRITE_REASON).Held());
}

}  // namespace
}  // namespace kiro
