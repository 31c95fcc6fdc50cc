/*
 * Runs the echo test as a loop of attempts timed only by the given clock. The host is set once.
 * Each attempt sends one request and polls take_answer every step until an answer comes or the
 * attempt's wait runs out. Any client failure ends the test with that error.
 */
#include "image/DevicePing.h"

namespace kestrion {

PingOutcome Send_Ping(EchoClient& client, std::string_view host, const PingClock& clock,
                      const PingTiming& timing) {
    PingOutcome outcome;
    const auto start = clock.now();
    if (Result set = client.set_host(host); !set) {
        outcome.error = std::move(set);
        return outcome;
    }
    int answeredAttempts = 0;
    while (clock.now() - start < timing.total) {
        const auto attemptStart = clock.now();
        if (Result sent = client.send_request(); !sent) {
            outcome.error = std::move(sent);
            return outcome;
        }
        bool answerCame = false;
        bool waited = false;
        for (;;) {
            auto answer = client.take_answer();
            if (!answer) {
                outcome.error = answer.result();
                return outcome;
            }
            if (*answer) {
                outcome.ping_res = **answer > 0 ? 1 : 2;
                answerCame = true;
                break;
            }
            if (clock.now() - attemptStart > timing.attempt) break;
            clock.wait(timing.step);
            waited = true;
        }
        if (!answerCame) outcome.ping_res = 2;
        // Only answers with data count toward ending early, and they need not come one after
        // another; with the defaults, two such answers end the test.
        if (outcome.ping_res == 1 && ++answeredAttempts >= timing.answers_needed) break;
        // At least one step between two requests, so a host that answers at once is not
        // flooded for the whole test.
        if (!waited) clock.wait(timing.step);
    }
    outcome.answered = outcome.ping_res == 1;
    return outcome;
}

} // namespace kestrion
