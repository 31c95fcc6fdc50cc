// The IODD catalog folder: quick listing, tolerance of bad files, adding files.
#include "iodd/IoddCatalog.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrion {
namespace {

const std::filesystem::path Data = std::filesystem::path(KESTRION_TEST_DATA) / "iodd";

// Wraps the identity markup in ProfileBody and puts the text markup after it as a sibling, so
// device("<X/>") gives "<IODevice><ProfileBody><X/></ProfileBody></IODevice>".
std::string device(const std::string& identity, const std::string& texts = "") {
    return "<IODevice><ProfileBody>" + identity + "</ProfileBody>" + texts + "</IODevice>";
}

// Six folder items, four entries: plain.XML counts despite its upper-case extension, while
// notes.txt is left out for its extension and folder.xml because it is a directory. Broken and
// non-device files still get an entry that carries a problem kind.
TEST(IoddCatalog, ListsEveryXmlFileAndSurvivesBadOnes) {
    TempDir dir;
    dir.write(
        "texts.xml",
        device(R"(<DeviceIdentity vendorName="TI_V"><DeviceName textId="TI_D"/></DeviceIdentity>)",
               R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="TI_V" )"
               R"(value="Vendor from texts"/><Text id="TI_D" value="Device from texts"/>)"
               "</PrimaryLanguage></ExternalTextCollection>"));
    dir.write("plain.XML", device(R"(<DeviceIdentity vendorName="Plain Vendor"/>)"));
    // Unclosed elements make this file Malformed.
    dir.write("broken.xml", "<IODevice><ProfileBody>");
    // Well-formed, but the root is not a device, so the entry is Unusable.
    dir.write("language.xml", "<ExternalTextDocument/>");
    dir.write("notes.txt", "not a catalog entry");
    std::filesystem::create_directories(dir.path() / "folder.xml");

    // The listing and the read must agree in order, so the entries are compared with the names
    // position by position.
    const std::vector<std::string> names = catalog_file_names(dir.path());
    const std::vector<IoddCatalogEntry> entries = Read_Catalog(dir.path());
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].FileName, names[i]);

    // Picks an entry by exact file name.
    const auto entry = [&](const char* name) {
        return *std::find_if(entries.begin(), entries.end(),
                             [&](const IoddCatalogEntry& e) { return e.FileName == name; });
    };
    // vendor | device | problem kind
    const auto row = [&](const char* name) {
        // Joins the fields of one entry; the problem kind is printed as its integer so that two
        // kinds compare as text. A failed entry has empty vendor and device name, so its row
        // starts " |  | ".
        const IoddCatalogEntry e = entry(name);
        return e.Vendor + " | " + e.DeviceName + " | " +
               std::to_string(static_cast<int>(e.Problem.kind()));
    };
    const auto kind = [](Result::Kind k) { return std::to_string(static_cast<int>(k)); };
    EXPECT_EQ(row("texts.xml"),
              "Vendor from texts | Device from texts | " + kind(Result::Kind::Ok));
    // No device name of its own, no variant: the file name tells it apart.
    EXPECT_EQ(row("plain.XML"), "Plain Vendor | plain.XML | " + kind(Result::Kind::Ok));
    EXPECT_EQ(row("broken.xml"), " |  | " + kind(Result::Kind::Malformed));
    EXPECT_EQ(row("language.xml"), " |  | " + kind(Result::Kind::Unusable));
    // The problem records the full path of the bad file.
    EXPECT_EQ(entry("broken.xml").Problem.where().file, (dir.path() / "broken.xml").string());
}

// The device name shown: the identity's own, else the first variant's (IODD 1.0.1 spells it
// ProductName), else the file name.
TEST(IoddCatalog, DeviceNameFallsBackToTheFirstVariantThenToTheFileName) {
    // The same text table serves every case; TN_Blank holds only spaces, and blank.xml shows that
    // such a name counts as none.
    const std::string texts =
        R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="TN_D" value="Own"/>)"
        R"(<Text id="TN_P1" value="First variant"/><Text id="TN_P2" value="Second variant"/>)"
        R"(<Text id="TN_Blank" value="  "/></PrimaryLanguage></ExternalTextCollection>)";
    const auto identity = [](const std::string& inner) {
        return "<DeviceIdentity vendorName=\"V\">" + inner + "</DeviceIdentity>";
    };
    const std::string variants101 =
        R"(<DeviceVariantCollection><DeviceVariant productId="P1"><ProductName textId="TN_P1"/>)"
        R"(</DeviceVariant><DeviceVariant productId="P2"><ProductName textId="TN_P2"/>)"
        R"(</DeviceVariant></DeviceVariantCollection>)";
    // Each case gives a file name, the identity markup and the device name expected on screen.
    const struct {
        const char* file;
        std::string identity;
        const char* shown;
    } cases[] = {
        {"own.xml", identity(R"(<DeviceName textId="TN_D"/>)" + variants101), "Own"},
        {"v101.xml", identity(variants101), "First variant"},
        {"blank.xml", identity(R"(<DeviceName textId="TN_Blank"/>)" + variants101),
         "First variant"},
        {"v11.xml",
         identity(R"(<DeviceVariantCollection><DeviceVariant productId="P"><Name textId="TN_P2"/>)"
                  R"(</DeviceVariant></DeviceVariantCollection>)"),
         "Second variant"},
        // Only the first variant counts; without its name the file name is shown.
        {"unnamed-first.xml",
         identity(R"(<DeviceVariantCollection><DeviceVariant productId="P"/>)"
                  R"(<DeviceVariant productId="Q"><Name textId="TN_P2"/></DeviceVariant>)"
                  R"(</DeviceVariantCollection>)"),
         "unnamed-first.xml"},
        {"bare.xml", identity(""), "bare.xml"},
    };
    TempDir dir;
    for (const auto& c : cases)
        dir.write(c.file, device(c.identity, texts));
    for (const auto& c : cases) {
        // Reads one file directly, without listing the folder.
        const IoddCatalogEntry entry = read_catalog_entry(dir.path() / c.file);
        ASSERT_TRUE(entry.Problem.ok()) << c.file;
        EXPECT_EQ(entry.DeviceName, c.shown) << c.file;
    }
}

// A missing folder gives an empty list, as an empty one does, rather than an error.
TEST(IoddCatalog, EmptyOrMissingFolderHasNoEntries) {
    TempDir dir;
    EXPECT_TRUE(Read_Catalog(dir.path()).empty());
    EXPECT_TRUE(Read_Catalog(dir.path() / "missing").empty());
}

// The callback gets (done, total) after each file, and returning false stops the read. Trace with
// five files: done=1 and 2 return true, done=3 gives 3<3, false, so three entries are kept and two
// files are never read.
TEST(IoddCatalog, ProgressCountsAndCanStop) {
    TempDir dir;
    for (int i = 0; i < 5; ++i)
        dir.write("d" + std::to_string(i) + ".xml", device(R"(<DeviceIdentity vendorName="V"/>)"));
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    const auto entries = Read_Catalog(dir.path(), [&](std::size_t done, std::size_t total) {
        calls.emplace_back(done, total);
        return done < 3;
    });
    EXPECT_EQ(entries.size(), 3u);
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {{1, 5}, {2, 5}, {3, 5}};
    EXPECT_EQ(calls, expected);
}

TEST(IoddCatalog, AddCopiesAndReplaces) {
    TempDir dir;
    const auto catalog = dir.path() / "IODD_Catalog";
    std::filesystem::create_directories(catalog);
    const auto source = Data / "device-rules.xml";
    // The target is the catalog folder joined with the source's file name.
    EXPECT_EQ(catalog_target(catalog, source), catalog / "device-rules.xml");

    // A file of the same name already holds "old"; after the add, the first entry is read from the
    // copied file, so the old content was replaced.
    dir.write("IODD_Catalog/device-rules.xml", "old");
    ASSERT_TRUE(add_to_catalog(catalog, source).ok());
    EXPECT_EQ(Read_Catalog(catalog).at(0).Vendor, "Acme Sensors");

    // A missing source fails with a message naming the file, and the catalog still holds only its
    // one file.
    const Result failed = add_to_catalog(catalog, dir.path() / "missing.xml");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find("missing.xml"), std::string::npos);
    EXPECT_EQ(catalog_file_names(catalog).size(), 1u);
}

} // namespace
} // namespace kestrion
