/*
 * Reads, writes and reports on ParGen.xml. parse_ParGen fills a default ParGen from whichever
 * elements are present, recording a notice for each value it had to replace or shorten;
 * load_ParGen adds the file layer of missing and unreadable files. ParGen_xml writes every element
 * in a fixed order, including fixed ones this model never reads, and save_ParGen stores that text.
 * describe turns each notice into a finding, and Get_Type_BACnet reads only the BACnet type.
 */
#include "params/ParGenFile.h"
#include "platform/FileRead.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "texts/MessageFormat.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

#include <climits>
#include <initializer_list>
#include <span>

namespace kestrion {
namespace {

// Elements the converter of this model never uses; they are written with fixed values so
// that the file keeps the layout every model of the family shares, and never read back.
constexpr std::array<std::string_view, 4> kFixedEthernetDns{"192", "168", "0", "5"};

std::string numbered(const char* stem, int i) {
    // Element names count from 1: stem "Ethernet_IP" gives Ethernet_IP1 to Ethernet_IP4.
    return stem + std::to_string(i + 1);
}

class Reader {
public:
    Reader(pugi::xml_node root, std::vector<ParGenNotice>& notices)
        : root_(root), notices_(notices) {}

    void text(const char* name, std::string& value) const {
        // An absent element leaves the default value in place.
        if (auto t = child_text(root_, name)) value = std::move(*t);
    }

    void octets(const char* stem, Octets& value) const {
        for (int i = 0; i < 4; ++i)
            text(numbered(stem, i).c_str(), value[static_cast<size_t>(i)]);
    }

    // Unlike text, this assigns whatever child_flag yields, whether or not the element exists.
    void flag(const char* name, bool& value) const { value = child_flag(root_, name); }

    // A value that is not a position in the list (no number, or a number outside it)
    // would be lost on saving, so the user hears which choice takes its place.
    void index(const char* name, int& value, std::span<const std::string_view> list) const {
        const auto t = child_text(root_, name);
        if (!t || trim(*t).empty()) return; // nothing there to lose
        const auto n = parse_integer(*t);
        // With a list of three names, "2" is taken, while "3", "-1" or "x" leave the value and add
        // a notice naming the choice at the value already held.
        if (n && *n >= 0 && *n < static_cast<long long>(list.size())) {
            value = static_cast<int>(*n);
            return;
        }
        notices_.push_back({ParGenNotice::Kind::OutOfList, name, *t,
                            std::string(list[static_cast<size_t>(value)])});
    }

private:
    pugi::xml_node root_;
    std::vector<ParGenNotice>& notices_;
};

// Counted as the edit fields count: an accented letter is one, a character beyond the
// Basic Multilingual Plane (a four-byte sequence) is two.
void fit(const char* name, std::string& value, size_t maxChars,
         std::vector<ParGenNotice>& notices) {
    size_t chars = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        // Continuation bytes are skipped, so each character is counted once, at its lead byte.
        if ((byte & 0xC0) == 0x80) continue;
        chars += byte >= 0xF0 ? 2 : 1;
        if (chars > maxChars) {
            // The cut falls on a lead byte, so no sequence is split: with a limit of 3, "a", "é"
            // (two bytes) and a four-byte character count 1, 2 and 4, and the value is cut to its
            // first three bytes, "aé".
            notices.push_back({ParGenNotice::Kind::TooLong, name, value, value.substr(0, i)});
            value.resize(i);
            return;
        }
    }
}

} // namespace

ParGenLoad parse_ParGen(std::string_view bytes) {
    ParGenLoad out;
    out.source = ParGenSource::Read;
    pugi::xml_document doc;
    // A malformed document reads no element at all, so every value keeps its default.
    if (Result loaded = load_xml(doc, bytes); !loaded) {
        out.source = ParGenSource::Malformed;
        out.problem = std::move(loaded); // what is wrong and where, for whoever reports it
        out.notices.push_back({ParGenNotice::Kind::NotXml, "", "", ""});
        return out;
    }
    ParGen& p = out.values;
    const Reader r(first_element(doc), out.notices);

    r.text("Eth_Conn_Device_Name", p.Eth_Conn_Device_Name);
    r.flag("Eth_Conn_DHCP_Cable", p.Eth_Conn_DHCP_Cable);
    // Always false, whatever the file holds; ParGen_xml also writes it as false.
    p.Eth_Conn_DHCP_WiFi = false;
    r.flag("Eth_Conn_Enable_DNS", p.Eth_Conn_Enable_DNS);
    r.octets("Eth_Conn_Primary_DNS", p.Eth_Conn_Primary_DNS);
    r.octets("Eth_Conn_Secondary_DNS", p.Eth_Conn_Secondary_DNS);

    r.octets("Ethernet_IP", p.Ethernet_IP);
    r.octets("Ethernet_SM", p.Ethernet_SM);
    r.octets("Ethernet_GAT", p.Ethernet_GAT);
    r.flag("Ethernet_EN_GAT", p.Ethernet_EN_GAT);

    r.index("BACnet_Type", p.BACnet_Type, BACnet_Type_Names);
    r.octets("BACnet_IP", p.BACnet_IP);
    r.octets("BACnet_SM", p.BACnet_SM);
    r.octets("BACnet_GAT", p.BACnet_GAT);
    r.flag("BACnet_EN_GAT", p.BACnet_EN_GAT);
    r.text("BACnet_PORT", p.BACnet_PORT);
    r.text("BACnet_NAME_STA", p.BACnet_NAME_STA);
    r.text("BACnet_DEV_IDE", p.BACnet_DEV_IDE);
    r.index("BACnet_Ser_Baudrate", p.BACnet_Ser_Baudrate, Baudrate_Names);
    r.index("BACnet_Ser_Parity", p.BACnet_Ser_Parity, Parity_Names);
    r.text("BACnet_Ser_ID", p.BACnet_Ser_ID);
    r.text("BACnet_Ser_NAME_STA", p.BACnet_Ser_NAME_STA);
    r.text("BACnet_Ser_Max_Master", p.BACnet_Ser_Max_Master);
    r.text("BACnet_Ser_Max_Info_Frames", p.BACnet_Ser_Max_Info_Frames);
    r.text("BACnet_Ser_DEV_IDE", p.BACnet_Ser_DEV_IDE);
    r.text("BACnet_Ser_Network", p.BACnet_Ser_Network);
    r.flag("BACnet_Desc_Chars_Limit", p.BACnet_Desc_Chars_Limit);
    r.flag("BACnet_EN_BBMD", p.BACnet_EN_BBMD);
    r.flag("BACnet_EN_FDR", p.BACnet_EN_FDR);

    r.text("WebServer_Username", p.WebServer_Username);
    r.text("WebServer_Password", p.WebServer_Password);

    // The variant list depends on the type, so the type must be known first.
    std::string stored;
    r.text("IOLink_SelectDevice", stored);
    // The match ignores case and returns the list's spelling; a stored name not in the list of
    // this type becomes the list's first name.
    p.IOLink_SelectDevice = Select_Device(stored, p.BACnet_Type);

    // Shortening runs after all reads, so its notices follow any out-of-list notices.
    fit("Eth_Conn_Device_Name", p.Eth_Conn_Device_Name, Max_Host_Name, out.notices);
    fit("BACnet_NAME_STA", p.BACnet_NAME_STA, Max_BACnet_Device_Name, out.notices);
    fit("BACnet_Ser_NAME_STA", p.BACnet_Ser_NAME_STA, Max_BACnet_Device_Name, out.notices);
    fit("WebServer_Username", p.WebServer_Username, Max_WebServer_Text, out.notices);
    fit("WebServer_Password", p.WebServer_Password, Max_WebServer_Text, out.notices);
    return out;
}

ParGenLoad load_ParGen(const std::filesystem::path& file) {
    const auto bytes = read_file(file);
    // A missing file gives the default load, with no notice and no problem.
    if (bytes.result().kind() == Result::Kind::Missing) return {};
    if (!bytes) {
        ParGenLoad out;
        out.source = ParGenSource::Unreadable;
        out.problem = bytes.result();
        out.notices.push_back({ParGenNotice::Kind::Unreadable, "", bytes.result().reason(), ""});
        return out;
    }
    ParGenLoad out = parse_ParGen(*bytes);
    // The file's path is attached to the problem only when there is one.
    if (!out.problem.ok()) out.problem = std::move(out.problem).in_file(path_text(file));
    return out;
}

std::string ParGen_xml(const ParGen& p) {
    pugi::xml_document doc;
    pugi::xml_node root = start_project_document(doc, "Par_Gen");

    const auto octets = [&](const char* stem, const auto& values) {
        for (int i = 0; i < 4; ++i)
            append_text(root, numbered(stem, i).c_str(), values[static_cast<size_t>(i)]);
    };
    const auto index = [&](const char* name, int value) {
        append_text(root, name, std::to_string(value));
    };

    append_text(root, "Eth_Conn_Device_Name", p.Eth_Conn_Device_Name);
    append_flag(root, "Eth_Conn_DHCP_Cable", p.Eth_Conn_DHCP_Cable);
    append_flag(root, "Eth_Conn_DHCP_WiFi", false);
    append_flag(root, "Eth_Conn_Enable_DNS", p.Eth_Conn_Enable_DNS);
    octets("Eth_Conn_Primary_DNS", p.Eth_Conn_Primary_DNS);
    octets("Eth_Conn_Secondary_DNS", p.Eth_Conn_Secondary_DNS);
    // The written order differs from the read order; reading looks elements up by name, so the
    // order matters only to the layout of the file.
    append_text(root, "IOLink_SelectDevice", p.IOLink_SelectDevice);
    octets("Ethernet_IP", p.Ethernet_IP);
    octets("Ethernet_SM", p.Ethernet_SM);
    octets("Ethernet_GAT", p.Ethernet_GAT);
    append_flag(root, "Ethernet_EN_GAT", p.Ethernet_EN_GAT);
    // Fixed elements: the same values go out on every save and are never read back.
    octets("Ethernet_DNS", kFixedEthernetDns);
    append_flag(root, "Ethernet_EN_DNS", false);
    append_text(root, "Ethernet_TCP_Port", "");
    append_text(root, "Ethernet_UDP_Port", "");
    // Indexes are written as decimal positions, the form Reader::index reads back.
    index("BACnet_Type", p.BACnet_Type);
    octets("BACnet_IP", p.BACnet_IP);
    octets("BACnet_SM", p.BACnet_SM);
    octets("BACnet_GAT", p.BACnet_GAT);
    append_flag(root, "BACnet_EN_GAT", p.BACnet_EN_GAT);
    append_text(root, "BACnet_PORT", p.BACnet_PORT);
    append_text(root, "BACnet_NAME_STA", p.BACnet_NAME_STA);
    append_text(root, "BACnet_DEV_IDE", p.BACnet_DEV_IDE);
    index("BACnet_Ser_Baudrate", p.BACnet_Ser_Baudrate);
    index("BACnet_Ser_Parity", p.BACnet_Ser_Parity);
    append_text(root, "BACnet_Ser_ID", p.BACnet_Ser_ID);
    append_text(root, "BACnet_Ser_NAME_STA", p.BACnet_Ser_NAME_STA);
    append_text(root, "BACnet_Ser_Max_Master", p.BACnet_Ser_Max_Master);
    append_text(root, "BACnet_Ser_Max_Info_Frames", p.BACnet_Ser_Max_Info_Frames);
    append_text(root, "BACnet_Ser_DEV_IDE", p.BACnet_Ser_DEV_IDE);
    append_text(root, "BACnet_Ser_Network", p.BACnet_Ser_Network);
    append_flag(root, "BACnet_Desc_Chars_Limit", p.BACnet_Desc_Chars_Limit);
    append_flag(root, "BACnet_EN_BBMD", p.BACnet_EN_BBMD);
    append_flag(root, "BACnet_EN_FDR", p.BACnet_EN_FDR);
    append_text(root, "WebServer_Username", p.WebServer_Username);
    append_text(root, "WebServer_Password", p.WebServer_Password);
    return xml_bytes(doc);
}

Result save_ParGen(const std::filesystem::path& file, const ParGen& values) {
    return write_file_atomically(file, ParGen_xml(values), LinkPolicy::Replace);
}

Finding describe(const ParGenNotice& notice, const TextTable& texts) {
    switch (notice.kind) {
    case ParGenNotice::Kind::Unreadable:
        // An Unreadable notice carries the reason for the failed read in its stored field.
        return make_finding(texts, 1135, Severity::Error, {notice.stored});
    case ParGenNotice::Kind::NotXml:
        return make_finding(texts, 1130, Severity::Error);
    case ParGenNotice::Kind::OutOfList: {
        return make_finding(texts, 1131, Severity::Warning,
                            {notice.element, notice.stored, notice.used});
    }
    case ParGenNotice::Kind::TooLong: {
        return make_finding(texts, 1132, Severity::Warning, {notice.element, notice.used});
    }
    }
    // Reached only for a kind value outside the enumeration.
    return make_finding(texts, 1130, Severity::Error);
}

int Get_Type_BACnet(const std::filesystem::path& file) {
    ProjectDocument document;
    read_project_document(file, document);
    // A missing or unreadable project document counts as type 0.
    if (document.missing || !document.problem.ok()) return 0;
    const auto text = child_text(document.root(), "BACnet_Type");
    const auto type = text ? parse_integer(*text) : std::nullopt;
    // An absent, non-numeric or out-of-int value also gives 0; any int value is returned without
    // checking it against BACnet_Type_Names.
    if (!type || *type < INT_MIN || *type > INT_MAX) return 0;
    return static_cast<int>(*type);
}

} // namespace kestrion
