/*
 * Writes the program's own seven-column EDE layout and provides the pieces the official layout
 * shares with it. for_each_ede_object walks the read table and then the write table of the object
 * file, checks each row for the three needed values and numbers instances per type. build turns
 * each visited object into one CSV line under a fixed header and encodes the whole text to
 * Windows-1252 only at the end. The three public builders differ only in where the ProjectDocument
 * comes from: a path, bytes, or a document already read.
 */
#include "bacnet/EdeFile.h"

#include "bacnet/FileNotices.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "texts/MessageFormat.h"
#include "texts/TextEncoding.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <map>

namespace kestrion {
namespace {

struct TypeCode {
    std::string_view name;
    int code;
};

// Data Type names as the object file writes them, in upper case, mapped to BACnet type numbers;
// every number here also has a name in the official layout's type table.
constexpr std::array<TypeCode, 19> kTypeCodes = {{
    {"ANALOG INPUT", 0},
    {"ANALOG OUT", 1},
    {"ANALOG VALUE", 2},
    {"BINARY INPUT", 3},
    {"BINARY OUT", 4},
    {"BINARY VALUE", 5},
    {"MULTI STATE INPUT", 13},
    {"MULTI STATE OUTPUT", 14},
    {"MULTI STATE VALUE", 19},
    {"LIFE SAFETY POINT", 21},
    {"LIFE SAFETY ZONE", 22},
    {"ACCUMULATOR", 23},
    {"ACCESS DOOR", 30},
    {"CHARACTERSTRING VALUE", 40},
    {"DATETIME VALUE", 44},
    {"INTEGER VALUE", 45},
    {"LARGE ANALOG VALUE", 46},
    {"OCTET STRING", 47},
    {"POSITIVE INTEGER VALUE", 48},
}};

// Zero-pads to at least two digits, so 7 gives "07"; the 16-byte buffer holds any int.
std::string two_digits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

} // namespace

std::string ede_one_line(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

std::string ede_printable_name(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // C0 control bytes and DEL become one "?" each, so "A\tB" gives "A?B".
        if (c < 0x20 || c == 0x7F) {
            out += '?';
        } else if (c == 0xC2 && i + 1 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            out += '?'; // U+0080 to U+009F, the second set of control characters
            // Skips the continuation byte so the two-byte UTF-8 sequence yields a single "?".
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ede_time_text(const EdeTimeStamp& t) {
    return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second) + " " +
           two_digits(t.day) + "/" + two_digits(t.month) + "/" + std::to_string(t.year);
}

namespace {

std::string header(const EdeSettings& s) {
    const std::string stamp = ede_time_text(s.time);
    return "PROJECT_NAME; Tavrin--" + ede_printable_name(s.project_name) +
           ";;;;;;\r\n"
           "VERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
           "TIMESTAMP_OF_LAST_CHANGE;" +
           stamp +
           ";;;;;;\r\n"
           "AUTHOR_OF_LAST_CHANGE;Tavrin;;;;;;\r\n"
           "VERSION_OF_LAYOUT;2;;;;;;\r\n"
           "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n"
           "# keyname;device obj.-instance;object-name;object-type;object-instance;"
           "description;unit-code;\r\n";
}

} // namespace

// Unknown names fall through to 0, so they are written with the Analog Input type number.
int Object_Type_Code(std::string_view dataType) {
    const std::string name = ascii_upper(trim(dataType));
    for (const TypeCode& t : kTypeCodes)
        if (t.name == name) return t.code;
    return 0;
}

EdeTimeStamp current_time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // localtime_s and localtime_r take their arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections.
    return {local.tm_hour, local.tm_min,     local.tm_sec,
            local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

namespace {

EdeBuild build(const ProjectDocument& document, const EdeSettings& settings,
               const TextTable& texts) {
    // When the document carries a problem, file_problem's finding is returned with empty bytes and
    // no header.
    if (auto problem = file_problem(document.problem, texts, 2168, 2169))
        return {{}, std::move(problem)};

    std::string text = header(settings);
    std::size_t objects = 0;
    const size_t nameLength = settings.desc32 ? 32 : 16;
    const std::string device = ede_one_line(settings.device_instance);
    auto failure = for_each_ede_object(document, texts, [&](const EdeObject& o) {
        // Only the object-name and description columns use the cut name; the keyname keeps the
        // full Mnemonic.
        const std::string name = utf8_prefix(o.mnemonic, nameLength);
        // Device 1, Mnemonic "Temp", instance "0", type 0 and Eng_Unit "62" give
        // 1_Temp_0;1;Temp;0;0;Temp;62;
        text += device + "_" + o.mnemonic + "_" + o.instance + ";" + device + ";" + name + ";" +
                std::to_string(o.type) + ";" + o.instance + ";" + name + ";" +
                ede_one_line(o.values.value("Eng_Unit")) + ";\r\n";
        ++objects;
    });
    // On failure the text built so far is dropped and objects stays 0.
    if (failure) return {{}, std::move(failure)};
    return {encode_windows_1252(text), std::nullopt, objects};
}

} // namespace

std::optional<Finding> for_each_ede_object(const ProjectDocument& document, const TextTable& texts,
                                           const std::function<void(const EdeObject&)>& visit) {
    // operator[] creates a missing type at 0, and the post-increment hands out 0, 1, 2 and so on:
    // two Analog Inputs in the read table and one in the write table get 0, 1 and 2.
    std::map<int, long long> instances; // per type number, across both sections
    const std::pair<const char*, int> sections[] = {{"BACnet_in_Read", 2108},
                                                    {"BACnet_in_Write", 2109}};
    for (const auto& [element, sectionText] : sections) {
        const bool write = sectionText == 2109;
        const std::vector<XmlRow> rows = read_rows(document.root().child(element));
        for (size_t r = 0; r < rows.size(); ++r) {
            const XmlRow& row = rows[r];
            // The needed names are checked in this order, so a row lacking both Eng_Unit and
            // Mnemonic is reported for Eng_Unit.
            for (const char* needed : {"Data_Type", "Eng_Unit", "Mnemonic"})
                if (!row.has(needed)) {
                    Finding f = make_finding(
                        texts, 2165, Severity::Error,
                        {static_cast<long long>(r + 1), texts[sectionText], std::string(needed)});
                    f.page = write ? 1 : 0;
                    f.row = static_cast<int>(r);
                    return f;
                }
            const int type = Object_Type_Code(row.value("Data_Type"));
            // values refers into the local rows vector, so visit must not keep the EdeObject past
            // the call.
            visit({write, r, row, type, std::to_string(instances[type]++),
                   ede_one_line(row.value("Mnemonic"))});
        }
    }
    return std::nullopt;
}

EdeBuild Build_EDE_File(const std::filesystem::path& objectFile, const EdeSettings& settings,
                        const TextTable& texts) {
    ProjectDocument document;
    read_project_document(objectFile, document);
    return build(document, settings, texts);
}

EdeBuild build_ede(std::string_view objectFileBytes, const EdeSettings& settings,
                   const TextTable& texts) {
    ProjectDocument document;
    parse_project_document(objectFileBytes, document);
    return build(document, settings, texts);
}

EdeBuild build_ede(const ProjectDocument& objects, const EdeSettings& settings,
                   const TextTable& texts) {
    return build(objects, settings, texts);
}

std::filesystem::path ede_file_name(const std::filesystem::path& chosen) {
    const std::string name = path_text(chosen);
    // Only the last four characters are compared, ignoring case: "plant.CSV" is kept, "plant.txt"
    // becomes "plant.txt.csv".
    if (name.size() >= 4 && ascii_upper(name.substr(name.size() - 4)) == ".CSV") return chosen;
    return text_path(name + ".csv");
}

} // namespace kestrion
