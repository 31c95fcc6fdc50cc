/*
 * Loads, saves and checks the broadcast distribution table kept in BACnet_BDT.xml. from_document
 * turns a parsed document, from bytes or from a file, into a fixed ten-row RuleTable and records
 * its problem, whether it was missing and how many rows did not fit. On saving, distribution_count
 * decides how many rows reach the XML, and the file is then replaced atomically. Controllo_dati
 * and describe produce the findings that Check_Distribution_File reports.
 */
#include "bacnet/DistributionTable.h"

#include "bacnet/FileNotices.h"
#include "base/StringUtil.h"
#include "platform/AtomicFile.h"
#include "table/NumberText.h"
#include "table/RowOperations.h"
#include "texts/MessageFormat.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"
#include "xml/XmlText.h"

#include <array>
#include <cstdint>

namespace kestrion {
namespace {

constexpr const char* kRoot = "BACnet_BDT";

DistributionLoad from_document(const ProjectDocument& document) {
    DistributionLoad load;
    load.problem = document.problem;
    load.missing = document.missing;
    const std::vector<XmlRow> rows = read_rows(document.root());
    // Extra rows are counted rather than read. With 12 rows in the file, 10 are filled and dropped
    // is 2, and describe then reports 12 and 10.
    const int fitting = std::min(static_cast<int>(rows.size()), BDT_Rows);
    const auto& columns = load.table.columns();
    for (int r = 0; r < fitting; ++r)
        for (int c = 0; c < BDT_Columns; ++c)
            load.table.set_cell(
                r, c,
                rows[static_cast<size_t>(r)].value(columns[static_cast<size_t>(c)].attribute,
                                                   c == Col_Enable ? "Y" : ""));
    load.dropped = static_cast<int>(rows.size()) - fitting;
    return load;
}

Finding row_finding(const TextTable& texts, int row, int text, int column) {
    Finding f;
    f.text_number = text;
    // The message is text 3925, then the row numbered from 1, then the given text. Row index 4
    // reads as row 5.
    f.message = texts[3925] + std::to_string(row + 1) + texts[text];
    f.row = row;
    f.column = column;
    return f;
}

} // namespace

std::vector<Column> distribution_columns() {
    return {
        {.attribute = "Enable",
         .kind = ColumnKind::CheckBox,
         .caption_text = 3915,
         .hint_text = 3920},
        {.attribute = "IP_Address", .caption_text = 3916, .hint_text = 3921, .max_length = 15},
        {.attribute = "SubNet_Mask", .caption_text = 3917, .hint_text = 3922},
        {.attribute = "Port", .caption_text = 3918, .hint_text = 3923},
        {.attribute = "Mnemonic", .caption_text = 3919, .hint_text = 3924},
    };
}

RuleTable make_distribution_table() {
    RuleTable table(distribution_columns(), BDT_Rows);
    for (int r = 0; r < BDT_Rows; ++r)
        table.set_cell(r, Col_Enable, "Y");
    return table;
}

DistributionLoad parse_distribution_table(std::string_view bytes) {
    ProjectDocument document;
    parse_project_document(bytes, document);
    return from_document(document);
}

DistributionLoad load_distribution_table(const std::filesystem::path& file) {
    ProjectDocument document;
    read_project_document(file, document);
    return from_document(document);
}

int distribution_count(const RuleTable& table) {
    int rows = 0;
    while (rows < table.row_count() && !trim(table.cell(rows, Col_IP_Address)).empty())
        ++rows;
    return rows;
}

std::string distribution_xml(const RuleTable& table) {
    pugi::xml_document doc;
    pugi::xml_node root = start_project_document(doc, kRoot);
    std::vector<XmlRow> rows(static_cast<size_t>(distribution_count(table)));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < table.column_count(); ++c)
            rows[r].set(table.column(c).attribute, table.cell(static_cast<int>(r), c));
    append_rows(root, rows);
    return xml_bytes(doc);
}

Result save_distribution_table(const std::filesystem::path& file, const RuleTable& table) {
    return write_file_atomically(file, distribution_xml(table), LinkPolicy::Replace);
}

std::optional<Finding> Controllo_dati(const RuleTable& table, const TextTable& texts) {
    // The file ends at the first empty IP Address: a gap before data is refused first.
    if (const auto gap = first_gap(table, Col_IP_Address))
        return row_finding(texts, *gap, 2232, Col_IP_Address);
    for (int r = 0; r < table.row_count(); ++r) {
        // Rows without an address are skipped. Enable is upper-cased, so "y" counts as enabled,
        // and anything else leaves the row unchecked.
        if (trim(table.cell(r, Col_IP_Address)).empty()) continue;
        if (ascii_upper(table.cell(r, Col_Enable)) != "Y") continue;
        std::array<std::uint8_t, 4> bytes{};
        // A true return from IP_To_Bytes is taken as a failed address, and the mask is checked the
        // same way.
        if (IP_To_Bytes(table.cell(r, Col_IP_Address), bytes))
            return row_finding(texts, r, 3926, Col_IP_Address);
        if (IP_To_Bytes(table.cell(r, Col_SubNet_Mask), bytes))
            return row_finding(texts, r, 3927, Col_SubNet_Mask);
        const long long port = number_or_minus_one(table.cell(r, Col_Port));
        // Anything outside 0 .. 65535 is refused, including a negative value from
        // number_or_minus_one.
        if (port < 0 || port > 65535) return row_finding(texts, r, 3928, Col_Port);
    }
    return std::nullopt;
}

std::vector<Finding> describe(const DistributionLoad& load, const TextTable& texts) {
    std::vector<Finding> findings;
    if (auto problem = file_problem(load.problem, texts, 3930, 3931))
        findings.push_back(std::move(*problem));
    if (load.dropped > 0)
        findings.push_back(make_finding(
            texts, 3932, Severity::Warning,
            {static_cast<long long>(BDT_Rows + load.dropped), static_cast<long long>(BDT_Rows)}));
    return findings;
}

std::vector<Finding> Check_Distribution_File(const std::filesystem::path& file,
                                             const TextTable& texts) {
    const DistributionLoad load = load_distribution_table(file);
    std::vector<Finding> findings = describe(load, texts);
    // When the file could not be loaded, its table is the new default, so only the loading
    // findings are returned.
    if (!load.problem) return findings;
    if (auto failure = Controllo_dati(load.table, texts)) findings.push_back(std::move(*failure));
    return findings;
}

} // namespace kestrion
