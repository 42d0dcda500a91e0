// Fault modes: how each md is answered while a fault is set.
#include <optional>
#include <thread>

#include "service_fixture.h"

namespace kiro::emu::test {
namespace {

// One request and how its reply is framed, so that a single loop can check replies of different
// layouts.
struct Request {
    std::string query;
    // Whether the length faults change this reply; where it is false, the reply must stay the same
    // under them.
    bool lengthFramed;
    std::size_t headSize;  // magic and length field
    bool package;          // body L (package) or L + 1 (list)
};

const std::vector<Request>& AllRequests()
{
    // The code in the md=13 request names the course of the md=5 request: 0110 is 272, 11 is 17
    // and 03e8 is 1000. With 140 zeros it fills the 150 digits.
    static const std::vector<Request> requests = {
        {"md=1", false, 3, false},
        {"md=14&l=0", false, 5, false},
        {"md=5&l=1&n=272&s=17&g=1000", false, 4, false},
        {"l=1&md=6", true, 5, false},
        {"l=0&md=12&n=272&s=17&i=1", true, 5, false},
        {"md=4&mdl=STD&ga=A01&udate=161101", true, 7, true},
        {"md=13&mdl=STD&f=01101103e8" + std::string(140, '0'), true, 7, true},
    };
    return requests;
}

// Bytes after the head minus the bytes the frame declares.
long FrameSurplus(const Request& request, const std::string& reply)
{
    // For a list with L = 20 the frame declares 21 bytes, so a reply of 26 bytes has a surplus of
    // 0 and one of 25 has -1. The signed type is needed for that. Only length-framed requests may
    // come here, since other replies have no such field.
    const long declared =
        request.package ? static_cast<long>(Le32(reply, 3)) : static_cast<long>(Le16(reply, 3)) + 1;
    return static_cast<long>(reply.size() - request.headSize) - declared;
}

using FaultTest = ServiceTest;

TEST_F(FaultTest, HtmlErrorPageAnswersEveryRequest)
{
    service.SetFault(FaultMode::HtmlErrorPage);
    for (const Request& request : AllRequests()) {
        SCOPED_TRACE(request.query);
        // Fetch is called directly because Get expects status 200.
        const auto fetched = Fetch(service.Port(), Script(request.query));
        ASSERT_TRUE(fetched.has_value());
        EXPECT_EQ(fetched->status, 500);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(fetched->body.rfind("<!DOCTYPE html>", 0), 0u);
    }
    service.SetFault(FaultMode::None);
    EXPECT_TRUE(HasMagic(Get("md=1")));
}

TEST_F(FaultTest, WrongMagicKeepsTheLettersAndBreaksTheZeroByte)
{
    for (const Request& request : AllRequests()) {
        SCOPED_TRACE(request.query);
        // The previous round left its fault set, so it is cleared before the reference reply is
        // taken.
        service.SetFault(FaultMode::None);
        const std::string good = Get(request.query);
        service.SetFault(FaultMode::WrongMagic);
        const std::string bad = Get(request.query);
        ASSERT_EQ(bad.size(), good.size());
        EXPECT_EQ(bad.substr(0, 3), std::string("QZ\x01", 3));
        EXPECT_EQ(bad.substr(3), good.substr(3));
    }
}

TEST_F(FaultTest, LengthModesMiscountOnlyTheLengthFramedBodies)
{
    // Each mode is paired with the body bytes it adds to or takes from what the frame declares.
    const std::vector<std::pair<FaultMode, long>> modes = {
        {FaultMode::None, 0},
        {FaultMode::BodyShortByOne, -1},
        {FaultMode::BodyLongByOne, 1},
        {FaultMode::BodyLongByTwo, 2},
    };
    for (const Request& request : AllRequests()) {
        service.SetFault(FaultMode::None);
        const std::string good = Get(request.query);
        for (const auto& [mode, surplus] : modes) {
            SCOPED_TRACE(request.query + " mode " + std::to_string(static_cast<int>(mode)));
            service.SetFault(mode);
            const std::string reply = Get(request.query);
            if (!request.lengthFramed) {
                EXPECT_EQ(reply, good);
                continue;
            }
            EXPECT_EQ(FrameSurplus(request, reply), surplus);
            // Nothing else changes: the bytes the frame declares are the good ones.
            const std::size_t common = std::min(reply.size(), good.size());
            // The replies differ in length under a fault, so only the part both have is compared.
            EXPECT_EQ(reply.substr(0, common), good.substr(0, common));
        }
    }
}

TEST_F(FaultTest, DropMidBodyBreaksTheTransferAndTheServiceGoesOn)
{
    for (const Request& request : AllRequests()) {
        SCOPED_TRACE(request.query);
        service.SetFault(FaultMode::None);
        const std::string good = Get(request.query);
        service.SetFault(FaultMode::DropMidBody);
        // httplib reports a body shorter than its Content-Length as a failed transfer, so the
        // bytes that did arrive have to be read with RawGet.
        EXPECT_FALSE(Fetch(service.Port(), Script(request.query)).has_value());

        // The head promises the whole reply; the first half of it arrives, then the close.
        const auto raw = RawGet(service.Port(), Script(request.query));
        ASSERT_TRUE(raw.has_value());
        const std::size_t headEnd = raw->find("\r\n\r\n");
        ASSERT_NE(headEnd, std::string::npos);
        EXPECT_NE(raw->find("Content-Length: " + std::to_string(good.size()) + "\r\n"),
                  std::string::npos);
        const std::string body = raw->substr(headEnd + 4);
        // The half is rounded down: a reply of 101 bytes is cut after 50.
        EXPECT_EQ(body, good.substr(0, good.size() / 2));
    }
    service.SetFault(FaultMode::None);
    EXPECT_TRUE(HasMagic(Get("md=1")));
}

TEST_F(FaultTest, SlowBodyStillDeliversEveryByte)
{
    for (const char* query : {"md=1", "l=1&md=6", "md=14&l=2"}) {
        SCOPED_TRACE(query);
        service.SetFault(FaultMode::None);
        const std::string good = Get(query);
        service.SetFault(FaultMode::SlowBody);
        // The reference came at full speed; the reply sent in pieces must equal it byte for byte.
        EXPECT_EQ(Get(query), good);
    }
}

TEST_F(FaultTest, NeverAnswerHoldsTheRequestUntilStop)
{
    service.SetFault(FaultMode::NeverAnswer);
    // The short timeout ends the client's wait here, while the handler on the service's side stays
    // held.
    EXPECT_FALSE(Fetch(service.Port(), Script("md=1"), std::chrono::milliseconds(300)).has_value());
    // The held request does not keep the next one from being answered.
    service.SetFault(FaultMode::None);
    EXPECT_TRUE(HasMagic(Get("md=1")));
    // The log has the unanswered request too, so a request is logged before its answer is sent.
    EXPECT_EQ(service.RequestLog().size(), 2u);
    // Tear-down stops the service while the first handler still waits.
}

TEST(NeverAnswerStopTest, StopReleasesAWaitingClient)
{
    ServiceEmulator service;
    // Port 0 lets the system pick a free port, which Port() then reports.
    ASSERT_TRUE(service.Start(0));
    service.SetFault(FaultMode::NeverAnswer);
    std::optional<Fetched> fetched;
    // Fetch blocks until it is answered or times out, so it needs its own thread. At 30 seconds
    // its timeout is long enough for Stop to be what ends the wait.
    std::thread client(
        [&] { fetched = Fetch(service.Port(), Script("md=1"), std::chrono::seconds(30)); });
    // Stop may run only after the request has arrived; otherwise the client might find no service
    // and the test would not cover a waiting handler.
    while (service.RequestLog().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    service.Stop();
    // The join must come before fetched is read, because the client thread writes it.
    client.join();
    // Whatever the client got at the end, it was no reply of the script.
    EXPECT_FALSE(fetched.has_value() && HasMagic(fetched->body));
}

}  // namespace
}  // namespace kiro::emu::test

namespace kiro::emu::test {
namespace {

void WaitUntilHeld(const ServiceEmulator& service, int count)
{
    // Returns once at least count requests are held. They must come from other threads, since this
    // one is busy waiting.
    while (service.HeldCount() < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST_F(FaultTest, HeldRequestsGoInOrderWithTheDataOfTheirRelease)
{
    service.HoldRequests(6);
    // With nothing held yet there is nothing to release, and the call says so.
    EXPECT_FALSE(service.ReleaseOne());
    std::string first;
    std::string second;
    std::thread firstClient([&] { first = Get("l=1&md=6"); });
    // Waiting here before the second client starts fixes the order of the two, which the releases
    // below rely on.
    WaitUntilHeld(service, 1);
    std::thread secondClient([&] { second = Get("l=1&md=6"); });
    WaitUntilHeld(service, 2);
    // Other requests are answered meanwhile.
    EXPECT_TRUE(HasMagic(Get("md=1")));

    const std::string held("QZ\0\0\0\0", 6);  // a list of no entries
    // The reply is set after both requests have arrived. That the first client still gets it shows
    // that a held answer is made at its release, not at its arrival.
    service.SetRawReply(6, held);
    ASSERT_TRUE(service.ReleaseOne());
    firstClient.join();
    EXPECT_EQ(first, held);
    EXPECT_EQ(service.HeldCount(), 1);

    service.ClearRawReplies();
    ASSERT_TRUE(service.ReleaseOne());
    secondClient.join();
    EXPECT_TRUE(HasMagic(second));
    // The second reply is longer than the empty list, so it came from the catalogue again.
    EXPECT_GT(second.size(), held.size());
    EXPECT_EQ(service.HeldCount(), 0);

    // Without ending the hold, the next request for md 6 would be held too, and Get would fail on
    // its timeout.
    service.HoldRequests(0);
    EXPECT_TRUE(HasMagic(Get("l=1&md=6")));
}

TEST(HoldStopTest, StopEndsAHold)
{
    ServiceEmulator service;
    ASSERT_TRUE(service.Start(0));
    service.HoldRequests(6);
    std::optional<Fetched> fetched;
    std::thread client(
        [&] { fetched = Fetch(service.Port(), Script("l=1&md=6"), std::chrono::seconds(30)); });
    // The request must be held before Stop is called, or the test would stop an idle service.
    WaitUntilHeld(service, 1);
    service.Stop();
    client.join();
}

}  // namespace
}  // namespace kiro::emu::test
