#include "bacnet/ObjectTableCheck.h"

#include "bacnet/ObjectTable.h"
#include "bacnet/ObjectTableFile.h"
#include "base/StringUtil.h"
#include "table/RowOperations.h"

#include <span>
#include <string_view>

namespace kestrion {
namespace {

// The Length a type allows, and the text that says so; a type without a range is not
// tested (an Integer Value in the read table).
struct LengthRule {
    std::string_view type;
    int min;
    int max;
    int text;
};

constexpr LengthRule kReadLengths[] = {
    {"Analog Input", 1, 4, 2135},
    {"Analog Value", 1, 4, 2138},
    {"Positive Integer Value", 1, 4, 2136},
    {"Large Analog Value", 1, 8, 2137},
    {"Multi State Input", 1, 4, 2139},
    {"Multi State Value", 1, 4, 2140},
    {"Life Safety Point", 1, 2, 2141},
    {"Life Safety Zone", 1, 2, 2142},
    {"Access Door", 1, 1, 2143},
    {"Accumulator", 1, 4, 2144},
};

constexpr LengthRule kWriteLengths[] = {
    {"Analog Out", 1, 4, 2149},
    {"Analog Value", 1, 4, 2150},
    {"Positive Integer Value", 1, 4, 2151},
    {"Large Analog Value", 1, 8, 2152},
    {"Integer Value", 1, 4, 2153},
    {"Multi State Output", 1, 4, 2154},
    {"Multi State Value", 1, 4, 2155},
    {"Access Door", 1, 1, 2156},
};

// Texts of one table: an empty Data Type before data, unit, position, start bit, last byte.
struct SectionTexts {
    int gap;
    int unit;
    int position;
    int bit;
    int last_byte;
};

struct Section {
    const RuleTable& table;
    int page;
    int bytes;
    SectionTexts texts;
    std::span<const LengthRule> lengths;
    std::string_view binary[2];
};

Finding row_finding(const TextTable& texts, const Section& s, int row, int text, int column,
                    const std::string& tail = {}) {
    Finding f;
    f.text_number = text;
    f.message = texts[2132] + std::to_string(row + 1) + texts[text] + tail;
    f.severity = Severity::Error;
    f.page = s.page;
    f.row = row;
    f.column = column;
    return f;
}

std::optional<Finding> check_row(const Section& s, int row, const TextTable& texts) {
    const RuleTable& t = s.table;
    const std::string& type = t.cell(row, Col_Data_Type);

    const long long unit = number_or_minus_one(t.cell(row, Col_Eng_Unit));
    if (unit < 0 || unit > 65535) return row_finding(texts, s, row, s.texts.unit, Col_Eng_Unit);

    const long long position = number_or_minus_one(t.cell(row, Col_Position));
    if (position < 0 || position >= s.bytes)
        return row_finding(texts, s, row, s.texts.position, Col_Position,
                           std::to_string(s.bytes - 1));

    // Bytes from Position to the object's last byte: the byte itself for a binary object.
    long long length = 1;
    if (type == s.binary[0] || type == s.binary[1]) {
        if (t.cell(row, Col_Bit).empty()) return row_finding(texts, s, row, s.texts.bit, Col_Bit);
    } else {
        length = parse_integer(t.cell(row, Col_Length)).value_or(0);
        for (const LengthRule& rule : s.lengths)
            if (type == rule.type && (length < rule.min || length > rule.max))
                return row_finding(texts, s, row, rule.text, Col_Length);
    }
    // The last byte, Position + Length - 1, must lie below the table's bytes; compared as
    // the room left after Position, so that a huge Length of a type without a range cannot
    // wrap round to a small last byte.
    if (length > s.bytes - position)
        return row_finding(texts, s, row, s.texts.last_byte, Col_Length);
    return std::nullopt;
}

} // namespace

std::optional<Finding> Controllo_dati(const RuleTable& read, const RuleTable& write,
                                      bool descLength, const TextTable& texts) {
    const Section sections[] = {
        {read,
         0,
         NByte_IN,
         {2230, 2133, 2134, 2145, 2146},
         kReadLengths,
         {"Binary Input", "Binary Value"}},
        {write,
         1,
         NByte_OUT,
         {2231, 2147, 2148, 2157, 2158},
         kWriteLengths,
         {"Binary Out", "Binary Value"}},
    };
    // A table ends at its first empty Data Type when it is saved: a gap before rows that
    // hold data is refused first, as the row tests below would stop at it and the save
    // would drop what follows.
    for (const Section& s : sections)
        if (const auto gap = first_gap(s.table, Col_Data_Type))
            return row_finding(texts, s, *gap, s.texts.gap, Col_Data_Type);
    long long objects = 0;
    for (const Section& s : sections) {
        const int rows = object_count(s.table);
        for (int row = 0; row < rows; ++row) {
            ++objects;
            if (auto failure = check_row(s, row, texts)) return failure;
        }
    }
    const int limit = object_rows(descLength);
    if (objects > limit) {
        Finding f;
        f.text_number = 2159;
        f.message = texts[2159] + std::to_string(limit);
        return f;
    }
    return std::nullopt;
}

std::vector<Finding> Check_Object_Table_File(const std::filesystem::path& file, bool descLength,
                                             const TextTable& texts) {
    // The largest tables, so that a file saved before the description setting changed is
    // checked in full and its excess objects are reported by the count.
    ObjectTablesLoad load = load_object_tables(file, false);
    std::vector<Finding> findings = describe(load, texts);
    if (!load.problem) return findings;
    if (auto failure = Controllo_dati(load.tables.read, load.tables.write, descLength, texts))
        findings.push_back(std::move(*failure));
    return findings;
}

} // namespace kestrion
