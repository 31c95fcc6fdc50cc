// Tables stored as one <row> element per table row, values in attributes.
#include "xml/XmlRows.h"
#include "xml/XmlText.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// Loads `xml` and reads the rows of the root's first child, so in "<T><S>…</S></T>" the rows come
// from <S>.
std::vector<XmlRow> rows_of(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(load_xml(doc, xml));
    return read_rows(first_element(doc).first_child());
}

TEST(XmlRows, OnlyRowElementsCountEachWithItsAttributesInFileOrder) {
    const auto rows =
        rows_of("<T><S>\n  <!-- first -->\n  <row B='2' A='1'/>\n  <Row A='x'/>"
                "<other A='y'/>text<row/><row A='' C='&lt;3&gt;'>ignored</row></S></T>");
    // Only elements named exactly "row" count: the comment, <Row>, <other> and the loose text are
    // skipped.
    ASSERT_EQ(rows.size(), 3u);
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // Attributes keep the order of the file, B before A, and references are decoded, as in "<3>".
    EXPECT_EQ(rows[0].attributes, (Attributes{{"B", "2"}, {"A", "1"}}));
    EXPECT_TRUE(rows[1].attributes.empty());
    EXPECT_EQ(rows[2].attributes, (Attributes{{"A", ""}, {"C", "<3>"}}));
    // A missing attribute takes the fallback; an empty one stays empty.
    EXPECT_EQ(rows[1].value("Swap", "N"), "N");
    EXPECT_EQ(rows[2].value("A", "N"), "");
    // Lookup is case-sensitive: "a" finds nothing next to "A" and takes the default fallback "".
    EXPECT_EQ(rows[0].value("a"), "");
    EXPECT_TRUE(rows[2].has("C"));
    EXPECT_FALSE(rows[2].has("c"));
    // A null node gives no rows.
    EXPECT_TRUE(read_rows(pugi::xml_node()).empty());
}

TEST(XmlRows, WrittenRowsReadBackInTheirOrder) {
    std::vector<XmlRow> rows(3);
    for (const char* name : {"Data_Type", "Eng_Unit", "Position", "Mnemonic"})
        rows[0].set(name, "");
    // Setting a name that is already there changes its value in place, as the starts_with check
    // below shows.
    rows[0].set("Data_Type", "Analog Input"); // keeps its place
    rows[0].set("Mnemonic", "a \"b\" & 'c' <d>\ttab\nline\r\xEF\xBF\xBF\x01");
    rows[2].set("Enable", "Y");
    pugi::xml_document out;
    pugi::xml_node table = out.append_child("BACnet_BDT");
    append_rows(table, rows);
    const std::string written = xml_bytes(out);
    EXPECT_TRUE(written.starts_with(
        "<BACnet_BDT><row Data_Type=\"Analog Input\" Eng_Unit=\"\" Position=\"\" Mnemonic="))
        << written;

    pugi::xml_document in;
    ASSERT_TRUE(load_xml(in, written));
    const auto back = read_rows(first_element(in));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].value("Mnemonic"), "a \"b\" & 'c' <d>\ttab\nline\r");
    // The characters the writer drops are gone from the read-back value, so it is copied into the
    // row before comparing all three rows, the empty middle one included.
    rows[0].set("Mnemonic", back[0].value("Mnemonic"));
    EXPECT_EQ(back, rows);
}

} // namespace
} // namespace kestrion
