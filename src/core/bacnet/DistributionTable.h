#pragma once
#include "base/Finding.h"
#include "base/Result.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The broadcast distribution table: the BBMDs of other subnets the converter forwards
// broadcasts to. Ten rows, each switched on by its first column.
inline constexpr int BDT_Rows = 10;

enum DistributionColumn {
    Col_Enable,
    Col_IP_Address,
    Col_SubNet_Mask,
    Col_Port,
    Col_BDT_Mnemonic,
    BDT_Columns,
};

std::vector<Column> distribution_columns();

// Ten empty rows, each enabled ("Y"), as a new table opens.
RuleTable make_distribution_table();

// How loading went, as for the object tables: an unreadable or malformed file leaves the
// table as a new one and must not be replaced without asking; rows beyond the tenth are
// counted so the user hears of them.
struct DistributionLoad {
    RuleTable table = make_distribution_table();
    Result problem;
    bool missing = false;
    int dropped = 0;
};

// Reads BACnet_BDT.xml: the k-th `row` fills row k; a missing Enable reads "Y", any other
// missing attribute as empty.
DistributionLoad load_distribution_table(const std::filesystem::path& file);
DistributionLoad parse_distribution_table(std::string_view bytes);

// Rows from the top down to the first empty (trimmed) IP Address: what is saved. The
// check refuses a table with data after that row (first_gap), so a save never drops them.
int distribution_count(const RuleTable& table);

// The file's exact bytes: root BACnet_BDT, the version comment after it, one `row` per
// saved rule with Enable, IP_Address, SubNet_Mask, Port, Mnemonic.
std::string distribution_xml(const RuleTable& table);
// Replaces the project's file atomically; a link in its place is replaced, never followed.
Result save_distribution_table(const std::filesystem::path& file, const RuleTable& table);

// The check before saving: first, an empty IP Address with data in its row or below it
// (2232), since the file ends at that row and saving would drop the rest; then every
// enabled row with an address needs a valid address, mask and port. The first failure,
// with its row and column.
std::optional<Finding> Controllo_dati(const RuleTable& table, const TextTable& texts);

// What loading has to tell the user: 3930 not XML, 3931 not readable (with the reason),
// 3932 rows left out.
std::vector<Finding> describe(const DistributionLoad& load, const TextTable& texts);

// The project check of the distribution file: what loading it said, then the first failure.
std::vector<Finding> Check_Distribution_File(const std::filesystem::path& file,
                                             const TextTable& texts);

} // namespace kestrion
