/*
 * Tests Send_Ping, which pings one host through an echo client and reports whether the device
 * answered, a ping result code and any error. A FakeEchoClient scripts replies, delays and
 * failures, and FakeTime gives Send_Ping a clock whose sleep only advances a counter, so the
 * five-second test runs at once and its request times can be checked exactly.
 */
#include "image/DevicePing.h"
#include "FakeEchoClient.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using namespace std::chrono_literals;
using Reply = FakeEchoClient::Reply;
using Kind = Result::Kind;

// A clock that only moves when the test waits.
struct FakeTime {
    std::chrono::steady_clock::time_point now{};
    // The first function reads now and the second advances it by the step asked for; both capture
    // this, so the FakeTime must outlive every call that uses its clock.
    PingClock clock() {
        return {[this] { return now; }, [this](std::chrono::milliseconds step) { now += step; }};
    }
    std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    }
};

// In the cases below ping_res is 1 when the last answers held data, 2 when they did not, and 0
// when the first request already failed; a request failing later keeps the 1 from the answers
// before it but leaves answered false.
struct PingCase {
    const char* name;
    std::vector<Reply> replies;
    int looks_before_reply = 0;
    std::optional<int> failing_request;
    bool answered;
    int ping_res;
    std::optional<int> requests; // checked when given
    Kind error = Kind::Ok;
};

TEST(SendPing, AttemptsAnswersAndErrors) {
    const std::vector<PingCase> cases = {
        {"two answers end the test at once", {Reply::Data}, 0, {}, true, 1, 2},
        {"an answer after 50 ms counts", {Reply::Data}, 5, {}, true, 1, 2},
        {"a device that never answers", {Reply::Silent}, 0, {}, false, 2, 13},
        {"answers without data", {Reply::Empty}, 0, {}, false, 2, {}},
        {"silence first, then answers",
         {Reply::Silent, Reply::Silent, Reply::Data},
         0,
         {},
         true,
         1,
         4},
        {"the last answer decides", {Reply::Data, Reply::Silent}, 0, {}, false, 2, {}},
        {"a failed request keeps what the answers said",
         {Reply::Data},
         0,
         2,
         false,
         1,
         2,
         Kind::WriteFailed},
        {"a failed first request", {Reply::Data}, 0, 1, false, 0, 1, Kind::WriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEchoClient echo;
        echo.replies = c.replies;
        echo.looks_before_reply = c.looks_before_reply;
        echo.failing_request = c.failing_request;
        FakeTime time;
        const PingOutcome outcome = Send_Ping(echo, "192.168.2.10", time.clock());
        // Whatever the replies, the host is set exactly once, to the address given.
        EXPECT_EQ(echo.hosts, std::vector<std::string>{"192.168.2.10"});
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.ping_res, c.ping_res);
        if (c.requests) {
            EXPECT_EQ(echo.requests, *c.requests);
        }
        EXPECT_EQ(outcome.error.kind(), c.error);
        // However it went, the test never runs much beyond five seconds.
        EXPECT_LE(time.since({}), 5001ms + 410ms);
    }
}

TEST(SendPing, SilentDeviceGetsARequestEvery410MsForFiveSeconds) {
    FakeEchoClient echo;
    echo.replies = {Reply::Silent};
    FakeTime time;
    std::vector<std::chrono::milliseconds> sent;
    echo.on_send = [&] { sent.push_back(time.since({})); };
    const PingOutcome outcome = Send_Ping(echo, "10.0.0.1", time.clock());
    EXPECT_FALSE(outcome.answered);
    EXPECT_EQ(outcome.ping_res, 2);
    // Requests go out at 0, 410, …, 4920 ms: thirteen, as 12 × 410 = 4920 is still under 5000.
    ASSERT_EQ(sent.size(), 13U);
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], std::chrono::milliseconds(410 * static_cast<int>(i)));
    // The wait after the thirteenth request ends the clock at 13 × 410 = 5330 ms.
    EXPECT_EQ(time.since({}), 5330ms);
}

// Whether the socket is refused or the address cannot be used, the error from setting the host
// comes back unchanged, with no request sent and ping_res 0.
TEST(SendPing, AHostThatCannotBeSetStopsBeforeAnyRequest) {
    for (const Result& refusal : {Result::refused("raw socket: Operation not permitted"),
                                  Result::unusable("\"192.168.2.\" is not an IPv4 address")}) {
        FakeEchoClient echo;
        echo.host_result = refusal;
        FakeTime time;
        const PingOutcome outcome = Send_Ping(echo, "192.168.2.", time.clock());
        EXPECT_FALSE(outcome.answered);
        EXPECT_EQ(outcome.ping_res, 0);
        EXPECT_EQ(outcome.error.kind(), refusal.kind());
        EXPECT_EQ(outcome.error.reason(), refusal.reason());
        EXPECT_EQ(echo.requests, 0);
    }
}

// Empty answers arrive at once and never end the test, so the request count shows only how
// Send_Ping paces itself over the five seconds.
TEST(SendPing, ADeviceThatAnswersAtOnceIsNotFlooded) {
    FakeEchoClient echo;
    echo.replies = {Reply::Empty};
    FakeTime time;
    (void)Send_Ping(echo, "10.0.0.1", time.clock());
    // One request per 10 ms step at most.
    EXPECT_LE(echo.requests, 501);
}

} // namespace
} // namespace kestrion
