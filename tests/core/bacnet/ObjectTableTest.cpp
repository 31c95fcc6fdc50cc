/*
 * These tests cover the two BACnet object tables, Read and Write, through three paths.
 * Controllo_dati checks cells and returns only the first failure, with its text number, page (0
 * Read, 1 Write), row, column and message. save_object_tables, load_object_tables and
 * parse_object_tables write and read the XML file. build_ede exports the same XML. Tables come
 * from make_object_table, sized by object_rows; an empty Data Type ends a table in the file, which
 * is why gaps are refused.
 */
#include "bacnet/EdeFile.h"
#include "bacnet/ObjectTableCheck.h"
#include "bacnet/ObjectTableFile.h"
#include "platform/AtomicFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// One row to place in a table: which section it goes in, and its cells in column order.
struct Row {
    ObjectSection section;
    std::vector<std::string> cells; // Data_Type .. Mnemonic
};

// Tables holding `rows`, in their sections' order.
ObjectTables tables_with(const std::vector<Row>& rows, bool descLength = false) {
    // Both tables start empty and at full size: 2000 rows with descLength false, 1000 with true,
    // as the missing-file test shows.
    ObjectTables t{make_object_table(ObjectSection::Read, object_rows(descLength)),
                   make_object_table(ObjectSection::Write, object_rows(descLength))};
    // Separate counters let each section fill from row 0 in the order given, even when Read and
    // Write rows are interleaved.
    int read = 0, write = 0;
    for (const Row& r : rows) {
        if (r.section == ObjectSection::Read)
            t.read.set_row(read++, r.cells);
        else
            t.write.set_row(write++, r.cells);
    }
    return t;
}

// Short names keep the case lists readable.
constexpr auto R = ObjectSection::Read;
constexpr auto W = ObjectSection::Write;

} // namespace

TEST(ObjectTableCheck, FirstFailureWithItsMessageAndPlace) {
    const TextTable texts;
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int text; // 0: passes
        int page;
        int row;
        int column;
    };
    // Position plus length may reach 1440 but not pass it. Analog 1436+4 = 1440 passes and 1437+4
    // fails; Integer Value at 5 passes with 1435 and fails with 1436. The int64 maximum length
    // fails without wrapping, and the minimum passes. Units must lie in 0..65535. Gaps are
    // reported before row tests, and Read before Write.
    const Case cases[] = {
        {"empty tables", {}, 0, 0, 0, 0},
        {"good rows in both",
         {{R, {"Analog Input", "62", "0", "", "4", "N", "N", "t"}},
          {W, {"Analog Out", "98", "10", "", "4", "Y", "N", ""}}},
         0,
         0,
         0,
         0},
        {"unit empty", {{R, {"Analog Input", "", "0", "", "4"}}}, 2133, 0, 0, Col_Eng_Unit},
        {"unit abc", {{R, {"Analog Input", "abc", "0", "", "4"}}}, 2133, 0, 0, Col_Eng_Unit},
        {"unit -1", {{R, {"Analog Input", "-1", "0", "", "4"}}}, 2133, 0, 0, Col_Eng_Unit},
        {"unit 65536", {{W, {"Analog Out", "65536", "0", "", "4"}}}, 2147, 1, 0, Col_Eng_Unit},
        {"unit 65535", {{R, {"Analog Input", "65535", "0", "", "4"}}}, 0, 0, 0, 0},
        {"binary needs a unit",
         {{R, {"Binary Input", "", "0", "3", ""}}},
         2133,
         0,
         0,
         Col_Eng_Unit},
        {"position empty", {{R, {"Analog Input", "1", "", "", "4"}}}, 2134, 0, 0, Col_Position},
        {"position 1440", {{W, {"Analog Out", "1", "1440", "", "4"}}}, 2148, 1, 0, Col_Position},
        {"binary without bit (read)",
         {{R, {"Binary Value", "1", "5", "", "9"}}},
         2145,
         0,
         0,
         Col_Bit},
        {"binary without bit (write)",
         {{W, {"Binary Out", "1", "5", "", ""}}},
         2157,
         1,
         0,
         Col_Bit},
        {"binary ignores its length", {{R, {"Binary Value", "1", "1439", "7", "99"}}}, 0, 0, 0, 0},
        {"analog input 1437+4 ends at 1440",
         {{R, {"Analog Input", "1", "1437", "", "4"}}},
         2146,
         0,
         0,
         Col_Length},
        {"analog input 1436+4 fits", {{R, {"Analog Input", "1", "1436", "", "4"}}}, 0, 0, 0, 0},
        {"read integer value has no length range",
         {{R, {"Integer Value", "1", "0", "", "9"}}},
         0,
         0,
         0,
         0},
        {"read integer value length 0", {{R, {"Integer Value", "1", "5", "", "0"}}}, 0, 0, 0, 0},
        {"read integer value, largest length",
         {{R, {"Integer Value", "1", "5", "", "9223372036854775807"}}},
         2146,
         0,
         0,
         Col_Length},
        {"read integer value, length 1435 at 5",
         {{R, {"Integer Value", "1", "5", "", "1435"}}},
         0,
         0,
         0,
         0},
        {"read integer value, length 1436 at 5",
         {{R, {"Integer Value", "1", "5", "", "1436"}}},
         2146,
         0,
         0,
         Col_Length},
        {"read integer value, smallest length",
         {{R, {"Integer Value", "1", "0", "", "-9223372036854775808"}}},
         0,
         0,
         0,
         0},
        {"write integer value length 9",
         {{W, {"Integer Value", "1", "0", "", "9"}}},
         2153,
         1,
         0,
         Col_Length},
        {"large analog 9",
         {{R, {"Large Analog Value", "1", "0", "", "9"}}},
         2137,
         0,
         0,
         Col_Length},
        {"life safety 3", {{R, {"Life Safety Zone", "1", "0", "", "3"}}}, 2142, 0, 0, Col_Length},
        {"access door 2", {{W, {"Access Door", "1", "0", "", "2"}}}, 2156, 1, 0, Col_Length},
        {"length not a number counts 0",
         {{R, {"Accumulator", "1", "0", "", "x"}}},
         2144,
         0,
         0,
         Col_Length},
        // Every length text of both tables, once each.
        {"analog input 5", {{R, {"Analog Input", "1", "0", "", "5"}}}, 2135, 0, 0, Col_Length},
        {"read positive integer 0",
         {{R, {"Positive Integer Value", "1", "0", "", "0"}}},
         2136,
         0,
         0,
         Col_Length},
        {"read multi state value 5",
         {{R, {"Multi State Value", "1", "0", "", "5"}}},
         2140,
         0,
         0,
         Col_Length},
        {"life safety point 3",
         {{R, {"Life Safety Point", "1", "0", "", "3"}}},
         2141,
         0,
         0,
         Col_Length},
        {"read access door 2", {{R, {"Access Door", "1", "0", "", "2"}}}, 2143, 0, 0, Col_Length},
        {"analog out 0", {{W, {"Analog Out", "1", "0", "", "0"}}}, 2149, 1, 0, Col_Length},
        {"write analog value 5",
         {{W, {"Analog Value", "1", "0", "", "5"}}},
         2150,
         1,
         0,
         Col_Length},
        {"write positive integer 5",
         {{W, {"Positive Integer Value", "1", "0", "", "5"}}},
         2151,
         1,
         0,
         Col_Length},
        {"write large analog 9",
         {{W, {"Large Analog Value", "1", "0", "", "9"}}},
         2152,
         1,
         0,
         Col_Length},
        {"multi state output 5",
         {{W, {"Multi State Output", "1", "0", "", "5"}}},
         2154,
         1,
         0,
         Col_Length},
        {"write multi state value 5",
         {{W, {"Multi State Value", "1", "0", "", "5"}}},
         2155,
         1,
         0,
         Col_Length},
        {"write 1437+4 ends at 1440",
         {{W, {"Analog Out", "1", "1437", "", "4"}}},
         2158,
         1,
         0,
         Col_Length},
        {"second row",
         {{R, {"Analog Value", "1", "0", "", "4"}}, {R, {"Multi State Input", "1", "0", "", "5"}}},
         2139,
         0,
         1,
         Col_Length},
        {"read before write",
         {{W, {"Analog Out", "x"}}, {R, {"Analog Value", "1", "0", "", "5"}}},
         2138,
         0,
         0,
         Col_Length},
        {"an inserted row before objects",
         {{R, {""}}, {R, {"Analog Input", "1", "0", "", "4"}}},
         2230,
         0,
         0,
         Col_Data_Type},
        {"gaps come before the row tests, in either table",
         {{R, {"Analog Input", "x", "0", "", "4"}}, {W, {"", "", "", "", "", "N", "N", "spare"}}},
         2231,
         1,
         0,
         Col_Data_Type},
        {"a last row with a unit but no type",
         {{W, {"Analog Out", "1", "0", "", "4"}}, {W, {" ", "98"}}},
         2231,
         1,
         1,
         Col_Data_Type},
        {"ticked boxes alone after the last object",
         {{R, {"Analog Input", "1", "0", "", "4"}}, {R, {"", "", "", "", "", "Y", "Y", ""}}},
         0,
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        const ObjectTables t = tables_with(c.rows);
        // The false flag allows 2000 objects across both tables, as the object-count test shows.
        const auto failure = Controllo_dati(t.read, t.write, false, texts);
        if (c.text == 0) {
            // gtest evaluates the streamed message only when the expectation fails, that is, only
            // when a failure exists to dereference.
            EXPECT_FALSE(failure) << c.what << ": " << failure->message;
            continue;
        }
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->text_number, c.text) << c.what;
        EXPECT_EQ(failure->page, c.page) << c.what;
        EXPECT_EQ(failure->row, c.row) << c.what;
        EXPECT_EQ(failure->column, c.column) << c.what;
        // rfind at 0 is a starts-with test. The message begins with text 2132, then the 1-based
        // row, then the failure's own text. Row index 1 prints "2", as in "Error row 2!! …".
        EXPECT_EQ(
            failure->message.rfind(texts[2132] + std::to_string(c.row + 1) + texts[c.text], 0), 0u)
            << c.what << ": " << failure->message;
    }
}

TEST(ObjectTableCheck, MessagesAsTheUserReadsThem) {
    const TextTable texts;
    // The second row's position 2000 is past 1439.
    ObjectTables t = tables_with(
        {{R, {"Analog Input", "1", "0", "", "4"}}, {R, {"Analog Input", "1", "2000", "", "4"}}});
    EXPECT_EQ(Controllo_dati(t.read, t.write, false, texts)->message,
              "Error row 2!! [BACnet in Read] Position must be between 0 and 1439");
    // The file ends a table at its first empty Data Type, so a gap before objects would
    // drop them: the check refuses it and names the empty row.
    t.read.set_row(0, {});
    // Emptying row 0 leaves a gap above row 1's object, so the gap is reported at row 1 instead of
    // the position.
    EXPECT_EQ(Controllo_dati(t.read, t.write, false, texts)->message,
              "Error row 1!! [BACnet in Read] Data Type is empty, but this row or a row below it "
              "holds data: an empty Data Type ends the table and nothing after it would be saved. "
              "Choose a Data Type or delete the row");
    // The serialised XML stops at the empty first row, so both sections come out empty, dropping
    // the object below the gap.
    EXPECT_EQ(object_tables_xml(t.read, t.write),
              "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>"
              "<!--SW_VERSION = 1.100-->");
}

TEST(ObjectTableCheck, ObjectCountAcrossBothTables) {
    const TextTable texts;
    // With descLength true each table holds 1000 rows, and the check limit is 1000 objects.
    ObjectTables t = tables_with({}, true);
    // 1000 Read objects plus 1 Write object makes 1001, one over the limit.
    for (int r = 0; r < 1000; ++r)
        t.read.set_row(r, {"Binary Input", "1", "0", "0"});
    t.write.set_row(0, {"Binary Out", "1", "0", "0"});
    const auto failure = Controllo_dati(t.read, t.write, true, texts);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text_number, 2159);
    EXPECT_EQ(failure->message, "Error!! Too many Requests. Max requests 1000");
    // A whole-table failure carries no row, so its message has no "row N".
    EXPECT_FALSE(failure->row);
    // The same 1001 objects pass under the 2000 limit.
    EXPECT_FALSE(Controllo_dati(t.read, t.write, false, texts)); // 1001 of 2000
}

TEST(ObjectTableFile, SavedTablesLoadBackCellByCell) {
    TempDir dir;
    const auto file = dir.path() / "BACnet_Slave_SetAccess.xml";
    // The mnemonics test escaping of XML specials and quotes, an empty mnemonic, and non-ASCII
    // text surviving the round trip.
    const ObjectTables t = tables_with({
        {R, {"Analog Input", "62", "0", "", "4", "Y", "N", "Temp <A&B> \"1\""}},
        {R, {"Binary Value", "95", "12", "3", "", "N", "Y", ""}},
        {W, {"Large Analog Value", "", "7", "", "8", "N", "N", "é€"}},
    });
    ASSERT_TRUE(save_object_tables(file, t.read, t.write).ok());
    const std::string bytes = dir.read("BACnet_Slave_SetAccess.xml");
    // Attributes are written in column order, so the file must begin with exactly this prefix.
    EXPECT_EQ(bytes.rfind("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                          "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"Y\" "
                          "SwapWord=\"N\" Mnemonic=",
                          0),
              0u)
        << bytes;
    // The version comment follows the closing root element.
    EXPECT_NE(bytes.find("</BACnet_to_Modbus><!--SW_VERSION = 1.100-->"), std::string::npos);

    const ObjectTablesLoad load = load_object_tables(file, false);
    EXPECT_TRUE(load.problem.ok());
    // Only the three placed rows are compared; cells must come back byte for byte.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(load.tables.read.row(r), t.read.row(r)) << r;
        EXPECT_EQ(load.tables.write.row(r), t.write.row(r)) << r;
    }
}

TEST(ObjectTableFile, HandEditedAndBrokenFiles) {
    const TextTable texts;
    struct Case {
        const char* what;
        std::string bytes;
        bool descLength;
        std::vector<int> texts; // findings, in order
    };
    // 1003 rows in one section: three past a 1000-row table, within a 2000-row one.
    std::string many = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (int i = 0; i < 1003; ++i)
        many += "<row Data_Type=\"Analog Input\"/>";
    many += "</BACnet_in_Read></BACnet_to_Modbus>";
    // Unclosed XML gives the one unreadable finding, 2161. A root with no sections loads empty
    // with no findings. Overflow is reported only when the rows exceed the table size.
    const Case cases[] = {
        {"not XML", "<BACnet_to_Modbus><BACnet_in_Read>", false, {2161}},
        {"no sections", "<BACnet_to_Modbus/>", false, {}},
        {"rows beyond 1000", many, true, {2163}},
        {"the same rows fit 2000", many, false, {}},
    };
    for (const auto& c : cases) {
        const ObjectTablesLoad load = parse_object_tables(c.bytes, c.descLength);
        std::vector<int> got;
        for (const Finding& f : describe(load, texts))
            got.push_back(f.text_number);
        EXPECT_EQ(got, c.texts) << c.what;
    }
    const ObjectTablesLoad excess = parse_object_tables(many, true);
    // The warning gives the number of objects found and says those after row 1000 are dropped.
    EXPECT_EQ(describe(excess, texts)[0].message,
              "Warning BACnet!! [BACnet in Read] holds 1003 objects, more than the 1000 rows of "
              "the table: the objects after row 1000 are left out");

    // A missing Swap reads "N", other missing attributes as empty; only `row` counts.
    const ObjectTablesLoad sparse = parse_object_tables(
        "<BACnet_to_Modbus><BACnet_in_Write><!--c--><Row Data_Type=\"x\"/>"
        "<row Data_Type=\"Analog Out\" Mnemonic=\"m\"/></BACnet_in_Write></BACnet_to_Modbus>",
        false);
    // The comment and the capitalised Row are skipped, so the lowercase row fills row 0. Swap
    // defaults to "N", and SwapWord and the other absent cells stay empty.
    EXPECT_EQ(sparse.tables.write.row(0),
              (std::vector<std::string>{"Analog Out", "", "", "", "", "N", "", "m"}));
    EXPECT_EQ(object_count(sparse.tables.write), 1);
}

// Hand-edited files: whatever stands between `row` elements, the k-th `row` of a section
// fills row k of its table, and the EDE export lists the same objects in the same order.
TEST(ObjectTableFile, OnlyRowElementsTakeARowWhateverStandsBetweenThem) {
    // Each kind of non-row content is placed before, between and after the rows. Each carries the
    // mnemonic X, so a wrongly counted row would show up.
    const std::pair<const char*, const char*> between[] = {
        {"comment", "<!-- sensor removed -->"},
        {"unknown element", "<note Data_Type=\"Analog Input\" Mnemonic=\"X\">x</note>"},
        {"element holding a row", "<old><row Data_Type=\"Analog Input\" Mnemonic=\"X\"/></old>"},
        {"capitalised Row", "<Row Data_Type=\"Analog Input\" Mnemonic=\"X\"/>"},
        {"processing instruction", "<?editor keep?>"},
        {"CDATA and text", "<![CDATA[<row Mnemonic=\"X\"/>]]>stray text"},
    };
    // Builds a row with every attribute filled, so only its placement can make a difference.
    const auto row = [](const char* type, const char* mnemonic) {
        return std::string("<row Data_Type=\"") + type +
               "\" Eng_Unit=\"1\" Position=\"0\" Bit=\"0\" Length=\"1\" Swap=\"N\" "
               "SwapWord=\"N\" Mnemonic=\"" +
               mnemonic + "\"/>";
    };
    const TextTable texts;
    for (const auto& [what, extra] : between) {
        SCOPED_TRACE(what);
        // The extra content appears before the sections, before the first row, twice between rows,
        // after the rows, and between the sections.
        const std::string xml = std::string("<BACnet_to_Modbus>") + extra + "<BACnet_in_Read>" +
                                extra + row("Analog Input", "T1") + extra + extra +
                                row("Analog Value", "T2") + extra + "</BACnet_in_Read>" + extra +
                                "<BACnet_in_Write>" + extra + row("Binary Out", "V1") + extra +
                                "</BACnet_in_Write></BACnet_to_Modbus>";
        const ObjectTablesLoad load = parse_object_tables(xml, false);
        ASSERT_TRUE(load.problem.ok()) << load.problem.message();
        EXPECT_EQ(object_count(load.tables.read), 2);
        EXPECT_EQ(load.tables.read.cell(0, Col_Mnemonic), "T1");
        EXPECT_EQ(load.tables.read.cell(1, Col_Data_Type), "Analog Value");
        EXPECT_EQ(load.tables.read.cell(1, Col_Mnemonic), "T2");
        EXPECT_EQ(object_count(load.tables.write), 1);
        EXPECT_EQ(load.tables.write.cell(0, Col_Mnemonic), "V1");
        EXPECT_FALSE(Controllo_dati(load.tables.read, load.tables.write, false, texts));

        // The EDE export reads the same bytes, so it must agree with the table parse.
        const EdeBuild ede = build_ede(xml, EdeSettings{}, texts);
        ASSERT_FALSE(ede.failure);
        // Each object's EDE line starts with "1_" plus its mnemonic plus "_0;".
        const auto t1 = ede.bytes.find("\n1_T1_0;");
        const auto t2 = ede.bytes.find("\n1_T2_0;");
        const auto v1 = ede.bytes.find("\n1_V1_0;");
        // npos is the largest size_t, so t1 < t2 < v1 with v1 found also proves t1 and t2 were
        // found.
        EXPECT_TRUE(t1 < t2 && t2 < v1 && v1 != std::string::npos) << ede.bytes;
        EXPECT_EQ(ede.bytes.find("_X_"), std::string::npos);
    }
}

// Tables read into again and again are emptied in place: each read gives what a fresh read
// of the same bytes gives, whatever the earlier reads and edits left in them.
TEST(ObjectTableFile, ReadingIntoUsedTablesEqualsAFreshRead) {
    // Distinct mnemonics make a stale leftover row detectable.
    std::string many = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (int i = 0; i < 1003; ++i)
        many += "<row Data_Type=\"Analog Input\" Mnemonic=\"m" + std::to_string(i) + "\"/>";
    many += "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Analog Out\"/></BACnet_in_Write>"
            "</BACnet_to_Modbus>";
    const std::string one =
        "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Binary Input\"/></BACnet_in_Read>"
        "</BACnet_to_Modbus>";
    // The reads shrink from 1003 rows to 1, change table size through descLength, and hit broken
    // XML before a good read, so every kind of leftover is tried.
    const struct {
        std::string bytes;
        bool descLength;
    } reads[] = {{many, false}, {one, false}, {many, true}, {"<x", true}, {one, false}};
    ObjectTablesLoad into;
    for (const auto& read : reads) {
        // This overload refills an existing load in place instead of building a new one.
        parse_object_tables(read.bytes, read.descLength, into);
        const ObjectTablesLoad fresh = parse_object_tables(read.bytes, read.descLength);
        for (const auto& [got, want] : {std::pair(&into.tables.read, &fresh.tables.read),
                                        std::pair(&into.tables.write, &fresh.tables.write)}) {
            // Row counts must match too, since descLength fixes the table size, 2000 or 1000.
            ASSERT_EQ(got->row_count(), want->row_count());
            for (int r = 0; r < want->row_count(); ++r)
                ASSERT_EQ(got->row(r), want->row(r)) << "row " << r;
        }
        EXPECT_EQ(into.dropped_read, fresh.dropped_read);
        EXPECT_EQ(into.problem.kind(), fresh.problem.kind());
        // An edit anywhere is gone after the next read.
        into.tables.read.set_cell(into.tables.read.row_count() - 1, Col_Mnemonic, "edited");
        // Row 5 lies beyond anything in "one", so a read that only overwrites parsed rows would
        // leave it behind.
        into.tables.write.set_row(5, {"Analog Out", "1"});
    }
}

TEST(ObjectTableFile, MissingOrUnreadableFile) {
    TempDir dir;
    const TextTable texts;
    // A missing file is not an error: no findings, and default tables of 2000 rows.
    const ObjectTablesLoad missing = load_object_tables(dir.path() / "none.xml", false);
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(describe(missing, texts).empty());
    EXPECT_EQ(missing.tables.read.row_count(), 2000);

    // Passing a directory makes the read fail. The finding names the table file
    // BACnet_Slave_SetAccess.xml, followed by the system's reason.
    const ObjectTablesLoad folder = load_object_tables(dir.path(), true);
    EXPECT_FALSE(folder.missing);
    const auto findings = describe(folder, texts);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(
        findings[0].message,
        "Error BACnet!! The file BACnet_Slave_SetAccess.xml could not be read: Is a directory");
    // Even after a failed read, the tables have the size for descLength true, 1000 rows.
    EXPECT_EQ(folder.tables.write.row_count(), 1000);
}

TEST(ObjectTable, WriteLengthRuleAndColumns) {
    EXPECT_EQ(write_length_for("Large Analog Value"), "8");
    // The type is matched without regard to case; types with no write length, such as Analog
    // Input, give an empty text.
    EXPECT_EQ(write_length_for("MULTI STATE OUTPUT"), "4");
    EXPECT_EQ(write_length_for("Access Door"), "1");
    EXPECT_EQ(write_length_for("Analog Input"), "");
    const auto columns = object_columns(ObjectSection::Write);
    ASSERT_EQ(columns.size(), static_cast<size_t>(Object_Columns));
    // Position choices run from "0" to "1439", so there are 1440 of them.
    EXPECT_EQ(columns[Col_Position].choices.size(), 1440u);
    EXPECT_EQ(columns[Col_Position].choices.back(), "1439");
    // The Write table offers 10 data types and the Read table 13.
    EXPECT_EQ(columns[Col_Data_Type].choices.size(), 10u);
    EXPECT_EQ(object_columns(ObjectSection::Read)[Col_Data_Type].choices.size(), 13u);
    EXPECT_EQ(columns[Col_SwapWord].fixed_caption, "Swap Word");
}

} // namespace kestrion
