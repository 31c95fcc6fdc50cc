/*
 * Checks a parameter set in a fixed order and turns the first broken rule into a finding.
 * first_failing_rule returns the number of the text for the failing rule, Controllo_Dati turns it
 * into a finding with make_finding, and Check_ParGen_File reports it after the notices that
 * loading the file produced.
 */
#include "params/ParGenCheck.h"

#include "base/StringUtil.h"
#include "params/ParGenFile.h"
#include "texts/MessageFormat.h"

namespace kestrion {
namespace {

bool in_range(std::string_view text, NumberRange range) {
    // Text that is no number counts as -1, so it fails every range, since all of them start at 0
    // or 1.
    const long long n = number_or_minus_one(text);
    return n >= range.low && n <= range.high;
}

// Index of the first octet outside 0..255, if any.
std::optional<int> bad_octet(const Octets& octets) {
    for (int i = 0; i < 4; ++i)
        if (!in_range(octets[static_cast<size_t>(i)], Octet_Range)) return i;
    return std::nullopt;
}

// A group of four octets has four consecutive texts, one per octet.
std::optional<int> octet_rule(const Octets& octets, int firstText) {
    // For example a third Ethernet_IP octet of "300" gives text 858 + 2 = 860.
    if (const auto i = bad_octet(octets)) return firstText + *i;
    return std::nullopt;
}

bool valid_bacnet_port(std::string_view text) {
    const long long n = number_or_minus_one(text);
    return in_range(text, BACnet_Port_Range) && n != 10000 && n != 10001;
}

std::optional<int> first_failing_rule(const ParGen& p) {
    // The DNS and gateway octets are checked only while their enabling flag is set.
    if (p.Eth_Conn_Enable_DNS) {
        if (auto t = octet_rule(p.Eth_Conn_Primary_DNS, 1113)) return t;
        if (auto t = octet_rule(p.Eth_Conn_Secondary_DNS, 1117)) return t;
    }
    if (auto t = octet_rule(p.Ethernet_IP, 858)) return t;
    if (auto t = octet_rule(p.Ethernet_SM, 862)) return t;
    if (p.Ethernet_EN_GAT)
        if (auto t = octet_rule(p.Ethernet_GAT, 866)) return t;
    // The Ethernet TCP and UDP ports (texts 874, 875) are checked only while their fields
    // are shown, and this model never shows them.

    if (p.is_mstp()) {
        // An MS/TP set returns here, so the BACnet/IP rules never apply to it; within each group
        // the order decides which of several errors is reported.
        if (Check_Device_Name(p.BACnet_Ser_NAME_STA)) return 940;
        if (!in_range(p.BACnet_Ser_ID, MAC_Address_Range)) return 942;
        if (!in_range(p.BACnet_Ser_Max_Master, Max_Master_Range)) return 943;
        if (!in_range(p.BACnet_Ser_Max_Info_Frames, Max_Info_Frames_Range)) return 944;
        if (!in_range(p.BACnet_Ser_DEV_IDE, Device_Identifier_Range)) return 945;
        if (!in_range(p.BACnet_Ser_Network, Network_Range)) return 946;
        return std::nullopt;
    }
    if (auto t = octet_rule(p.BACnet_IP, 927)) return t;
    if (auto t = octet_rule(p.BACnet_SM, 931)) return t;
    if (p.BACnet_EN_GAT)
        if (auto t = octet_rule(p.BACnet_GAT, 935)) return t;
    // A port outside 0 to 65535, no number, 10000 or 10001 fails.
    if (!valid_bacnet_port(p.BACnet_PORT)) return 939;
    if (Check_Device_Name(p.BACnet_NAME_STA)) return 940;
    if (!in_range(p.BACnet_DEV_IDE, Device_Identifier_Range)) return 941;
    return std::nullopt;
}

} // namespace

bool Check_Device_Name(std::string_view name) {
    for (char c : name) {
        // Any other byte, including every byte of a multibyte UTF-8 character, makes the name bad.
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok) return true;
    }
    return false;
}

std::optional<Finding> Controllo_Dati(const ParGen& values, const TextTable& texts) {
    if (const auto number = first_failing_rule(values)) return make_finding(texts, *number);
    return std::nullopt;
}

std::vector<Finding> Check_ParGen_File(const std::filesystem::path& file, const TextTable& texts) {
    const ParGenLoad load = load_ParGen(file);
    std::vector<Finding> findings;
    for (const auto& notice : load.notices)
        findings.push_back(describe(notice, texts));
    // Defaults stand in for an unreadable file; checking them would only say "fine".
    if (load.source == ParGenSource::Unreadable || load.source == ParGenSource::Malformed)
        return findings;
    // For a missing file load_ParGen returns a default load with no notices, whose values are
    // checked here.
    if (auto error = Controllo_Dati(load.values, texts)) findings.push_back(std::move(*error));
    return findings;
}

} // namespace kestrion
