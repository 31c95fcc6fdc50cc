#pragma once
#include "platform/IcmpEcho.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// An echo client for tests: answers each request as its script says and records what it
// was asked, so the echo test and the update dialog can be driven without a network.
class FakeEchoClient final : public EchoClient {
public:
    enum class Reply { Data, Empty, Silent };

    // What set_host returns.
    Result host_result;
    // The reply to each request in turn; the last one repeats. Empty: every request is
    // answered with data.
    std::vector<Reply> replies;
    // Looks that find nothing before each reply shows.
    int looks_before_reply = 0;
    // The request (counted from 1) whose sending fails with `send_error`.
    std::optional<int> failing_request;
    Result send_error = Result::write_failed("Network is unreachable");
    // Called at each request, for tests that note when it was sent.
    std::function<void()> on_send;

    std::vector<std::string> hosts;
    int requests = 0;

    Result set_host(std::string_view host) override {
        hosts.emplace_back(host);
        return host_result;
    }
    Result send_request() override {
        ++requests;
        if (on_send) on_send();
        if (failing_request && requests == *failing_request) return send_error;
        looks_ = 0;
        pending_ = true;
        return Result::success();
    }
    Expected<std::optional<std::size_t>> take_answer() override {
        if (!pending_ || looks_++ < looks_before_reply) return std::optional<std::size_t>{};
        const Reply reply =
            replies.empty() ? Reply::Data
                            : replies[std::min<std::size_t>(static_cast<std::size_t>(requests) - 1,
                                                            replies.size() - 1)];
        if (reply == Reply::Silent) return std::optional<std::size_t>{};
        pending_ = false;
        return std::optional<std::size_t>(reply == Reply::Data ? Echo_Data_Bytes : 0);
    }

private:
    bool pending_ = false;
    int looks_ = 0;
};

} // namespace kestrion
