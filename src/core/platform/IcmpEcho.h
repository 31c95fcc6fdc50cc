#pragma once
#include "base/Result.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace kestrion {

// Sends ICMP echo requests ("ping") to one IPv4 host and picks up the answers without ever
// blocking, so the caller decides how long to wait and keeps its windows running meanwhile.
// The update dialog holds one through this interface, so tests can answer in its place.
class EchoClient {
public:
    virtual ~EchoClient() = default;

    // Makes `host`, a dotted IPv4 address ("192.168.2.205": four decimal numbers 0 to 255,
    // digits only), the target of the following requests. Unusable when `host` is no such
    // address; Refused, with the system's reason, when this process may not send echo
    // requests at all.
    virtual Result set_host(std::string_view host) = 0;

    // Sends one echo request to the host. A host that cannot be reached is not a failure
    // here: it simply never answers. Failures carry the system's reason.
    virtual Result send_request() = 0;

    // The answer to a request sent since set_host, if one has come in: the number of data
    // bytes it carried. Nullopt while none has come. Never waits.
    virtual Expected<std::optional<std::size_t>> take_answer() = 0;
};

// The echo client of this system. On Linux it uses an unprivileged ICMP datagram socket
// where the system allows one (net.ipv4.ping_group_range), otherwise a raw socket (root or
// CAP_NET_RAW); when neither is permitted, set_host says so with both reasons.
std::unique_ptr<EchoClient> make_system_echo_client();

// Data bytes every request carries.
inline constexpr std::size_t Echo_Data_Bytes = 32;

// Reads a dotted IPv4 address strictly: four parts of one to three decimal digits, each 0
// to 255, nothing else. Leading zeros count as decimal ("010" is 10). Nullopt otherwise.
std::optional<std::array<unsigned char, 4>> parse_ipv4_address(std::string_view text);

} // namespace kestrion
