// The PC is kept awake while kiro writes to the device: against a stand-in logind on a private
// bus, found through DBUS_SYSTEM_BUS_ADDRESS as every D-Bus client finds the system bus.
#include <atomic>

#include "common/sleep_inhibitor.h"
#include "kiro_cli_fixture.h"
#include "support/logind_stand_in.h"

namespace kiro::cli_test {
namespace {

using namespace std::chrono_literals;

class KiroCliSleep : public KiroCli {
protected:
    void SetUp() override
    {
        KiroCli::SetUp();
        ASSERT_TRUE(m_bus.IsRunning());
        m_onBus.env["DBUS_SYSTEM_BUS_ADDRESS"] = m_bus.Address();
    }

    test::TempDir m_busDir;
    test::CPrivateBus m_bus{m_busDir.Path()};
    ChildOptions m_onBus;
};

TEST_F(KiroCliSleep, AnUpdateHoldsSleepOffFromBeforeItsFirstBlock)
{
    test::CLogindStandIn logind(m_bus.Address());
    ASSERT_TRUE(logind.IsServing());
    std::atomic<int> writtenWhenTaken{-1};
    logind.OnEachInhibit([&] { writtenWhenTaken = Device().DataReportsReceived(); });
    const int before = Device().DataReportsReceived();

    const ChildResult result = Kiro({"--yes", "update", "course", "#1"}, m_onBus);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CourseDate(), m_service.NewestCourseDate());

    const auto calls = logind.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "sleep:idle");
    EXPECT_EQ(calls[0].why, DEVICE_WRITE_REASON);
    EXPECT_EQ(writtenWhenTaken, before);
    EXPECT_GT(Device().DataReportsReceived(), before);
    EXPECT_TRUE(logind.Released(0, 5s));

    // Reading the device asks for nothing.
    ASSERT_EQ(Kiro({"info"}, m_onBus).exitCode, 0);
    EXPECT_EQ(logind.Calls().size(), 1u);
}

TEST_F(KiroCliSleep, TheWriteRunsWhereNoLogindAnswers)
{
    // A bus without logind, then no bus at all.
    ChildOptions noBus;
    noBus.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + (m_busDir.Path() / "none").string();
    const std::vector<std::pair<ChildOptions, Args>> runs = {
        {m_onBus, {"--yes", "update", "course", "#0"}}, {noBus, {"--yes", "update", "system"}}};
    for (const auto& [options, args] : runs) {
        const int before = Device().DataReportsReceived();
        const ChildResult result = Kiro(args, options);
        ASSERT_EQ(result.exitCode, 0) << args[2] << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
        EXPECT_GT(Device().DataReportsReceived(), before) << args[2];
    }
    EXPECT_EQ(CourseDate(), m_service.NewestCourseDate());
}

}  // namespace
}  // namespace kiro::cli_test
