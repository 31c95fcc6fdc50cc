/*
 * Checks the rule table that make_distribution_table creates. Controllo_dati reports the first
 * fault as a text number, a zero-based row and a column, with a message built from the texts.
 * save_distribution_table writes rows to XML only up to the first empty address.
 * load_distribution_table and parse_distribution_table fill row k from the k-th `row` element and
 * note what they drop or could not read, which describe turns into findings.
 * parse_distribution_area turns the same XML into the image bytes.
 */
#include "bacnet/DistributionTable.h"
#include "image/BankTwo.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {

TEST(DistributionTable, CheckTestsEnabledRowsWithAnAddress) {
    // A default text table; the expected message below is assembled from it the same way, so the
    // test depends on no particular wording.
    const TextTable texts;
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        // Number of the text the failure must carry; row is zero-based and column is one of the
        // Col_ constants.
        int text; // 0: passes
        int row;
        int column;
    };
    // The cases show the order of the checks. A blank address counts as a gap (2232) when a later
    // row holds something, or when its own row holds a mask and port. The gap is named even when a
    // row above has its own fault: in "a gap is named before a later fault", row 0's empty mask is
    // not reported. Enabled rows are then checked cell by cell, with "y" counting as enabled.
    // Empty rows at the end pass even when switched off.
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
        {"an inserted row before rules",
         {{"Y", "", "", "", ""}, {"Y", "abc", "", "", ""}},
         2232,
         0,
         Col_IP_Address},
        {"a gap is named before a later fault",
         {{"Y", "1.2.3.4", "", "1", ""}, {"N", " ", "", "", ""}, {"N", "", "", "", "kept"}},
         2232,
         1,
         Col_IP_Address},
        {"row without address but with a mask and port",
         {{"Y", "  ", "x", "x", ""}},
         2232,
         0,
         Col_IP_Address},
        {"switched-off empty rows after the rules",
         {{"Y", "1.2.3.4", "0.0.0.0", "1", ""}, {"N", "", "", "", ""}},
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        // A fresh table per case, so rows set for one case never reach the next; rows left unset
        // keep what make_distribution_table gave them, which the "new table" case shows pass.
        RuleTable t = make_distribution_table();
        for (size_t r = 0; r < c.rows.size(); ++r)
            t.set_row(static_cast<int>(r), c.rows[r]);
        const auto failure = Controllo_dati(t, texts);
        if (c.text == 0) {
            EXPECT_FALSE(failure) << c.what;
            continue;
        }
        // ASSERT stops the case here when nothing was found, so the dereferences below never touch
        // an empty result.
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->text_number, c.text) << c.what;
        EXPECT_EQ(failure->row, c.row) << c.what;
        EXPECT_EQ(failure->column, c.column) << c.what;
        // The message is text 3925, the row shown one-based, then the case's text: for row 1 the
        // middle part is "2".
        EXPECT_EQ(failure->message, texts[3925] + std::to_string(c.row + 1) + texts[c.text]);
    }
}

TEST(DistributionTable, SavedUpToTheFirstEmptyAddressAndLoadedBack) {
    TempDir dir;
    const auto file = dir.path() / "BACnet_BDT.xml";
    RuleTable t = make_distribution_table();
    // Disabled row 0 is still written with every cell; row 1 is left empty, so the enabled row 2
    // lies beyond the first empty address.
    t.set_row(0, {"N", "abc", "", "", "kept though disabled"});
    t.set_row(2, {"Y", "10.0.0.3", "255.0.0.0", "47808", "after the gap"});
    // The window's check refuses this table; saved anyway, the rule after the gap is gone.
    EXPECT_EQ(Controllo_dati(t, TextTable())->row, 1);
    ASSERT_TRUE(save_distribution_table(file, t).ok());
    // Only row 0 reaches the file, with a comment after the root element.
    EXPECT_EQ(dir.read("BACnet_BDT.xml"),
              "<BACnet_BDT><row Enable=\"N\" IP_Address=\"abc\" SubNet_Mask=\"\" Port=\"\" "
              "Mnemonic=\"kept though disabled\"/></BACnet_BDT><!--SW_VERSION = 1.100-->");

    // Reading the file back gives row 0 unchanged and rows 1 and 2 in their default state, enabled
    // with every other cell empty: row 2's rule is lost.
    const DistributionLoad load = load_distribution_table(file);
    EXPECT_TRUE(load.problem.ok());
    EXPECT_EQ(load.table.row(0), t.row(0));
    EXPECT_EQ(load.table.row(1), (std::vector<std::string>{"Y", "", "", "", ""}));
    EXPECT_EQ(load.table.row(2), (std::vector<std::string>{"Y", "", "", "", ""}));
}

// Hand-edited files: whatever stands between `row` elements, the k-th `row` fills row k, in
// the table and in the image alike.
TEST(DistributionTable, OnlyRowElementsTakeARowWhateverStandsBetweenThem) {
    const std::pair<const char*, const char*> between[] = {
        {"comment", "<!-- moved to hall 2 -->"},
        {"unknown element", "<note IP_Address=\"9.9.9.9\">x</note>"},
        {"element holding a row", "<old><row IP_Address=\"9.9.9.9\"/></old>"},
        {"capitalised Row", "<Row IP_Address=\"9.9.9.9\"/>"},
        {"processing instruction", "<?editor keep?>"},
        {"CDATA", "<![CDATA[<row IP_Address=\"9.9.9.9\"/>]]>"},
        {"text", "stray text"},
        {"all of them",
         "<!--a--><note/>text<?pi?><![CDATA[x]]><Row/><old><row IP_Address=\"9.9.9.9\"/></old>"},
    };
    const auto row = [](int n) {
        return "<row Enable=\"Y\" IP_Address=\"10.0.0." + std::to_string(n) +
               "\" SubNet_Mask=\"255.0.0.0\" Port=\"4780" + std::to_string(n) + "\" Mnemonic=\"r" +
               std::to_string(n) + "\"/>";
    };
    for (const auto& [what, extra] : between) {
        SCOPED_TRACE(what);
        // The filler stands before row 1, between rows 1 and 2, twice between rows 2 and 3, and
        // after row 3, so any element the parser wrongly counted would shift the rows that follow.
        const std::string xml = std::string("<BACnet_BDT>") + extra + row(1) + extra + row(2) +
                                extra + extra + row(3) + extra + "</BACnet_BDT>";
        const DistributionLoad load = parse_distribution_table(xml);
        ASSERT_TRUE(load.problem.ok()) << load.problem.message();
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(
                load.table.row(n - 1),
                (std::vector<std::string>{"Y", "10.0.0." + std::to_string(n), "255.0.0.0",
                                          "4780" + std::to_string(n), "r" + std::to_string(n)}));
        EXPECT_EQ(load.table.row(3), (std::vector<std::string>{"Y", "", "", "", ""}));
        // dropped counts rows beyond the table's capacity; none here, since only three `row`
        // elements count.
        EXPECT_EQ(load.dropped, 0);

        const auto area = parse_distribution_area(xml);
        ASSERT_TRUE(area.ok());
        for (std::size_t n = 0; n < 4; ++n) // the address's last byte comes first
            EXPECT_EQ((*area)[n * Distribution_Entry_Size + 4], n < 3 ? n + 1 : 0) << n;
    }
}

TEST(DistributionTable, HandEditedAndBrokenFiles) {
    const TextTable texts;
    // A missing Enable loads as enabled; only `row` elements count.
    const DistributionLoad sparse =
        parse_distribution_table("<BACnet_BDT><!--x--><other IP_Address=\"9.9.9.9\"/><row "
                                 "IP_Address=\"1.2.3.4\"/></BACnet_BDT>");
    EXPECT_EQ(sparse.table.row(0), (std::vector<std::string>{"Y", "1.2.3.4", "", "", ""}));
    EXPECT_TRUE(describe(sparse, texts).empty());

    // Twelve rows against a table of ten: rows 0 to 9 are kept and the last two dropped, and
    // describe gives one warning naming the count found in the file.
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

    // A file cut off inside a tag gives one finding with text 3930 and leaves the table at its
    // defaults.
    const DistributionLoad broken = parse_distribution_table("<BACnet_BDT><row");
    ASSERT_EQ(describe(broken, texts).size(), 1u);
    EXPECT_EQ(describe(broken, texts)[0].text_number, 3930);
    EXPECT_EQ(broken.table.row(0), (std::vector<std::string>{"Y", "", "", "", ""}));

    TempDir dir;
    // A folder in place of a file fails the read, and the message carries the system's reason; a
    // path that does not exist sets the missing flag.
    const DistributionLoad folder = load_distribution_table(dir.path());
    EXPECT_EQ(describe(folder, texts)[0].message,
              "Error BDT!! The file BACnet_BDT.xml could not be read: Is a directory");
    EXPECT_TRUE(load_distribution_table(dir.path() / "none.xml").missing);
}

} // namespace kestrion
