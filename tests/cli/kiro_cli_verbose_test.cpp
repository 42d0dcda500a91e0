// --verbose: the context of a failure beside its fixed text.
#include <string>

#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

ChildOptions UpdateHost(const std::string& url)
{
    ChildOptions options;
    options.env["KIRO_UPDATE_URL"] = url;
    return options;
}

TEST_F(KiroCli, VerboseNamesTheUrlAndLibcurlsErrorOfARefusedConnection)
{
    // A password in the setting is sent, never shown.
    for (const std::string user : {"", "alice:s3cret@"}) {
        const ChildOptions refused = UpdateHost("http://" + user + "127.0.0.1:1");
        const std::string shown = user.empty() ? "http://" : "http://***@";
        const ChildResult verbose = Kiro({"--verbose", "check"}, refused);
        EXPECT_EQ(verbose.exitCode, 1);
        // The request that failed and libcurl's own words for why, beside the usual text.
        EXPECT_TRUE(
            Contains(verbose.err, "kiro: GET " + shown + "127.0.0.1:1/kiro/index2.php?md=1: "))
            << verbose.err;
        EXPECT_TRUE(Contains(verbose.err, "Failed to connect to 127.0.0.1 port 1")) << verbose.err;
        EXPECT_TRUE(Contains(verbose.err, "Server connection error")) << verbose.err;
        EXPECT_FALSE(Contains(verbose.err, "s3cret")) << verbose.err;
        // The context comes under the failure's text, the line it explains.
        EXPECT_LT(verbose.err.find("Server connection error\nkiro: GET"), verbose.err.size())
            << verbose.err;

        const ChildResult plain = Kiro({"check"}, refused);
        EXPECT_EQ(plain.exitCode, 1);
        EXPECT_TRUE(Contains(plain.err, "Server connection error")) << plain.err;
        EXPECT_FALSE(Contains(plain.err, "kiro: GET")) << plain.err;
    }
}

TEST_F(KiroCli, TheDoctorShowsNoPasswordOfTheUpdateUrl)
{
    const ChildResult doctor = Kiro({"doctor"}, UpdateHost("http://alice:s3cret@127.0.0.1:1"));
    const std::string all = doctor.out + doctor.err;
    EXPECT_TRUE(Contains(all, "http://***@127.0.0.1:1")) << all;
    EXPECT_FALSE(Contains(all, "s3cret")) << all;
}

TEST_F(KiroCli, VerboseAddsNothingWhenNothingFails)
{
    const ChildResult result = Kiro({"info", "--verbose"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(Contains(result.err, "kiro: ")) << result.err;
}

}  // namespace
}  // namespace kiro::cli_test
