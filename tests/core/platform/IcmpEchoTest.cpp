#include "platform/IcmpEcho.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#ifndef _WIN32
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

namespace kestrion {
namespace {

TEST(Ipv4Address, OnlyFourDecimalBytesRead) {
    using Bytes = std::array<unsigned char, 4>;
    EXPECT_EQ(parse_ipv4_address("192.168.2.205"), (Bytes{192, 168, 2, 205}));
    EXPECT_EQ(parse_ipv4_address("0.0.0.0"), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(parse_ipv4_address("010.001.000.255"), (Bytes{10, 1, 0, 255}));
    for (const char* bad :
         {"", "192.168.2", "192.168.2.", "192.168.2.256", "192.168.2.10.", ".192.168.2.1",
          "192.168..1", " 192.168.2.1", "192.168.2.1 ", "192.168.2.+1", "192.168.2.-1",
          "192.168.2.0001", "1.2.3.4.5", "localhost", "0x7f.0.0.1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_ipv4_address(bad));
    }
}

TEST(EchoClient, AnAddressThatDoesNotReadIsUnusable) {
    const auto echo = make_system_echo_client();
    const Result set = echo->set_host("192.168.2.");
    EXPECT_EQ(set.kind(), Result::Kind::Unusable);
    EXPECT_NE(set.reason().find("192.168.2."), std::string::npos);
}

// One echo request to the loopback address, as the running user may send it: "answered N"
// with the data bytes of the answer, "refused: ..." with the system's reasons, or what
// else went wrong.
std::string ping_loopback() {
    const auto echo = make_system_echo_client();
    if (Result set = echo->set_host("127.0.0.1"); !set)
        return (set.kind() == Result::Kind::Refused ? "refused: " : "failed: ") + set.reason();
    if (Result sent = echo->send_request(); !sent) return "send failed: " + sent.reason();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        auto answer = echo->take_answer();
        if (!answer) return "take failed: " + answer.result().reason();
        if (*answer) return "answered " + std::to_string(**answer);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "no answer";
}

// The socket kinds of Linux (datagram and raw), its users and its network namespaces.
#ifndef _WIN32
// Whether the running user may ping depends on the system (root or CAP_NET_RAW for the raw
// socket, net.ipv4.ping_group_range for the datagram socket). Either the loopback address
// answers, or the refusal names both ways and why each is closed; nothing else will do.
void expect_answer_or_reasoned_refusal(const std::string& outcome) {
    if (outcome.rfind("answered", 0) == 0) {
        EXPECT_EQ(outcome, "answered " + std::to_string(Echo_Data_Bytes));
        return;
    }
    ASSERT_EQ(outcome.rfind("refused: ", 0), 0U) << outcome;
    EXPECT_NE(outcome.find("ICMP datagram socket: "), std::string::npos) << outcome;
    EXPECT_NE(outcome.find("raw socket: "), std::string::npos) << outcome;
}

TEST(EchoClient, LoopbackAnswersTheRunningUser_PosixOnly) {
    const std::string outcome = ping_loopback();
    expect_answer_or_reasoned_refusal(outcome);
    if (outcome.rfind("refused", 0) == 0)
        GTEST_SKIP() << "this user may not send ICMP echo requests here: " << outcome;
}

TEST(EchoClient, LoopbackAnswersAnUnprivilegedUserOrTheRefusalSaysWhy_PosixOnly) {
    expect_answer_or_reasoned_refusal(unprivileged(ping_loopback));
}

bool loopback_up() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// Runs `work` in a child process with a network of its own: only the loopback interface,
// up, and ICMP datagram sockets open to every group. "(no network namespace)" where the
// system does not let this user make one.
std::string in_own_network(const std::function<std::string()>& work) {
    return in_child_process([&work] {
        if (::unshare(CLONE_NEWNET) != 0 || !loopback_up())
            return std::string("(no network namespace)");
        std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647\n";
        return work();
    });
}

TEST(EchoClient, TheDatagramSocketServesAUserTheSystemAdmits_PosixOnly) {
    // An unprivileged user has no raw socket, so an answer here came through the datagram
    // socket.
    const std::string outcome = in_own_network([] { return unprivileged(ping_loopback); });
    if (outcome == "(no network namespace)")
        GTEST_SKIP() << "making a network namespace needs root here";
    EXPECT_EQ(outcome, "answered " + std::to_string(Echo_Data_Bytes));
}
#endif

#ifdef _WIN32
// Windows answers through its ICMP service (IcmpSendEcho); where the service cannot send
// (Wine on a machine that allows no ICMP socket), the client says why.
TEST(EchoClient, LoopbackAnswersThroughTheIcmpServiceOrSaysWhy) {
    const std::string outcome = ping_loopback();
    if (outcome.rfind("refused: ", 0) == 0) {
        EXPECT_GT(outcome.size(), std::string("refused: ").size());
        GTEST_SKIP() << "the ICMP service refused: " << outcome;
    }
    EXPECT_EQ(outcome, "answered " + std::to_string(Echo_Data_Bytes));
}
#endif

TEST(EchoClient, RequestsToTheSameHostAreAnsweredOneByOne) {
    const auto echo = make_system_echo_client();
    if (echo->set_host("127.0.0.1").kind() == Result::Kind::Refused)
        GTEST_SKIP() << "this user may not send ICMP echo requests here";
    int answers = 0;
    for (int request = 0; request < 3; ++request) {
        ASSERT_TRUE(echo->send_request().ok());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::optional<std::size_t> answer;
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            auto taken = echo->take_answer();
            ASSERT_TRUE(taken.ok()) << taken.result().reason();
            answer = *taken;
            if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (answer) ++answers;
    }
    EXPECT_EQ(answers, 3);
    // Nothing more is waiting: each request had one answer.
    auto extra = echo->take_answer();
    ASSERT_TRUE(extra.ok());
    EXPECT_FALSE(*extra);
}

} // namespace
} // namespace kestrion
