/*
 * These tests hold the built-in BACnet engineering-unit names to the shared tab-separated list,
 * code by code. They also check that unknown codes and texts read "unknown", and that the unit
 * groups share out all codes. The list test is skipped when the shared files are absent.
 */
#include "bacnet/EngineeringUnits.h"
#include "SharedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace kestrion {

// The names built into the program are those of the shared list of the standard's
// enumeration, code by code.
TEST(EngineeringUnits, NamesMatchTheStandardList) {
    std::ifstream list(std::string(KESTRION_SHARED_DIR) + "/data/bacnet-units.tsv");
    SKIP_WITHOUT_SHARED_FILES(!list, "no " << KESTRION_SHARED_DIR << "/data/bacnet-units.tsv");
    // The list must run from code 0 with no gaps or reordering, because each data line's code has
    // to equal this running counter. Its final value must then equal Num_Eng_Units.
    int expectedCode = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(std::stoi(line.substr(0, tab)), expectedCode);
        EXPECT_EQ(Desc_Unit(expectedCode), line.substr(tab + 1)) << expectedCode;
        ++expectedCode;
    }
    EXPECT_EQ(expectedCode, Num_Eng_Units);
}

TEST(EngineeringUnits, UnknownCodesAndTexts) {
    // These sizes add up to 237, which the size check below makes equal to Num_Eng_Units. So 237
    // is the first code past the table, and -1 lies below it.
    for (const long long code : {-1LL, 237LL, 1000LL, 65535LL})
        EXPECT_EQ(Desc_Unit(code), "unknown") << code;
    // A numeric text is looked up as its code, so "98" gives "percent". Empty or non-numeric text
    // gives "unknown".
    EXPECT_EQ(Desc_Unit_Text("98"), "percent");
    EXPECT_EQ(Desc_Unit_Text(""), "unknown");
    EXPECT_EQ(Desc_Unit_Text("abc"), "unknown");
}

TEST(EngineeringUnits, GroupsHoldEveryCodeOnce) {
    const auto& groups = Eng_Unit_Groups();
    // One expected entry count per group, in group order: 1 + 4 + 10 + … + 59 = 237.
    const std::vector<size_t> sizes = {1, 4, 10, 35, 15, 5, 4, 1, 6, 2,  7, 7,
                                       5, 9, 8,  12, 9,  9, 1, 9, 6, 13, 59};
    ASSERT_EQ(groups.size(), sizes.size());
    // A multiset keeps duplicates. Its total matching Num_Eng_Units, together with a count of 1
    // for each code, proves that every code sits in exactly one group.
    std::multiset<int> seen;
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].codes.size(), sizes[g]) << groups[g].name;
        seen.insert(groups[g].codes.begin(), groups[g].codes.end());
    }
    ASSERT_EQ(seen.size(), static_cast<size_t>(Num_Eng_Units));
    for (int code = 0; code < Num_Eng_Units; ++code)
        EXPECT_EQ(seen.count(code), 1u) << code;

    EXPECT_EQ(groups[0].name, "Acceleration");
    EXPECT_EQ(groups[1].codes[1], 116); // Area, second entry
    EXPECT_EQ(Desc_Unit(116), "square-centimeters");
    EXPECT_EQ(groups[22].name, "Other");
    EXPECT_EQ(groups[22].codes[29], 207); // its 30th entry
    EXPECT_EQ(Desc_Unit(207), "per-mille");
}

} // namespace kestrion
