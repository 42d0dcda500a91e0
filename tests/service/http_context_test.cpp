/*
 * Checks how the outcome of a request becomes a line of context for a later alert. The text is
 * built from the URL and either the transport error or the HTTP status. The observer hands each
 * outcome to the next observer and adds the text to the alert sink only when there is one.
 */
#include "service/http_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_sinks.h"

namespace kiro {
namespace {

TEST(HttpContext, NamesTheUrlAndWhatWentWrong)
{
    const std::string url = "http://127.0.0.1:1/kiro/index2.php?md=1&l=1";
    // An error text wins over the status, so a 200 that timed out midway is still reported. A
    // status is named only without an error: 500 gives "HTTP 500", while 200 and 0 give an empty
    // context, which means no failure.
    const struct {
        CHttpOutcome outcome;
        std::string context;
    } cases[] = {
        {{url, 0, "", "Failed to connect to 127.0.0.1 port 1: Connection refused"},
         "GET " + url + ": Failed to connect to 127.0.0.1 port 1: Connection refused"},
        {{url, 500, "text/html", ""}, "GET " + url + ": HTTP 500"},
        {{url, 200, "text/html", "timed out: no data for 60000 ms"},
         "GET " + url + ": timed out: no data for 60000 ms"},
        {{url, 200, "text/html", ""}, ""},
        {{url, 0, "", ""}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpFailureContext(c.outcome), c.context);
    }
}

class Recording : public IHttpObserver {
public:
    void Observe(const CHttpOutcome& outcome) override { urls.push_back(outcome.url); }
    std::vector<std::string> urls;
};

TEST(HttpContext, ObserverPassesEveryOutcomeOnAndNotesOnlyFailures)
{
    test::RecordingAlertSink alerts;
    Recording next;
    CHttpContextObserver observer(alerts, &next);
    observer.Observe({"http://a/", 200, "", ""});
    observer.Observe({"http://b/", 0, "", "Couldn't connect to server"});
    EXPECT_EQ(next.urls, (std::vector<std::string>{"http://a/", "http://b/"}));
    EXPECT_EQ(alerts.Contexts(),
              std::vector<std::string>{"GET http://b/: Couldn't connect to server"});
    // A failure is only noted as context; the observer raises no alert itself.
    EXPECT_TRUE(alerts.Texts().empty());

    // The next observer may be null. The sink still holds the line from above, hence back().
    CHttpContextObserver alone(alerts, nullptr);
    alone.Observe({"http://c/", 404, "", ""});
    EXPECT_EQ(alerts.Contexts().back(), "GET http://c/: HTTP 404");
}

}  // namespace
}  // namespace kiro
