#pragma once
#include "base/Result.h"
#include "platform/IcmpEcho.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace kestrion {

// How long the echo test before an update tries, and how often it looks for an answer.
struct PingTiming {
    std::chrono::milliseconds total{5001};  // no attempt begins after this much time
    std::chrono::milliseconds attempt{400}; // the wait for the answer to one request
    std::chrono::milliseconds step{10};     // the pause between two looks
    int answers_needed = 2;                 // answered attempts that end the test early
};

// The time as the test sees it: `now` reads a steady clock, `wait` lets a step pass. The
// update dialog runs its event loop in `wait`, so its windows stay alive; tests pass a
// clock of their own.
struct PingClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> wait;
};

// What the echo test found. `ping_res` is what the last answer said: 0 none came yet, 1 an
// answer with data, 2 an answer without data; an attempt whose wait runs out counts as an
// answer without data (the echo client's own time-out is the attempt's wait).
struct PingOutcome {
    bool answered = false; // ping_res is 1 at the end and no error stopped the test
    int ping_res = 0;
    Result error; // what stopped the test early; ping_res stays as it was then
};

// The echo test before an update (Send_Ping): requests to `host` are sent one at a time,
// each followed by a wait of up to `timing.attempt` for its answer, until `timing.total`
// has passed since the start or `timing.answers_needed` attempts were answered with data.
PingOutcome Send_Ping(EchoClient& client, std::string_view host, const PingClock& clock,
                      const PingTiming& timing = {});

} // namespace kestrion
