// The catalog's kept index: only new or changed files are read again, and an index that is
// damaged, foreign or from a newer program is rebuilt, never trusted.
#include "iodd/CatalogIndex.h"

#include "ModelCatalogRecord.h"
#include "platform/FileRead.h"
#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

namespace fs = std::filesystem;

std::string device(const std::string& vendor, const std::string& name, const std::string& id) {
    return R"(<IODevice><DocumentInfo version="V1" releaseDate="2020-01-01"/>)"
           R"(<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>)"
           R"(<DeviceIdentity vendorId="7" deviceId=")" +
           id + R"(" vendorName=")" + vendor + R"("><DeviceName textId="T_N"/>)" +
           R"(<DeviceVariantCollection><DeviceVariant productId="P-)" + id +
           R"(" deviceIcon="icon.png"><Name textId="T_V"/></DeviceVariant>)"
           R"(</DeviceVariantCollection></DeviceIdentity></ProfileBody><ExternalTextCollection>)"
           R"(<PrimaryLanguage xml:lang="en"><Text id="T_N" value=")" +
           name + R"("/><Text id="T_V" value="Variant )" + id +
           R"("/></PrimaryLanguage></ExternalTextCollection></IODevice>)";
}

std::vector<std::string> rows(const CatalogListing& listing) {
    std::vector<std::string> shown;
    for (const CatalogRecord& r : listing.Records)
        shown.push_back(r.File + ": " + r.Vendor + " | " + r.DeviceName + " | " + r.Icon +
                        (r.Problem.empty() ? "" : " | problem"));
    return shown;
}

class CatalogIndex : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("b.xml", device("Beta", "Second", "2"));
        dir.write("a.xml", device("Alpha", "First", "1"));
        dir.write("pack/c.xml", device("Alpha", "Äpfel", "3"));
        dir.write("pack/icon.png", "png");
        dir.write("pack/c-de.xml", "<ExternalTextDocument/>");
        dir.write("broken.xml", "<IODevice>");
        dir.write(".kestrion-add-123/x.xml", device("Hidden", "Scratch", "9"));
    }
    fs::path index() const { return dir.path() / Catalog_Index_Name; }

    TempDir dir;
    const std::vector<std::string> expected = {
        "broken.xml:  |  |  | problem", // no names: sorts first
        "pack/c.xml: Alpha | Äpfel | pack/icon.png",
        "a.xml: Alpha | First | ",
        "b.xml: Beta | Second | ",
    };
};

// The names follow the program's language where the device brings it (here a package's
// language file beside it); an index kept for another language is read again, silently.
TEST_F(CatalogIndex, NamesInTheUsersLanguageAndOneIndexPerLanguage) {
    dir.write("pack/c-de.xml", R"(<ExternalTextDocument><Language xml:lang="de">)"
                               R"(<Text id="T_N" value="Apfelsaft"/></Language>)"
                               "</ExternalTextDocument>");
    const CatalogListing german = refresh_catalog(dir.path(), {}, "de");
    std::vector<std::string> shown = expected;
    shown[1] = "pack/c.xml: Alpha | Apfelsaft | pack/icon.png";
    EXPECT_EQ(rows(german), shown);
    EXPECT_EQ(refresh_catalog(dir.path(), {}, "de").Parsed, 0u);

    const CatalogListing primary = refresh_catalog(dir.path());
    EXPECT_EQ(rows(primary), expected);
    EXPECT_EQ(primary.Parsed, 5u);
    EXPECT_TRUE(primary.IndexProblem.ok()) << primary.IndexProblem.message();
    EXPECT_FALSE(parse_catalog_index(dir.read(Catalog_Index_Name), "de"));
}

TEST_F(CatalogIndex, OnlyNewOrChangedFilesAreReadAgain) {
    const CatalogListing first = refresh_catalog(dir.path());
    EXPECT_EQ(rows(first), expected);
    EXPECT_EQ(first.Parsed, 5u); // the language file is read once, then kept, not shown
    EXPECT_TRUE(first.IndexProblem);
    EXPECT_TRUE(first.WriteProblem);

    const CatalogListing second = refresh_catalog(dir.path());
    EXPECT_EQ(second.Parsed, 0u);
    EXPECT_EQ(second.Records, first.Records);

    // A changed size, then a changed time with the same size.
    dir.write("b.xml", device("Beta", "Changed", "2"));
    CatalogListing third = refresh_catalog(dir.path());
    EXPECT_EQ(third.Parsed, 1u);
    EXPECT_EQ(third.Records.back().DeviceName, "Changed");
    dir.write("b.xml", device("Beta", "Chunged", "2"));
    fs::last_write_time(dir.path() / "b.xml",
                        fs::last_write_time(dir.path() / "b.xml") + std::chrono::seconds(5));
    third = refresh_catalog(dir.path());
    EXPECT_EQ(third.Parsed, 1u);
    EXPECT_EQ(third.Records.back().DeviceName, "Chunged");

    // A package's device read again finds its icon with the index in use as without.
    dir.write("pack/c.xml", device("Alpha", "Äpfel", "3") + "\n");
    third = refresh_catalog(dir.path());
    EXPECT_EQ(third.Parsed, 1u);
    EXPECT_EQ(rows(third)[1], expected[1]);

    // A removed file leaves the index too.
    fs::remove(dir.path() / "a.xml");
    const CatalogListing fourth = refresh_catalog(dir.path());
    EXPECT_EQ(fourth.Parsed, 0u);
    EXPECT_EQ(fourth.Records.size(), 3u);
    const auto kept = parse_catalog_index(dir.read(Catalog_Index_Name));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 4u); // with the language file
}

// The icon a device names is found as the pictures of a package are, without regard to
// case, under the name it has in the folder.
TEST_F(CatalogIndex, IconsAreFoundWithoutRegardToCase) {
    dir.write("other/d.xml", device("Gamma", "Third", "4"));
    dir.write("other/ICON.PNG", "png");
    dir.write("none/e.xml", device("Gamma", "Fourth", "5"));
    dir.write("none/icon.png.bak", "png");
    std::vector<std::string> icons;
    for (const CatalogRecord& r : refresh_catalog(dir.path()).Records)
        if (r.VendorId == "7" && r.Vendor == "Gamma") icons.push_back(r.File + " " + r.Icon);
    EXPECT_EQ(icons, (std::vector<std::string>{"none/e.xml ", "other/d.xml other/ICON.PNG"}));
}

// The two halves a window uses: the index's records at once, the changed files after; a
// reading stopped half-way keeps what it read, and the next refresh reads the rest.
TEST_F(CatalogIndex, ScanThenCompleteAndAStoppedReadingGoesOnNextTime) {
    const CatalogListing first = refresh_catalog(dir.path());
    dir.write("b.xml", device("Beta", "Changed", "2"));
    dir.write("d.xml", device("Delta", "New", "4"));
    CatalogScan scan = scan_catalog(dir.path());
    EXPECT_TRUE(scan.IndexUsable);
    EXPECT_EQ(scan.Known, 5u);
    std::vector<std::string> changed;
    for (const CatalogFileStamp& s : scan.Changed)
        changed.push_back(s.File);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::string>{"b.xml", "d.xml"}));
    std::vector<std::string> current;
    for (const CatalogRecord& r : scan.Current)
        current.push_back(r.File);
    EXPECT_EQ(current, (std::vector<std::string>{"broken.xml", "pack/c-de.xml", "pack/c.xml",
                                                 "a.xml"})); // the index's order

    const CatalogListing stopped = complete_catalog_refresh(
        dir.path(), std::move(scan), [](std::size_t done, std::size_t) { return done < 1; });
    EXPECT_EQ(stopped.Parsed, 1u);
    EXPECT_EQ(stopped.Records.size(), 4u);
    const CatalogListing rest = refresh_catalog(dir.path());
    EXPECT_EQ(rest.Parsed, 1u);
    EXPECT_EQ(rest.Records.size(), 5u);
    EXPECT_EQ(rest.Records.back().DeviceName, "New");
}

TEST_F(CatalogIndex, DamagedForeignOrNewerIndexIsRebuilt) {
    const CatalogListing fresh = refresh_catalog(dir.path());
    const std::string good = dir.read(Catalog_Index_Name);
    std::string altered = good;
    altered[altered.find("First")] = 'W';
    std::string lying = good;
    lying.replace(lying.find("Beta"), 4, "Evil"); // same length, checksum left as it was
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before its end line", good.substr(0, good.rfind("end\t"))},
        {"empty", ""},
        {"foreign", "<?xml version=\"1.0\"?><catalog/>"},
        {"newer format", "kestrion-catalog-index\t2\n" + good.substr(good.find('\n') + 1)},
        {"one byte altered", altered},
        {"names changed", lying},
    };
    for (const auto& [what, text] : damaged) {
        SCOPED_TRACE(what);
        dir.write(Catalog_Index_Name, text);
        const CatalogListing listing = refresh_catalog(dir.path());
        EXPECT_FALSE(listing.IndexProblem);
        EXPECT_EQ(listing.Parsed, 5u);
        EXPECT_EQ(listing.Records, fresh.Records);
        EXPECT_EQ(dir.read(Catalog_Index_Name), good);
    }
}

// An entry reads only what it shows, and shows what the device model's reading of the whole
// identity and text tables gives: the sample devices in three languages, a device named in
// the user's language by a language file beside it, and the bounds a hostile file meets.
TEST(CatalogRecord, AgreesWithTheDeviceModelsReading) {
    const fs::path shared = fs::path(KESTRION_SHARED_DIR) / "iodd";
    std::error_code ec;
    SKIP_WITHOUT_SHARED_FILES(!fs::is_directory(shared, ec), "no sample IODDs in " << shared);
    // Found under a name of its own, so a record that kept the asked name shows.
    const auto find_icon = [](const std::string& icon) {
        return icon.size() % 2 == 0 ? "found/" + icon : std::string();
    };
    std::size_t devices = 0;
    for (const auto& entry : fs::directory_iterator(shared)) {
        if (entry.path().extension() != ".xml") continue;
        const std::string name = entry.path().filename().string();
        const std::string bytes = *read_file(entry.path());
        for (const char* language : {"", "de", "fr"}) {
            SCOPED_TRACE(name + " in \"" + language + "\"");
            const CatalogRecord lean =
                read_catalog_record(bytes, name, find_icon, language, shared);
            EXPECT_EQ(lean, test::model_catalog_record(bytes, name, find_icon, language, shared));
            devices += lean.is_device() && *language == '\0';
        }
    }
    EXPECT_GE(devices, 10u);

    TempDir dir;
    const std::string apple = device("Alpha", "Apple", "1");
    dir.write("pack/d.xml", apple);
    dir.write("pack/d-DE.xml",
              R"(<ExternalTextDocument><Language xml:lang="de">)"
              R"(<Text id="T_V" value="Variante"/><Text id="T_N" value="Apfel"/>)"
              R"(<Text id="T_N" value="Birne"/></Language></ExternalTextDocument>)");
    const CatalogRecord german = read_catalog_record(apple, "pack/d.xml", {}, "de", dir.path());
    EXPECT_EQ(german.DeviceName, "Apfel");
    EXPECT_EQ(german.Variants.at(0).Name, "Variante");
    EXPECT_EQ(german, test::model_catalog_record(apple, "pack/d.xml", {}, "de", dir.path()));

    const auto repeated = [](const std::string& text, std::size_t times) {
        std::string out;
        out.reserve(text.size() * times);
        for (std::size_t i = 0; i < times; ++i)
            out += text;
        return out;
    };
    const std::string head = R"(<IODevice><ProfileBody><DeviceIdentity vendorName="V">)"
                             R"(<DeviceName textId="T"/></DeviceIdentity></ProfileBody>)";
    const std::vector<std::pair<const char*, std::string>> bounds = {
        {"texts of the primary language",
         head + R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en">)" +
             repeated("<T/>", (1u << 20) + 1) +
             "</PrimaryLanguage></ExternalTextCollection></IODevice>"},
        {"texts of the user's language",
         head +
             R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="T" value="x"/>)"
             R"(</PrimaryLanguage><Language xml:lang="de">)" +
             repeated("<T/>", (1u << 20) + 1) + "</Language></ExternalTextCollection></IODevice>"},
        {"variants", R"(<IODevice><ProfileBody><DeviceIdentity><DeviceVariantCollection>)" +
                         repeated("<DeviceVariant/>", 4097) +
                         "</DeviceVariantCollection></DeviceIdentity></ProfileBody></IODevice>"},
    };
    for (const auto& [what, bytes] : bounds) {
        SCOPED_TRACE(what);
        const CatalogRecord lean = read_catalog_record(bytes, "x.xml", {}, "de");
        EXPECT_FALSE(lean.is_device());
        EXPECT_EQ(lean, test::model_catalog_record(bytes, "x.xml", {}, "de"));
    }
}

TEST(CatalogIndexFile, RoundTripKeepsEveryField) {
    CatalogRecord r;
    r.File = "pack\tx/a\\b.xml";
    r.Size = 123456789012ULL;
    r.Time = -42;
    r.Vendor = "Line\nbreak\r and \\t";
    r.DeviceName = "Ω device";
    r.VendorId = "1";
    r.DeviceId = "2";
    r.IoddVersion = "1.1";
    r.DocumentVersion = "V2";
    r.ReleaseDate = "2024-01-02";
    r.Icon = "pack/icon.png";
    r.Variants = {{"first", "P1"}, {"", ""}, {"third\t", "P3"}};
    CatalogRecord bad;
    bad.File = "bad.xml";
    bad.Problem = "not well-formed";
    const std::vector<CatalogRecord> records = {r, bad};
    const auto parsed = parse_catalog_index(write_catalog_index(records));
    ASSERT_TRUE(parsed) << parsed.result().message();
    EXPECT_EQ(*parsed, records);
    EXPECT_TRUE(parse_catalog_index(write_catalog_index({})));
}

TEST(CatalogIndexFile, MissingFolderListsNothingAndWritesNothing) {
    TempDir dir;
    const CatalogListing listing = refresh_catalog(dir.path() / "none");
    EXPECT_TRUE(listing.Records.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

} // namespace
} // namespace kestrion
