/*
 * Writes the official 16-column EDE layout plus its object-type, unit and state-text companion
 * files in one pass. build takes the objects from for_each_ede_object, the same walk the own
 * layout uses, and while writing each main-file line it collects the type numbers, unit codes and
 * state-text lists that the companion files then list. LineWriter pads every line to a fixed
 * column count and quotes fields as spreadsheets do; each file is encoded to Windows-1252 only
 * once all its text is built. The public builders differ only in where the ProjectDocument comes
 * from.
 */
#include "bacnet/EdeOfficial.h"

#include "bacnet/EngineeringUnits.h"
#include "bacnet/FileNotices.h"
#include "base/StringUtil.h"
#include "texts/MessageFormat.h"
#include "texts/TextEncoding.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

namespace kestrion {
namespace {

constexpr int kColumns = 16;
// The Device type number, written for the device object and always listed in the object-type file.
constexpr int kDeviceType = 8;
constexpr std::size_t kStateTexts = 16; // least texts per line of the state-text file

struct TypeName {
    int code;
    std::string_view name;
};

// Holds every number Object_Type_Code can return, plus Device, so each written type has a name.
constexpr std::array<TypeName, 20> kTypeNames = {{
    {0, "Analog Input"},
    {1, "Analog Output"},
    {2, "Analog Value"},
    {3, "Binary Input"},
    {4, "Binary Output"},
    {5, "Binary Value"},
    {8, "Device"},
    {13, "Multi-state Input"},
    {14, "Multi-state Output"},
    {19, "Multi-state Value"},
    {21, "Life Safety Point"},
    {22, "Life Safety Zone"},
    {23, "Accumulator"},
    {30, "Access Door"},
    {40, "CharacterString Value"},
    {44, "DateTime Value"},
    {45, "Integer Value"},
    {46, "Large Analog Value"},
    {47, "OctetString Value"},
    {48, "Positive Integer Value"},
}};

bool is_multi_state(int type) {
    return type == 13 || type == 14 || type == 19;
}

// One line of `fields`, filled up with empty fields to `columns`, ended by CR LF.
class LineWriter {
public:
    explicit LineWriter(char separator) : separator_(separator) {}

    std::string line(const std::vector<std::string>& fields, int columns) const {
        std::string out;
        // Fields beyond columns are dropped and missing ones stay empty, so {"A","B"} with 4
        // columns gives "A;B;;" plus CR LF.
        for (int i = 0; i < columns; ++i) {
            if (i > 0) out += separator_;
            if (i < static_cast<int>(fields.size())) out += field(fields[i]);
        }
        return out + "\r\n";
    }

private:
    std::string field(const std::string& text) const {
        // An empty field never counts as padded, so it is written without quotes.
        const bool padded = !text.empty() && (text.front() == ' ' || text.back() == ' ');
        if (text.find(separator_) == std::string::npos && text.find('"') == std::string::npos &&
            !padded)
            return text;
        // With ';' as separator, a;b becomes "a;b" and say "hi" becomes "say ""hi""".
        std::string out = "\"";
        for (char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        return out + "\"";
    }

    char separator_;
};

std::string address(bool write, const XmlRow& row) {
    std::string out = write ? "OUT" : "IN";
    const std::string position(trim(ede_one_line(row.value("Position"))));
    const std::string bit(trim(ede_one_line(row.value("Bit"))));
    const std::string length(trim(ede_one_line(row.value("Length"))));
    // Bit is only written after a Position, while Length is appended on its own; a read row with
    // Position 12, Bit 0 and Length 2 gives "IN 12.0 len 2".
    if (!position.empty()) out += " " + position + (bit.empty() ? "" : "." + bit);
    if (!length.empty()) out += " len " + length;
    return out;
}

EdeOfficialFiles build(const ProjectDocument& document, const EdeSettings& settings,
                       const TextTable& texts, char separator) {
    EdeOfficialFiles files;
    if (auto problem = file_problem(document.problem, texts, 2168, 2169)) {
        files.failure = std::move(problem);
        return files;
    }
    const LineWriter w(separator);
    const std::string device = ede_one_line(settings.device_instance);
    const std::string deviceName = ede_one_line(settings.device_name);

    std::string text = w.line({"#Engineering-Data-Exchange - B.I.G.-EU"}, kColumns);
    text += w.line({"PROJECT_NAME", ede_printable_name(settings.project_name)}, kColumns);
    text += w.line({"VERSION_OF_REFERENCEFILE", "1"}, kColumns);
    text += w.line({"TIMESTAMP_OF_LAST_CHANGE", ede_time_text(settings.time)}, kColumns);
    text += w.line({"AUTHOR_OF_LAST_CHANGE", "Tavrin"}, kColumns);
    text += w.line({"VERSION_OF_LAYOUT", "2.2"}, kColumns);
    std::vector<std::string> kinds(5, "mandatory");
    kinds.resize(kColumns, "optional");
    kinds[0] = "#mandatory";
    text += w.line(kinds, kColumns);
    text += w.line({"# keyname", "device obj.-instance", "object-name", "object-type",
                    "object-instance", "description", "present-value-default", "min-present-value",
                    "max-present-value", "settable", "supports COV", "hi-limit", "low-limit",
                    "state-text-reference", "unit-code", "vendor-specific-address"},
                   kColumns);
    // The device line uses the instance as keyname, device instance and object instance, and the
    // device name as both object name and description.
    text += w.line({device, device, deviceName, std::to_string(kDeviceType), device, deviceName},
                   kColumns);

    // Keynames compare as the file holds them ("?" for what the code page cannot hold).
    std::set<std::string> keynames{encode_windows_1252(device)};
    // std::set keeps the companion lists sorted ascending, with each code once.
    std::set<int> types{kDeviceType};
    std::set<long long> units;
    std::vector<std::vector<std::string>> stateLines; // texts per state-text reference
    const size_t nameLength = settings.desc32 ? 32 : 16;
    auto failure = for_each_ede_object(document, texts, [&](const EdeObject& o) {
        types.insert(o.type);
        const std::string name = utf8_prefix(o.mnemonic, nameLength);
        std::string keyname = device + "_" + o.mnemonic + "_" + o.instance;
        // Collisions are checked on the encoded text, so two Mnemonics that differ only in
        // characters Windows-1252 cannot hold both become "?" and clash; the device keyname is in
        // the set from the start.
        if (keynames.count(encode_windows_1252(keyname))) {
            // Appended piece by piece: g++ 12 takes "_" + a temporary string for an
            // overlapping copy when it optimises (-Wrestrict).
            keyname += '_';
            keyname += std::to_string(o.type);
            const std::string base = keyname;
            // If "1_Temp_0" is taken, a type 3 object tries "1_Temp_0_3", then "1_Temp_0_3_2",
            // "1_Temp_0_3_3" and so on.
            for (int n = 2; keynames.count(encode_windows_1252(keyname)); ++n) {
                keyname = base;
                keyname += '_';
                keyname += std::to_string(n);
            }
        }
        keynames.insert(encode_windows_1252(keyname));
        const std::string unitText(trim(o.values.value("Eng_Unit")));
        std::string unit;
        // Only a non-negative integer counts: "62" is written and listed in the unit file, while
        // "-1" or "degC" leaves the field empty and adds nothing.
        if (const auto code = parse_integer(unitText); code && *code >= 0) {
            unit = std::to_string(*code);
            units.insert(*code);
        }
        std::string stateText;
        if (is_multi_state(o.type)) {
            // Taken before push_back, so the reference equals the object's line number in the
            // state-text file, starting at 1.
            stateText = std::to_string(stateLines.size() + 1);
            const auto found = settings.state_texts.find({o.write, o.row});
            // A Multi State object without texts in the settings still gets a reference and a line
            // of empty texts.
            stateLines.push_back(found == settings.state_texts.end() ? std::vector<std::string>{}
                                                                     : found->second);
        }
        text +=
            w.line({keyname, device, name, std::to_string(o.type), o.instance, name, "", "", "",
                    o.write ? "Y" : "N", "", "", "", stateText, unit, address(o.write, o.values)},
                   kColumns);
        ++files.objects;
    });
    // A failing row discards all four texts, including what was already written.
    if (failure) return {{}, {}, {}, {}, std::move(failure), 0};
    files.main = encode_windows_1252(text);

    std::string objTypes = w.line({"#Encoding of BACnet Object Types"}, 2);
    objTypes += w.line({"#Code", "Object Type"}, 2);
    for (int type : types)
        objTypes += w.line({std::to_string(type), std::string(ede_object_type_name(type))}, 2);
    files.objTypes = encode_windows_1252(objTypes);

    std::string unitLines = w.line({"#Encoding of BACnet Engineering Units"}, 2);
    unitLines += w.line({"#Code", "Unit Text"}, 2);
    for (long long code : units)
        unitLines += w.line({std::to_string(code), std::string(Desc_Unit(code))}, 2);
    files.units = encode_windows_1252(unitLines);

    // Every line as wide as the longest list of texts, at least 16 texts wide.
    std::size_t width = kStateTexts;
    for (const auto& texts : stateLines)
        width = std::max(width, texts.size());
    // One extra column holds the reference number: a longest list of 20 texts gives 21 columns
    // titled up to "Text 20"; with no list longer than 16, the width stays at 16 texts.
    const int columns = static_cast<int>(width) + 1;
    std::vector<std::string> titles{"#Reference Number"};
    for (std::size_t i = 1; i <= width; ++i)
        titles.push_back("Text " + std::to_string(i));
    std::string states = w.line({"#State Texts"}, columns);
    states += w.line(titles, columns);
    for (std::size_t i = 0; i < stateLines.size(); ++i) {
        std::vector<std::string> fields{std::to_string(i + 1)};
        for (const std::string& t : stateLines[i])
            fields.push_back(ede_one_line(t));
        states += w.line(fields, columns);
    }
    files.stateTexts = encode_windows_1252(states);
    return files;
}

} // namespace

std::string_view ede_object_type_name(int code) {
    for (const TypeName& t : kTypeNames)
        if (t.code == code) return t.name;
    return {};
}

EdeOfficialFiles build_ede_official(std::string_view objectFileBytes, const EdeSettings& settings,
                                    const TextTable& texts, char separator) {
    ProjectDocument document;
    parse_project_document(objectFileBytes, document);
    return build(document, settings, texts, separator);
}

EdeOfficialFiles build_ede_official(const ProjectDocument& objects, const EdeSettings& settings,
                                    const TextTable& texts, char separator) {
    return build(objects, settings, texts, separator);
}

EdeOfficialFiles Build_EDE_Official(const std::filesystem::path& objectFile,
                                    const EdeSettings& settings, const TextTable& texts,
                                    char separator) {
    // Unlike the overloads that take bytes or a document, this one reads the file from disk first.
    ProjectDocument document;
    read_project_document(objectFile, document);
    return build(document, settings, texts, separator);
}

EdeCompanionNames ede_companion_names(const std::string& mainFileName) {
    std::string stem = mainFileName;
    // Only one ".csv" is removed, ignoring case.
    if (stem.size() >= 4 && ascii_upper(stem.substr(stem.size() - 4)) == ".CSV")
        stem.resize(stem.size() - 4);
    // "_EDE" is stripped only when something precedes it, so "Plant_EDE.csv" gives
    // "Plant_Units.csv" while "_EDE.csv" keeps "_EDE" as its stem.
    if (stem.size() > 4 && ascii_upper(stem.substr(stem.size() - 4)) == "_EDE")
        stem.resize(stem.size() - 4);
    return {stem + "_ObjTypes.csv", stem + "_Units.csv", stem + "_StateTexts.csv"};
}

} // namespace kestrion
