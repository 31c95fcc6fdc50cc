/*
 * Implements the strict IPv4 parser and this system's EchoClient. On Linux, SocketEchoClient opens
 * a non-blocking ICMP socket in set_host, a datagram one first and a raw one when that is refused;
 * send_request builds each packet with the next sequence number, and take_answer drains the socket
 * until it finds an echo reply from the host to a sequence already sent. On Windows,
 * IcmpServiceEchoClient gives each request to the system's ICMP service with its own event and
 * reply buffer, and take_answer polls those events without waiting. set_host must come first;
 * calling it again drops the socket or the pending requests of the previous host.
 */
#include "platform/IcmpEcho.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#else
#include <cerrno>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kestrion {

std::optional<std::array<unsigned char, 4>> parse_ipv4_address(std::string_view text) {
    std::array<unsigned char, 4> bytes{};
    std::size_t at = 0;
    for (std::size_t part = 0; part < bytes.size(); ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Counting digits before adding keeps value at most 999, so it cannot overflow, and
            // "0001" is refused even though its value fits.
            if (++digits > 3) return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
        }
        if (digits == 0 || value > 255) return std::nullopt;
        bytes[part] = static_cast<unsigned char>(value);
    }
    // Text left over after the fourth part, such as "1.2.3.4.5", makes the whole address invalid.
    if (at != text.size()) return std::nullopt;
    return bytes;
}

namespace {

Result not_an_address(std::string_view host) {
    return Result::unusable('"' + std::string(host) + "\" is not an IPv4 address");
}

} // namespace

#ifndef _WIN32

namespace {

constexpr unsigned char Echo_Request = 8;
constexpr unsigned char Echo_Reply = 0;
// The ICMP header is type, code, checksum, identifier and sequence number: 8 bytes in all.
constexpr std::size_t Header_Bytes = 8;

// The one's-complement sum of 16-bit words that ICMP carries in its header.
std::uint16_t internet_checksum(std::span<const unsigned char> bytes) {
    // A 32-bit sum of 16-bit words cannot overflow for packets of this size; a trailing odd byte
    // counts as the high byte of a word whose low byte is zero.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (bytes.size() % 2 != 0) sum += static_cast<std::uint32_t>(bytes.back() << 8);
    // Carries are folded back into the low 16 bits: 0x1FFFE becomes 0xFFFF, and its complement is
    // 0.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::uint16_t big_endian_16(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Type, code, checksum, identifier, sequence number, then the data bytes.
std::vector<unsigned char> echo_request(std::uint16_t id, std::uint16_t sequence) {
    // 8 + 32 = 40 bytes, all zero, so the code and checksum fields are already 0 when the checksum
    // is computed below.
    std::vector<unsigned char> packet(Header_Bytes + Echo_Data_Bytes);
    packet[0] = Echo_Request;
    packet[4] = static_cast<unsigned char>(id >> 8);
    packet[5] = static_cast<unsigned char>(id & 0xFF);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence & 0xFF);
    for (std::size_t i = 0; i < Echo_Data_Bytes; ++i)
        packet[Header_Bytes + i] = static_cast<unsigned char>('a' + i % 23);
    // Computed while bytes 2 and 3 are still zero and then stored there, so the sum over the
    // finished packet checks out at the receiver.
    const std::uint16_t sum = internet_checksum(packet);
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xFF);
    return packet;
}

bool is_permission_error(int err) {
    return err == EACCES || err == EPERM;
}

std::string datagram_refusal(int err) {
    std::string reason = "ICMP datagram socket: " + std::string(std::strerror(err));
    if (err == EACCES) reason += " (this user's group is outside net.ipv4.ping_group_range)";
    return reason;
}

std::string raw_refusal(int err) {
    std::string reason = "raw socket: " + std::string(std::strerror(err));
    if (err == EPERM) reason += " (it needs root or the CAP_NET_RAW capability)";
    return reason;
}

// Errors the network reports for an earlier request (a host or network that cannot be
// reached): that request goes unanswered, which is what the caller learns.
bool is_unreachable_error(int err) {
    return err == EHOSTUNREACH || err == EHOSTDOWN || err == ENETUNREACH || err == ECONNREFUSED;
}

class SocketEchoClient final : public EchoClient {
public:
    SocketEchoClient() {
        std::random_device random;
        // A raw socket's replies are matched on this identifier; a datagram socket's identifier is
        // set by the kernel, as noted in set_host.
        id_ = static_cast<std::uint16_t>(random());
    }
    ~SocketEchoClient() override { close_socket(); }
    SocketEchoClient(const SocketEchoClient&) = delete;
    SocketEchoClient& operator=(const SocketEchoClient&) = delete;

    Result set_host(std::string_view host) override {
        // The old socket and the sequence are dropped before the address is checked, so a bad
        // address leaves no socket, and send_request then reports unusable.
        close_socket();
        sequence_ = 0;
        const auto address = parse_ipv4_address(host);
        if (!address) return not_an_address(host);
        host_ = {};
        host_.sin_family = AF_INET;
        std::memcpy(&host_.sin_addr, address->data(), address->size());

        // The kernel gives a datagram socket its own identifier and hands it only the answers
        // to its own requests; a raw socket sees every ICMP message and filters below.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ >= 0) {
            raw_ = false;
            return Result::success();
        }
        // Saved because the second socket call overwrites errno.
        const int datagram_error = errno;
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0) {
            const int raw_error = errno;
            std::string reason = datagram_refusal(datagram_error) + "; " + raw_refusal(raw_error);
            // Refused only when both sockets failed for lack of permission; any other mix of
            // errors is Unusable.
            if (is_permission_error(datagram_error) && is_permission_error(raw_error))
                return Result::refused(std::move(reason));
            return Result::unusable(std::move(reason));
        }
        raw_ = true;
        // Only echo replies reach the socket; without the filter the checks below still
        // drop everything else, so a failure here costs nothing but wake-ups.
        icmp_filter filter{};
        // Set bits name the ICMP types the socket drops: every type but echo reply.
        filter.data = ~(1U << ICMP_ECHOREPLY);
        (void)::setsockopt(fd_, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
        return Result::success();
    }

    Result send_request() override {
        if (fd_ < 0) return Result::unusable("no host to send the echo request to");
        // Pre-increment, so the first request after set_host carries sequence 1; take_answer
        // treats 0 as never sent.
        const auto packet = echo_request(id_, ++sequence_);
        for (;;) {
            if (::sendto(fd_, packet.data(), packet.size(), 0,
                         reinterpret_cast<const sockaddr*>(&host_), sizeof host_) >= 0)
                return Result::success();
            if (errno == EINTR) continue;
            // A full queue or a neighbour that did not answer: this request is lost.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS ||
                errno == EHOSTUNREACH || errno == EHOSTDOWN)
                return Result::success();
            return Result::write_failed(std::strerror(errno));
        }
    }

    Expected<std::optional<std::size_t>> take_answer() override {
        if (fd_ < 0) return Result::unusable("no host to take an echo answer from");
        unsigned char buffer[2048];
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) {
                // Such an error stands for an earlier request and is consumed, and reading goes on
                // to the next message.
                if (errno == EINTR || is_unreachable_error(errno)) continue;
                // Nothing left queued: an empty optional means no answer yet, not a failure.
                if (errno == EAGAIN || errno == EWOULDBLOCK) return std::optional<std::size_t>{};
                return Result::unreadable(std::strerror(errno));
            }
            // Messages from any other address are skipped.
            if (from.sin_addr.s_addr != host_.sin_addr.s_addr) continue;
            if (const auto data = echo_reply_data(std::span(buffer, static_cast<std::size_t>(n))))
                return std::optional<std::size_t>(*data);
        }
    }

private:
    // The data bytes of an answer to one of this client's requests; nullopt for anything
    // else that reached the socket.
    std::optional<std::size_t> echo_reply_data(std::span<const unsigned char> message) const {
        if (raw_) {
            // A raw socket delivers the IP header too; its length is in the first byte.
            if (message.empty()) return std::nullopt;
            // The low nibble is the header length in 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
            const std::size_t ipHeader = static_cast<std::size_t>(message[0] & 0x0F) * 4;
            if (ipHeader < 20 || message.size() < ipHeader) return std::nullopt;
            message = message.subspan(ipHeader);
        }
        if (message.size() < Header_Bytes || message[0] != Echo_Reply) return std::nullopt;
        // Only the raw socket checks the identifier, since it sees other processes' replies as
        // well.
        if (raw_ && big_endian_16(message, 4) != id_) return std::nullopt;
        const std::uint16_t sequence = big_endian_16(message, 6);
        // Any sequence from 1 up to the last one sent is accepted, so a late answer to an earlier
        // request still counts.
        if (sequence == 0 || sequence > sequence_) return std::nullopt;
        // For a reply to this client's request this is Echo_Data_Bytes, 32.
        return message.size() - Header_Bytes;
    }

    void close_socket() {
        // Setting -1 afterwards makes repeated calls, as from set_host and then the destructor,
        // harmless.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool raw_ = false;
    std::uint16_t id_ = 0;
    std::uint16_t sequence_ = 0;
    sockaddr_in host_{};
};

} // namespace

std::unique_ptr<EchoClient> make_system_echo_client() {
    return std::make_unique<SocketEchoClient>();
}

#else // _WIN32

namespace {

// FormatMessageA allocates the text itself, and LocalFree releases it; trailing CR and LF are cut
// so the message fits inside a sentence.
std::string system_message(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message =
        length > 0 && text ? std::string(text, length) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

// The system's ICMP service answers each request through an event; every request keeps its
// own reply buffer until the answer or the system's time-out has come.
class IcmpServiceEchoClient final : public EchoClient {
public:
    ~IcmpServiceEchoClient() override { close(); }

    Result set_host(std::string_view host) override {
        close();
        const auto address = parse_ipv4_address(host);
        if (!address) return not_an_address(host);
        std::memcpy(&address_, address->data(), sizeof address_);
        icmp_ = IcmpCreateFile();
        if (icmp_ == INVALID_HANDLE_VALUE) return Result::refused(system_message(GetLastError()));
        return Result::success();
    }

    Result send_request() override {
        if (icmp_ == INVALID_HANDLE_VALUE) return Result::unusable("no host");
        auto request = std::make_unique<Pending>();
        // A manual-reset event that starts unsignalled; the service signals it when the request
        // ends.
        request->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!request->event) return Result::write_failed(system_message(GetLastError()));
        // Room for the reply structure, the 32 echoed bytes, 8 more bytes and 64 spare.
        request->reply.resize(sizeof(ICMP_ECHO_REPLY) + Echo_Data_Bytes + 8 + 64);
        char data[Echo_Data_Bytes];
        for (std::size_t i = 0; i < Echo_Data_Bytes; ++i)
            data[i] = static_cast<char>('a' + i % 23);
        const DWORD sent =
            IcmpSendEcho2(icmp_, request->event, nullptr, nullptr, address_, data,
                          static_cast<WORD>(Echo_Data_Bytes), nullptr, request->reply.data(),
                          static_cast<DWORD>(request->reply.size()), Reply_Timeout_Ms);
        // With an event given, a queued request returns 0 with ERROR_IO_PENDING, and that case
        // counts as success.
        if (sent == 0 && GetLastError() != ERROR_IO_PENDING)
            return Result::write_failed(system_message(GetLastError()));
        // The request is kept so that its buffer lives on while the service may still write into
        // it.
        pending_.push_back(std::move(request));
        return Result::success();
    }

    Expected<std::optional<std::size_t>> take_answer() override {
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A zero time-out only polls; requests still running stay in the list.
            if (WaitForSingleObject((*it)->event, 0) != WAIT_OBJECT_0) {
                ++it;
                continue;
            }
            const auto& reply = (*it)->reply;
            const DWORD replies = IcmpParseReplies(const_cast<unsigned char*>(reply.data()),
                                                   static_cast<DWORD>(reply.size()));
            const auto* first = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
            // Time-outs and other failures are dropped here without being reported, and the loop
            // moves on to the next request.
            const bool answered = replies > 0 && first->Status == IP_SUCCESS;
            const std::size_t data = answered ? first->DataSize : 0;
            // The event is already signalled, so the Pending destructor's wait returns at once.
            it = pending_.erase(it);
            if (answered) return std::optional<std::size_t>(data);
        }
        return std::optional<std::size_t>{};
    }

private:
    struct Pending {
        HANDLE event = nullptr;
        std::vector<unsigned char> reply;
        // Waits up to Reply_Timeout_Ms + 1000 ms before freeing the buffer, so clearing pending_
        // in close can block that long for each request still running.
        ~Pending() {
            // The service writes into the buffer until the request has ended.
            if (event) {
                WaitForSingleObject(event, Reply_Timeout_Ms + 1000);
                CloseHandle(event);
            }
        }
    };
    static constexpr DWORD Reply_Timeout_Ms = 1000;

    void close() {
        // Pending requests are finished before the service handle they were sent on is closed.
        pending_.clear();
        if (icmp_ != INVALID_HANDLE_VALUE) IcmpCloseHandle(icmp_);
        icmp_ = INVALID_HANDLE_VALUE;
    }

    HANDLE icmp_ = INVALID_HANDLE_VALUE;
    IPAddr address_ = 0;
    std::vector<std::unique_ptr<Pending>> pending_;
};

} // namespace

std::unique_ptr<EchoClient> make_system_echo_client() {
    return std::make_unique<IcmpServiceEchoClient>();
}

#endif

} // namespace kestrion
