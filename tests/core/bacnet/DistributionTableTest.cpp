#include "bacnet/DistributionTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {

TEST(DistributionTable, CheckTestsEnabledRowsWithAnAddress) {
    const TextTable texts;
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        int text; // 0: passes
        int row;
        int column;
    };
    const Case cases[] = {
        {"new table", {}, 0, 0, 0},
        {"good row", {{"Y", "192.168.1.10", "255.255.255.0", "47808", ""}}, 0, 0, 0},
        {"disabled row is not tested", {{"N", "abc", "", "", ""}}, 0, 0, 0},
        {"lower-case y is enabled", {{"y", "abc", "", "", ""}}, 3926, 0, Col_IP_Address},
        {"address 256",
         {{"Y", "1.2.3.4", "255.0.0.0", "1", ""}, {"Y", "192.168.1.256", "255.0.0.0", "1", ""}},
         3926,
         1,
         Col_IP_Address},
        {"blank after a part", {{"Y", "1.2.3.4 ", "255.0.0.0", "1", ""}}, 3926, 0, Col_IP_Address},
        {"empty mask", {{"Y", "1.2.3.4", "", "1", ""}}, 3927, 0, Col_SubNet_Mask},
        {"any four numbers make a mask", {{"Y", "1.2.3.4", "0.255.0.255", "1", ""}}, 0, 0, 0},
        {"port 65535", {{"Y", "1.2.3.4", "0.0.0.0", "65535", ""}}, 0, 0, 0},
        {"port 65536", {{"Y", "1.2.3.4", "0.0.0.0", "65536", ""}}, 3928, 0, Col_Port},
        {"empty port", {{"Y", "1.2.3.4", "0.0.0.0", "", ""}}, 3928, 0, Col_Port},
        {"row without address is empty", {{"Y", "  ", "x", "x", ""}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RuleTable t = make_distribution_table();
        for (size_t r = 0; r < c.rows.size(); ++r)
            t.set_row(static_cast<int>(r), c.rows[r]);
        const auto failure = Controllo_dati(t, texts);
        if (c.text == 0) {
            EXPECT_FALSE(failure) << c.what;
            continue;
        }
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->text_number, c.text) << c.what;
        EXPECT_EQ(failure->row, c.row) << c.what;
        EXPECT_EQ(failure->column, c.column) << c.what;
        EXPECT_EQ(failure->message, texts[3925] + std::to_string(c.row + 1) + texts[c.text]);
    }
}

TEST(DistributionTable, SavedUpToTheFirstEmptyAddressAndLoadedBack) {
    TempDir dir;
    const auto file = dir.path() / "BACnet_BDT.xml";
    RuleTable t = make_distribution_table();
    t.set_row(0, {"N", "abc", "", "", "kept though disabled"});
    t.set_row(2, {"Y", "10.0.0.3", "255.0.0.0", "47808", "after the gap"});
    ASSERT_TRUE(save_distribution_table(file, t).ok());
    EXPECT_EQ(dir.read("BACnet_BDT.xml"),
              "<BACnet_BDT><row Enable=\"N\" IP_Address=\"abc\" SubNet_Mask=\"\" Port=\"\" "
              "Mnemonic=\"kept though disabled\"/></BACnet_BDT><!--SW_VERSION = 1.100-->");

    const DistributionLoad load = load_distribution_table(file);
    EXPECT_TRUE(load.problem.ok());
    EXPECT_EQ(load.table.row(0), t.row(0));
    EXPECT_EQ(load.table.row(1), (std::vector<std::string>{"Y", "", "", "", ""}));
    EXPECT_EQ(load.table.row(2), (std::vector<std::string>{"Y", "", "", "", ""}));
}

TEST(DistributionTable, HandEditedAndBrokenFiles) {
    const TextTable texts;
    // A missing Enable loads as enabled; only `row` elements count.
    const DistributionLoad sparse =
        parse_distribution_table("<BACnet_BDT><!--x--><other IP_Address=\"9.9.9.9\"/><row "
                                 "IP_Address=\"1.2.3.4\"/></BACnet_BDT>");
    EXPECT_EQ(sparse.table.row(0), (std::vector<std::string>{"Y", "1.2.3.4", "", "", ""}));
    EXPECT_TRUE(describe(sparse, texts).empty());

    std::string twelve = "<BACnet_BDT>";
    for (int i = 0; i < 12; ++i)
        twelve += "<row IP_Address=\"10.0.0." + std::to_string(i) + "\"/>";
    twelve += "</BACnet_BDT>";
    const DistributionLoad many = parse_distribution_table(twelve);
    EXPECT_EQ(many.table.cell(9, Col_IP_Address), "10.0.0.9");
    const auto findings = describe(many, texts);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].message, "Warning BDT!! The file BACnet_BDT.xml holds 12 rows, more "
                                   "than the 10 of the table: the rows after them are left out");

    const DistributionLoad broken = parse_distribution_table("<BACnet_BDT><row");
    ASSERT_EQ(describe(broken, texts).size(), 1u);
    EXPECT_EQ(describe(broken, texts)[0].text_number, 3930);
    EXPECT_EQ(broken.table.row(0), (std::vector<std::string>{"Y", "", "", "", ""}));

    TempDir dir;
    const DistributionLoad folder = load_distribution_table(dir.path());
    EXPECT_EQ(describe(folder, texts)[0].message,
              "Error BDT!! The file BACnet_BDT.xml could not be read: Is a directory");
    EXPECT_TRUE(load_distribution_table(dir.path() / "none.xml").missing);
}

} // namespace kestrion
