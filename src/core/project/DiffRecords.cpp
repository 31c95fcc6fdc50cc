/*
 * Turns project settings into flat lists of DiffRecord, each with a key, a place caption and named
 * field values. There are three sources: a ParGen struct, a RuleTable and the IO-Link channel
 * elements of an XML document. Captions are looked up in the TextTable by number. PanelBuilder
 * appends a record for each panel and adds fields to the last record, so a panel must come before
 * its fields. A channel's records are split into its own settings and its items, and the items are
 * keyed by their stored index and subindex or event code rather than by position.
 */
#include "project/DiffRecords.h"

#include "base/StringUtil.h"
#include "texts/MessageFormat.h"

#include <span>

namespace kestrion {

namespace {

// Text numbers of the words the diff adds to the windows' own captions.
constexpr int Text_Row = 2275;
constexpr int Text_Channel = 2276;
constexpr int Text_Unit_Code = 2277;
constexpr int Text_Layout = 2278;
constexpr int Text_Pin = 2279;

std::string dotted(const Octets& o) {
    return o[0] + "." + o[1] + "." + o[2] + "." + o[3];
}

// An index inside names gives its name; any other index, negative included, gives its number as
// text, e.g. 7 in a list of three gives "7".
std::string listed(int index, std::span<const std::string_view> names) {
    if (index >= 0 && static_cast<std::size_t>(index) < names.size())
        return std::string(names[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

class PanelBuilder {
public:
    PanelBuilder(DiffRecords& out, const TextTable& texts) : out_(out), texts_(texts) {}

    // The qualifier tells apart panels that share a caption, and it is part of the key as well.
    void panel(int caption, std::string_view qualifier = {}) {
        DiffRecord r;
        r.place = texts_[caption];
        if (!qualifier.empty()) r.place += " (" + std::string(qualifier) + ")";
        r.key = r.place;
        out_.push_back(std::move(r));
    }
    // Adds to the last record pushed, so a panel call must come first. secret is only carried
    // along in the field.
    PanelBuilder& text(int caption, std::string value, bool secret = false) {
        out_.back().fields.push_back({texts_[caption], std::move(value), secret});
        return *this;
    }
    PanelBuilder& flag(int caption, bool on) { return text(caption, check_text(on)); }
    PanelBuilder& address(int caption, const Octets& o) { return text(caption, dotted(o)); }

private:
    DiffRecords& out_;
    const TextTable& texts_;
};

// A missing attribute gives fallback; a present but empty one gives empty text.
std::string attribute(pugi::xml_node element, const char* name, const char* fallback = "") {
    const pugi::xml_attribute a = element.attribute(name);
    return a ? a.value() : fallback;
}

// Only the exact text True counts as set; "true", other text or a missing attribute gives the
// unset check text.
std::string true_flag(pugi::xml_node element, const char* name) {
    return check_text(std::string_view(element.attribute(name).value()) == "True");
}

// The stored text is compared with iequals and returned in the spelling listed here. No match,
// empty included, reads as Disable.
std::string pin4_mode(pugi::xml_node file) {
    const std::string stored = attribute(file, "Pin4Mode");
    for (const char* mode : {"Disable", "IO-Link", "DIn", "DOut"})
        if (iequals(stored, mode)) return mode;
    return "Disable";
}

// "Tank level (Index 16, SubIndex 2)": an item by its name and the key it is stored by.
std::string item_place(const std::string& channel, const std::string& page, pugi::xml_node e,
                       std::initializer_list<std::pair<const char*, std::string>> key) {
    // Key parts after the first are left out when their value is empty, e.g. name "Level", Index
    // 16 and an empty SubIndex give "..., Level (Index 16)". The first part always shows, and an
    // item without a name shows "-".
    std::string place = channel + ", " + page + ", ";
    const std::string name = e.attribute("Name").value();
    place += name.empty() ? std::string("-") : name;
    place += " (";
    bool first = true;
    for (const auto& [caption, value] : key) {
        if (value.empty() && !first) continue;
        if (!first) place += ", ";
        place += caption;
        place += " ";
        place += value;
        first = false;
    }
    return place + ")";
}

void channel_items(pugi::xml_node element, const std::string& channel, const TextTable& t,
                   DiffRecords& items) {
    for (pugi::xml_node e = element.child("Variables").child("Variable"); e;
         e = e.next_sibling("Variable")) {
        const std::string index = e.attribute("Index").value();
        const std::string sub = e.attribute("SubIndex").value();
        DiffRecord r;
        r.key = "var:" + index + "/" + sub;
        r.place =
            item_place(channel, t[1215], e, {{t[1218].c_str(), index}, {t[1219].c_str(), sub}});
        r.fields = {{t[1247], true_flag(e, "Enable")},   {t[1226], attribute(e, "Value")},
                    {t[1271], attribute(e, "Position")}, {t[1272], attribute(e, "Bit")},
                    {t[1273], true_flag(e, "On_CMD")},   {t[1274], true_flag(e, "On_Change")},
                    {t[1275], true_flag(e, "On_Timer")}, {t[1276], attribute(e, "Time")},
                    {t[1734], attribute(e, "ReadPos")},  {t[1737], attribute(e, "ReadBit")},
                    {t[1729], attribute(e, "ReadTime")}};
        items.push_back(std::move(r));
    }
    const pugi::xml_node processData = element.child("ProcessData");
    for (const bool input : {true, false}) {
        // first is the text number of a grid's first heading; the fields take headings at fixed
        // offsets from it, while the unit code uses a shared caption.
        const int first = input ? 1251 : 1261; // the headings of the two process-data grids
        for (pugi::xml_node e =
                 processData.child(input ? "ProcessDataIn" : "ProcessDataOut").child("PD_Record");
             e; e = e.next_sibling("PD_Record")) {
            const std::string id = e.attribute("VariableId").value();
            const std::string sub = e.attribute("SubIndex").value();
            DiffRecord r;
            // The in: and out: prefixes keep records of the two grids apart when they share a
            // variable id and subindex.
            r.key = std::string(input ? "in:" : "out:") + id + "/" + sub;
            r.place = item_place(channel, t[input ? 1249 : 1250], e,
                                 {{t[first].c_str(), id}, {t[first + 1].c_str(), sub}});
            r.fields = {{t[first + 5], attribute(e, "Gradient")},
                        {t[first + 6], attribute(e, "Offset")},
                        {t[Text_Unit_Code], attribute(e, "UnitCode")},
                        {t[first + 8], attribute(e, "Position")},
                        {t[first + 9], attribute(e, "Bit")}};
            items.push_back(std::move(r));
        }
    }
    for (pugi::xml_node e = element.child("Events").child("Event"); e;
         e = e.next_sibling("Event")) {
        const std::string code = e.attribute("Code").value();
        DiffRecord r;
        r.key = "event:" + code;
        r.place = item_place(channel, t[1716], e, {{t[1718].c_str(), code}});
        // Missing event attributes read as the given fallbacks (1000 for TimeOut, 0 for the rest)
        // instead of empty text.
        r.fields = {{t[1717], true_flag(e, "Enable")},
                    {t[1721], attribute(e, "TimeOut", "1000")},
                    {t[1722], attribute(e, "Position", "0")},
                    {t[1723], attribute(e, "Bit", "0")},
                    {t[1724], attribute(e, "Mnemonic", "0")}};
        items.push_back(std::move(r));
    }
}

// k counts from zero, and the caption numbers channels from one. element may be a null node: its
// children and attributes read as missing, so each field takes its fallback.
ChannelRecords one_channel(pugi::xml_node element, int k, const TextTable& t) {
    ChannelRecords out;
    const std::string channel = format_message(t[Text_Channel], {k + 1});
    const pugi::xml_node file = element.child("IODD_File");
    // A channel without its IODD_File element keeps the settings of a new channel.
    const bool stored = static_cast<bool>(file);
    // Read even when the element is missing, in which case device is empty.
    out.device = attribute(file, "FileName");
    const auto pick = [&](const char* name, const char* fallback) {
        return stored ? attribute(file, name, fallback) : std::string(fallback);
    };
    // The channel, pin 2 and pin 4 records are made for every channel, with or without a device.
    DiffRecord own;
    own.key = "channel";
    own.place = channel;
    own.fields = {{t[1214], out.device},
                  {t[1297], stored ? pin4_mode(file) : std::string("Disable")},
                  {t[1298], pick("ReadPin2", "N")},
                  {t[1731], pick("TimeOut", "")}};
    out.own.push_back(std::move(own));
    const std::string options = channel + ", " + t[1709] + ", ";
    DiffRecord pin2;
    pin2.key = "pin2";
    pin2.place = options + format_message(t[Text_Pin], {2});
    pin2.fields = {{t[1712], pick("Pin2Pos", "")},
                   {t[1713], pick("Pin2Bit", "")},
                   {t[1714], pick("Pin2Inv", "N")},
                   {t[1733], pick("Pin2InType", "None")},
                   {t[1715], pick("Pin2Mne", "")}};
    out.own.push_back(std::move(pin2));
    DiffRecord pin4;
    pin4.key = "pin4";
    pin4.place = options + format_message(t[Text_Pin], {4});
    pin4.fields = {{t[1712], pick("Pin4Pos", "")},
                   {t[1713], pick("Pin4Bit", "")},
                   {t[1714], pick("Pin4Inv", "N")},
                   {t[1715], pick("Pin4Mne", "")}};
    out.own.push_back(std::move(pin4));
    if (out.device.empty()) return out; // the editor stores no items without a device
    DiffRecord layout;
    layout.key = "layout";
    layout.place = channel + ", " + t[1248];
    const pugi::xml_node processData = element.child("ProcessData");
    std::string condition = processData.child("processDataCondition").text().get();
    // The editor reads a missing or unreadable layout as the first one.
    const auto number = parse_integer(trim(condition));
    // Whatever number is read is written back in plain form, so two spellings of one number
    // compare equal.
    layout.fields = {{t[Text_Layout], number ? std::to_string(*number) : std::string("0")}};
    out.own.push_back(std::move(layout));
    channel_items(element, channel, t, out.items);
    return out;
}

} // namespace

DiffRecords pargen_records(const ParGen& p, const TextTable& t) {
    DiffRecords out;
    PanelBuilder b(out, t);
    // The records follow the order of the calls here, each panel followed by its fields.
    b.panel(1085);
    b.text(1086, p.Eth_Conn_Device_Name)
        .flag(1088, p.Eth_Conn_DHCP_Cable)
        .flag(1092, p.Eth_Conn_Enable_DNS)
        .address(1094, p.Eth_Conn_Primary_DNS)
        .address(1099, p.Eth_Conn_Secondary_DNS);
    b.panel(1040);
    b.text(1041, p.IOLink_SelectDevice);
    b.panel(774);
    b.text(775, listed(p.BACnet_Type, BACnet_Type_Names))
        .flag(815, p.BACnet_Desc_Chars_Limit)
        .flag(1126, p.BACnet_EN_BBMD)
        .flag(1128, p.BACnet_EN_FDR);
    // Both qualified panels repeat caption 774 and differ only by their type names, which keeps
    // their keys apart.
    b.panel(774, BACnet_Type_Names[0]);
    b.address(777, p.BACnet_IP)
        .address(782, p.BACnet_SM)
        .flag(787, p.BACnet_EN_GAT)
        .address(787, p.BACnet_GAT)
        .text(793, p.BACnet_PORT)
        .text(795, p.BACnet_NAME_STA)
        .text(797, p.BACnet_DEV_IDE);
    b.panel(774, BACnet_Type_Names[1]);
    b.text(799, listed(p.BACnet_Ser_Baudrate, Baudrate_Names))
        .text(801, listed(p.BACnet_Ser_Parity, Parity_Names))
        .text(803, p.BACnet_Ser_NAME_STA)
        .text(805, p.BACnet_Ser_ID)
        .text(807, p.BACnet_Ser_Max_Master)
        .text(809, p.BACnet_Ser_Max_Info_Frames)
        .text(811, p.BACnet_Ser_DEV_IDE)
        .text(813, p.BACnet_Ser_Network);
    b.panel(433);
    b.address(434, p.Ethernet_IP)
        .address(439, p.Ethernet_SM)
        .flag(444, p.Ethernet_EN_GAT)
        .address(444, p.Ethernet_GAT);
    b.panel(1070);
    // The web server password is the one field marked secret.
    b.text(1071, p.WebServer_Username).text(1073, p.WebServer_Password, true);
    return out;
}

DiffRecords table_records(const RuleTable& rows, const std::string& table, const TextTable& t) {
    DiffRecords out;
    std::vector<std::string> captions;
    // A column's caption is a text number when caption_text is set, otherwise its fixed text; it
    // is worked out once for all rows.
    for (const Column& c : rows.columns())
        captions.push_back(c.caption_text ? t[c.caption_text] : c.fixed_caption);
    // Rows past the last one written hold nothing: a table of 2000 rows read from a short
    // file is walked only as far as the file filled it.
    for (int r = 0; r < rows.written_end(); ++r) {
        const std::vector<std::string>& cells = rows.row(r);
        // In use as the row operations count it: some cell outside the check boxes holds text.
        bool used = false;
        // Check-box cells never mark a row as used, so a row with only a ticked box gives no
        // record.
        for (std::size_t c = 0; c < cells.size() && !used; ++c)
            used = rows.columns()[c].kind != ColumnKind::CheckBox && !trim(cells[c]).empty();
        if (!used) continue;
        DiffRecord record;
        // The key is the zero-based row index, while the place numbers rows from one.
        record.key = std::to_string(r);
        record.place = format_message(t[Text_Row], {table, r + 1});
        record.fields.reserve(cells.size());
        // Every cell of a used row becomes a field, empty ones included, one for each column.
        for (std::size_t c = 0; c < cells.size(); ++c)
            record.fields.push_back({captions[c], cells[c]});
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<ChannelRecords> channel_records(pugi::xml_node root, std::size_t count,
                                            const TextTable& texts) {
    std::vector<ChannelRecords> out;
    int k = 0;
    // Channels in the document come first, in their order.
    for (pugi::xml_node element = root.child("IO-Link_Channels").child("Channel"); element;
         element = element.next_sibling("Channel"), ++k)
        out.push_back(one_channel(element, k, texts));
    // Null-node channels then fill the list up to count, numbered on from there, e.g. 2 stored
    // channels and count 4 add channels 3 and 4 with new-channel settings. Channels beyond count
    // are all kept.
    while (out.size() < count)
        out.push_back(one_channel(pugi::xml_node(), static_cast<int>(out.size()), texts));
    return out;
}

} // namespace kestrion
