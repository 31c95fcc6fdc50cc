// Adding zip packages to the IODD catalog: devices found by content with their language
// files and pictures, versions and duplicates, and hostile packages refused with nothing
// written. The packages are made here from the sample IODD files.
#include "base/Utf8.h"
#include "iodd/CatalogSearch.h"
#include "iodd/IoddPackage.h"
#include "platform/ZipArchive.h"

#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kestrion {
namespace {

namespace fs = std::filesystem;

// Samples come from the folder the build names in KESTRION_SHARED_DIR; SetUp skips each fixture
// test when the first of them is absent, so these files are optional on a machine.
const fs::path Shared = fs::path(KESTRION_SHARED_DIR) / "iodd";
constexpr const char* Ifm11 = "ifm-000174-20150804-IODD1.1.xml";
constexpr const char* Ifm101 = "ifm-000174-20150804-IODD1.0.1.xml";
// This device is later packed under the name "device.dat", so it can be found only by its content
// and not by its name.
constexpr const char* Stego = "STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml";
// A language file of another device: the tests use it as a companion beside a device, and also as
// an XML file that is no device description and must be refused.
constexpr const char* CgiDe = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml";

// Reads in binary so that zip bytes and UTF-16 text arrive unchanged; a file that cannot be opened
// gives an empty string rather than an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sample(const char* name) {
    return slurp(Shared / name);
}

// Every entry below `folder` but the kept index, relative, "/" between folders: what a
// step wrote.
std::vector<std::string> tree(const fs::path& folder) {
    std::vector<std::string> names;
    // The recursive walk lists folders as well as files, so expected trees name folders such as
    // "ifm O5D" on their own.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename() != Catalog_Index_Name)
            names.push_back(fs::relative(e.path(), folder).generic_string());
    // Directory iteration has no set order, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Everything lives in one temporary folder: the catalog folder and, beside it, each zip this
// fixture writes.
class CatalogPackage : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SHARED_FILES(!fs::exists(Shared / Ifm11), "sample IODD files missing");
        // The catalog must exist before the first refresh, and before tree(), whose recursive
        // iterator throws on a missing folder.
        fs::create_directories(catalog);
    }

    // Each package gets a fresh file p0.zip, p1.zip and so on, and `made` counts them;
    // NestedPackagesUnpackIntoFoldersInsideThePackagesFolder relies on that count to notice stray
    // files beside the catalog.
    std::string zip(const std::vector<ZipWriteEntry>& entries) {
        const fs::path file = work.path() / ("p" + std::to_string(made++) + ".zip");
        const Result written = write_zip(file, entries);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return a value; on a failed
        // write whatever bytes the file holds are returned.
        EXPECT_TRUE(written) << written.message();
        return slurp(file);
    }

    // Duplicates are judged against the records a refresh lists at that moment; that refresh also
    // writes the index file, which tree() leaves out.
    Expected<CatalogAddReport> add(const std::string& name, std::string bytes,
                                   const PackageLimits& limits = {}) {
        return add_package_to_catalog(catalog, name, std::move(bytes),
                                      refresh_catalog(catalog).Records, limits);
    }

    TempDir work;
    fs::path catalog = work.path() / "IODD_Catalog";
    int made = 0;
};

// The package's name without ".zip" becomes the folder, and the IODD folder inside the package is
// kept beneath it.
TEST_F(CatalogPackage, DeviceWithLanguageFilesAndPicturesGoesIntoAFolderOfItsOwn) {
    const std::string ifm = sample(Ifm11);
    const auto report =
        add("ifm O5D.zip", zip({{"IODD/" + std::string(Ifm11), ifm},
                                {"IODD/ifm-000174-20150804-IODD1.1-de.xml", sample(CgiDe)},
                                {"IODD/ifm-000174-O5D1xx-icon.png", "icon"},
                                {"IODD/IFM-000174-O5D10X-PIC.PNG", "picture, other case"},
                                {"IODD/ifm-logo.png", "logo"},
                                {"IODD/ifm-000174-O5D1x0-con-pic.png", "connection"},
                                {"IODD/unrelated.png", "not named"},
                                {"IODD/readme.txt", "not named"},
                                {"other-de.xml", sample(CgiDe)}}));
    // Per the expected tree, the device, its "-de" language file and every picture whose name
    // starts like the device's ("ifm-", in either case) go along; unrelated.png, readme.txt and
    // the language file at the package root stay behind.
    ASSERT_TRUE(report) << report.result().message();
    ASSERT_EQ(report->Added.size(), 1u);
    EXPECT_EQ(report->Added[0].File, "ifm O5D/IODD/" + std::string(Ifm11));
    EXPECT_EQ(
        tree(catalog),
        (std::vector<std::string>{
            "ifm O5D", "ifm O5D/IODD", "ifm O5D/IODD/IFM-000174-O5D10X-PIC.PNG",
            "ifm O5D/IODD/ifm-000174-20150804-IODD1.1-de.xml", "ifm O5D/IODD/" + std::string(Ifm11),
            "ifm O5D/IODD/ifm-000174-O5D1x0-con-pic.png", "ifm O5D/IODD/ifm-000174-O5D1xx-icon.png",
            "ifm O5D/IODD/ifm-logo.png"}));
    // The device description is copied byte for byte, not rewritten.
    EXPECT_EQ(slurp(catalog / "ifm O5D/IODD" / Ifm11), ifm);

    // The language file is no entry of the list; the device shows its icon.
    const CatalogListing listing = refresh_catalog(catalog);
    // Only one record, because the language file that came along is not a list entry of its own.
    ASSERT_EQ(listing.Records.size(), 1u);
    const CatalogRecord& r = listing.Records[0];
    EXPECT_EQ(r.Vendor, "ifm electronic gmbh");
    // The vendor and device ids, the IODD version and the release date are all read from the
    // device file's own content.
    EXPECT_EQ(r.VendorId + "/" + r.DeviceId + " " + r.IoddVersion + " " + r.ReleaseDate,
              "310/372 1.1 2015-08-04");
    EXPECT_EQ(r.Icon, "ifm O5D/IODD/ifm-000174-O5D1xx-icon.png");
    EXPECT_EQ(r.Variants.size(), 4u);
}

TEST_F(CatalogPackage, VersionsNestedPackagesAndDuplicates) {
    // Two IODD versions of one device, a nested package with another device whose name does
    // not say it is one, and a package of the same name already in the catalog.
    const std::string inner = zip({{"device.dat", sample(Stego)}, {"notes.xml", "<Notes/>"}});
    const std::string outer =
        zip({{Ifm11, sample(Ifm11)}, {Ifm101, sample(Ifm101)}, {"variants/stego.zip", inner}});
    auto first = add("pack.zip", outer);
    ASSERT_TRUE(first) << first.result().message();
    std::vector<std::string> added;
    for (const CatalogRecord& r : first->Added)
        added.push_back(r.File);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added,
              (std::vector<std::string>{"pack/" + std::string(Ifm101), "pack/" + std::string(Ifm11),
                                        "pack/variants/stego/device.dat.xml"}));
    EXPECT_TRUE(first->Duplicates.empty());

    // The same package again adds nothing and writes nothing, and says so per device.
    const auto before = tree(catalog);
    auto again = add("pack.zip", outer);
    ASSERT_TRUE(again) << again.result().message();
    EXPECT_TRUE(again->Added.empty());
    // Three duplicates, one per device, the one in the nested package included.
    EXPECT_EQ(again->Duplicates.size(), 3u);
    EXPECT_EQ(tree(catalog), before);

    // A newer release of a device is added beside the old one, which stays, superseded.
    std::string newer = sample(Ifm11);
    // A new release date makes the content differ, so this is no duplicate; the folder "pack" is
    // taken, so the next free name, "pack (2)", is used.
    newer.replace(newer.find("2015-08-04"), 10, "2016-02-01");
    auto update = add("pack.zip", zip({{Ifm11, newer}}));
    ASSERT_TRUE(update) << update.result().message();
    ASSERT_EQ(update->Added.size(), 1u);
    EXPECT_EQ(update->Added[0].File, "pack (2)/" + std::string(Ifm11));
    const CatalogListing listing = refresh_catalog(catalog);
    // superseded_records gives one flag per record, in the listing's order; both 2015 files are
    // flagged against the 2016 release of the same device.
    const std::vector<bool> older = superseded_records(listing.Records);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < listing.Records.size(); ++i)
        shown.push_back(listing.Records[i].File + (older[i] ? " (older)" : ""));
    // Vendor, then device name (the 1.0.1 file has none and is named by its file), newer first.
    EXPECT_EQ(shown, (std::vector<std::string>{"pack/" + std::string(Ifm101) + " (older)",
                                               "pack (2)/" + std::string(Ifm11),
                                               "pack/" + std::string(Ifm11) + " (older)",
                                               "pack/variants/stego/device.dat.xml"}));
}

TEST_F(CatalogPackage, LooseFilesAndFoldersAreAddedByContent) {
    TempDir source;
    source.write("a/" + std::string(Ifm11), sample(Ifm11));
    source.write("a/b/" + std::string(Stego), sample(Stego));
    source.write("a/b/language-de.xml", sample(CgiDe));
    source.write("a/pack.zip", zip({{Ifm101, sample(Ifm101)}}));
    std::vector<CatalogRecord> existing;
    // A folder is walked and its devices found by content; `existing` is extended with each added
    // record, so later calls see them as duplicates without a refresh.
    auto report = add_to_catalog_from(catalog, source.path() / "a", existing);
    ASSERT_TRUE(report) << report.result().message();
    EXPECT_EQ(report->Added.size(), 3u);
    EXPECT_EQ(existing.size(), 3u);
    // Devices with nothing to bring along land flat at the catalog's root, and the source's
    // subfolder "b" is not kept; language-de.xml names no device there and stays behind; the zip
    // unpacks to "pack".
    EXPECT_EQ(tree(catalog), (std::vector<std::string>{std::string(Stego), std::string(Ifm11),
                                                       "pack", "pack/" + std::string(Ifm101)}));
    // The same file once more, from elsewhere, is a duplicate; a new release under a taken
    // name gets a free one.
    source.write("again/" + std::string(Ifm11), sample(Ifm11));
    auto dup = add_to_catalog_from(catalog, source.path() / "again" / Ifm11, existing);
    ASSERT_TRUE(dup);
    EXPECT_TRUE(dup->Added.empty());
    ASSERT_EQ(dup->Duplicates.size(), 1u);
    // A duplicate names the catalog file it matches, here the one added flat above.
    EXPECT_EQ(dup->Duplicates[0].Existing, Ifm11);
    std::string newer = sample(Ifm11);
    newer.replace(newer.find("2015-08-04"), 10, "2016-02-01");
    source.write("newer/" + std::string(Ifm11), newer);
    auto added = add_to_catalog_from(catalog, source.path() / "newer" / Ifm11, existing);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->Added.size(), 1u);
    // The flat name is taken, so " (2)" goes before the extension rather than after it.
    EXPECT_EQ(added->Added[0].File, "ifm-000174-20150804-IODD1.1 (2).xml");

    // A device description under another name is listed under its name and ".xml".
    std::string third = sample(Ifm11);
    third.replace(third.find("2015-08-04"), 10, "2017-03-01");
    source.write("device.iodd", third);
    auto renamed = add_to_catalog_from(catalog, source.path() / "device.iodd", existing);
    ASSERT_TRUE(renamed);
    ASSERT_EQ(renamed->Added.size(), 1u);
    // The odd extension is kept and ".xml" appended, so the listing, which reads ".xml" files,
    // shows it.
    EXPECT_EQ(renamed->Added[0].File, "device.iodd.xml");

    // A file that is no device description is refused.
    source.write("x.xml", sample(CgiDe));
    // The top element is not a device description, so the whole add fails instead of reporting a
    // skip.
    EXPECT_FALSE(add_to_catalog_from(catalog, source.path() / "x.xml", existing));
}

// A device file chosen on its own, with its language file and its icon beside it, goes
// into a folder of its own with them, as a package of one device would: its texts in the
// user's language and its icon are not left behind.
TEST_F(CatalogPackage, ALooseDeviceTakesItsLanguageFilesAndPicturesAlong) {
    TempDir source;
    const std::string device = sample(Ifm11);
    source.write(Ifm11, device);
    source.write("ifm-000174-20150804-IODD1.1-DE.xml", sample(CgiDe));
    source.write("ifm-000174-O5D1xx-icon.png", "icon");
    source.write("unrelated.png", "not named");
    // This file shares the device's name prefix but is no language file, so it is not taken along.
    source.write("ifm-000174-20150804-IODD1.1-notes.xml", "<Notes/>"); // no language file
    std::vector<CatalogRecord> existing;
    auto report = add_to_catalog_from(catalog, source.path() / Ifm11, existing);
    ASSERT_TRUE(report) << report.result().message();
    ASSERT_EQ(report->Added.size(), 1u);
    // The folder is named after the device file without its extension, as a package would be.
    const std::string folder = "ifm-000174-20150804-IODD1.1";
    EXPECT_EQ(report->Added[0].File, folder + "/" + Ifm11);
    EXPECT_EQ(tree(catalog), (std::vector<std::string>{
                                 folder, folder + "/ifm-000174-20150804-IODD1.1-DE.xml",
                                 folder + "/" + Ifm11, folder + "/ifm-000174-O5D1xx-icon.png"}));
    EXPECT_EQ(slurp(catalog / folder / Ifm11), device);
    const CatalogListing listing = refresh_catalog(catalog);
    ASSERT_EQ(listing.Records.size(), 1u);
    // After the move, the listing finds the icon inside the new folder.
    EXPECT_EQ(listing.Records[0].Icon, folder + "/ifm-000174-O5D1xx-icon.png");
}

// One refused package: `reason` only has to occur inside the given reason, and limits default to
// PackageLimits' own values unless a case sets them.
struct Hostile {
    const char* what;
    std::vector<ZipWriteEntry> entries;
    const char* reason; // part of the reason given
    PackageLimits limits = {};
};

TEST_F(CatalogPackage, HostilePackagesAreRefusedWithNothingWritten) {
    const std::string device = sample(Ifm11);
    const ZipWriteEntry good{Ifm11, device};
    PackageLimits small;
    // Lets the 2000-byte "big.bin" exceed the entry limit.
    small.MaxEntrySize = 1000;
    PackageLimits smallTotal;
    // Room for the device plus 1000 bytes, so the two 800-byte entries, 1600 bytes together, go
    // over the total.
    smallTotal.MaxTotalSize = device.size() + 1000;
    std::vector<ZipWriteEntry> many = {good};
    // The device plus 10,000 empty entries makes 10,001, one more than the cap the reason names.
    for (int i = 0; i < 10'000; ++i)
        many.push_back({"f" + std::to_string(i), "", false});
    // An escaping name inside a nested package must be refused just as one at the top would be.
    std::string nested = zip({good, {"../escape.png", "x"}});
    // The device is wrapped in five more levels of level.zip and then placed as deep.zip, seven
    // packages deep in all.
    std::string deep = zip({good});
    for (int i = 0; i < 5; ++i)
        deep = zip({{"level.zip", deep}});

    // Each hostile case also carries the good device, so refusing it means discarding a device
    // that would have read well.
    const std::vector<Hostile> cases = {
        {"parent folder", {good, {"../evil.png", "x"}}, "leaves the folder"},
        {"parent inside", {good, {"a/../../evil.png", "x"}}, "leaves the folder"},
        {"backslashes", {good, {"a\\..\\..\\evil.png", "x"}}, "leaves the folder"},
        {"absolute", {good, {"/tmp/evil.png", "x"}}, "absolute"},
        {"drive letter", {good, {"C:/evil.png", "x"}}, "drive"},
        {"symbolic link", {good, {"link.png", "/etc/passwd", true, 0120777}}, "is a link"},
        {"forbidden character", {good, {"a|b.png", "x"}}, "\"|\""},
        {"device name", {good, {"CON.png", "x"}}, "reserved"},
        {"trailing dot", {good, {"pic.", "x"}}, "ending in a dot"},
        {"same name in two cases", {good, {"A.png", "x"}, {"a.png", "y"}}, "twice"},
        {"same name in two cases, one in a nested package",
         {good, {"inner.zip", zip({{"a.png", "x"}})}, {"INNER/A.png", "y"}},
         "twice"},
        {"same accented name in two cases",
         {good, {"\xC3\x84.png", "x"}, {"\xC3\xA4.png", "y"}},
         "twice"},
        {"too many entries", many, "more than 10000 entries"},
        {"zip bomb", {good, {"zeros.bin", std::string(4 << 20, '\0')}}, "times its packed size"},
        {"zip bomb in small entries",
         {good,
          {"z1.bin", std::string(1000'000, '\0')},
          {"z2.bin", std::string(1000'000, '\0')},
          {"z3.bin", std::string(1000'000, '\0')},
          {"z4.bin", std::string(1000'000, '\0')}},
         "package unpacks to more than 100 times its packed size"},
        {"entry too large", {good, {"big.bin", std::string(2000, 'x'), false}}, "more than", small},
        {"total too large",
         {good, {"b1.bin", std::string(800, 'x'), false}, {"b2.bin", std::string(800, 'x'), false}},
         "package unpacks to more than",
         smallTotal},
        {"hostile nested package", {good, {"inner.zip", nested}}, "leaves the folder"},
        {"nested too deeply", {good, {"deep.zip", deep}}, "too deeply"},
        {"no device", {{"readme.txt", "hello"}}, "no IODD file"},
    };
    // Every case must fail as Refused and leave the catalog folder empty, with no partial
    // unpacking left behind.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = add("hostile.zip", zip(c.entries), c.limits);
        ASSERT_FALSE(report);
        EXPECT_NE(report.result().reason().find(c.reason), std::string::npos)
            << report.result().reason();
        EXPECT_EQ(report.result().kind(), Result::Kind::Refused);
        // The streamed message, and so front(), is evaluated only when the expectation fails, that
        // is, when the tree is not empty.
        EXPECT_TRUE(tree(catalog).empty()) << tree(catalog).front();
    }
}

TEST_F(CatalogPackage, NestedPackagesUnpackIntoFoldersInsideThePackagesFolder) {
    // A nested package's folder is named after it; names that would make no folder of
    // their own ("..", ".", a trailing dot) still unpack inside the package's folder.
    const std::string device = sample(Ifm11);
    struct Case {
        const char* nested;
        const char* folder;
    };
    for (const Case& c : std::vector<Case>{{"...zip", "package"},
                                           {"..zip", "package"},
                                           {"x..zip", "x"},
                                           {"x .zip", "x"},
                                           {"sub/...zip", "sub/package"}}) {
        SCOPED_TRACE(c.nested);
        std::string inner = zip({{"device.xml", device}});
        // Wrapped twice under the same name, so that if ".." were taken as a folder the device
        // would land two levels up, outside the package.
        inner = zip({{c.nested, inner}}); // twice: two levels up, were ".." a folder
        auto report = add("n.zip", zip({{c.nested, inner}}));
        ASSERT_TRUE(report) << report.result().message();
        ASSERT_EQ(report->Added.size(), 1u);
        // For example "...zip" makes no name of its own and falls back to "package", while "x
        // .zip" loses its trailing blank and becomes "x".
        const std::string nested = std::string("n/") + c.folder + "/" + c.folder + "/device.xml";
        EXPECT_EQ(report->Added[0].File, nested);
        // The work folder may hold only the catalog folder, its contents and the `made` zip files;
        // one entry more means something was written beside the catalog.
        EXPECT_EQ(tree(work.path()).size(), tree(catalog).size() + made + 1)
            << "written beside the catalog";
        const CatalogListing listing = refresh_catalog(catalog);
        ASSERT_EQ(listing.Records.size(), 1u);
        EXPECT_EQ(listing.Records[0].File, nested);
        // Emptied so that each case starts again and "n" is free; otherwise the next case would
        // land in "n (2)".
        fs::remove_all(catalog);
        fs::create_directories(catalog);
    }
}

TEST_F(CatalogPackage, DevicesTheListWouldNotShowAreSkippedNotAdded) {
    // Names starting with a dot are passed over by the listing: a device there is told,
    // not added unseen.
    const std::string device = sample(Ifm11);
    for (const char* hidden : {".hidden/device.xml", ".device.xml", "a/.b/device.xml"}) {
        SCOPED_TRACE(hidden);
        auto report = add("h.zip", zip({{hidden, device}}));
        ASSERT_TRUE(report) << report.result().message();
        EXPECT_TRUE(report->Added.empty());
        ASSERT_EQ(report->Skipped.size(), 1u);
        EXPECT_EQ(report->Skipped[0].Source, hidden);
        // The reason given for the skip must mention the leading dot.
        EXPECT_NE(report->Skipped[0].Reason.find("dot"), std::string::npos);
        EXPECT_TRUE(tree(catalog).empty()) << tree(catalog).front();
    }
    // Beside a visible device, the hidden one is still skipped.
    std::string other = device;
    // A different release date keeps the hidden copy from counting as a duplicate, so only its dot
    // decides that it is skipped.
    other.replace(other.find("2015-08-04"), 10, "2016-02-01");
    auto mixed = add("m.zip", zip({{"device.xml", device}, {".old/device.xml", other}}));
    ASSERT_TRUE(mixed) << mixed.result().message();
    ASSERT_EQ(mixed->Added.size(), 1u);
    EXPECT_EQ(mixed->Skipped.size(), 1u);
    EXPECT_EQ(tree(catalog), (std::vector<std::string>{"m", "m/device.xml"}));
}

TEST_F(CatalogPackage, LimitsAreInclusive) {
    // Exactly at each limit passes: stored entries unpack to their packed size (ratio 1).
    const std::string device = sample(Ifm11);
    PackageLimits exact;
    // With no floor and a highest ratio of 1, stored entries sit exactly on the ratio limit.
    exact.RatioFloor = 0;
    exact.MaxRatio = 1;
    // Each limit equals what the package holds: the device's size, both entries' total, and two
    // entries.
    exact.MaxEntrySize = device.size();
    exact.MaxTotalSize = device.size() + 10;
    exact.MaxEntries = 2;
    auto report =
        add("edge.zip", zip({{Ifm11, device, false}, {"ten.bin", "0123456789", false}}), exact);
    ASSERT_TRUE(report) << report.result().message();
    EXPECT_EQ(report->Added.size(), 1u);
}

TEST_F(CatalogPackage, EncryptedEntriesAndDamagedArchivesAreRefused) {
    const ZipWriteEntry good{Ifm11, sample(Ifm11)};
    const fs::path file = work.path() / "locked.zip";
    // The fifth field is a password; a libzip built without encryption support cannot write one,
    // so the test is skipped.
    if (!write_zip(file, {good, {"secret.png", "x", true, 0, "password"}}))
        GTEST_SKIP() << "this libzip writes no encrypted entries";
    auto locked = add("locked.zip", slurp(file));
    ASSERT_FALSE(locked);
    EXPECT_NE(locked.result().reason().find("encrypted"), std::string::npos);

    std::string cut = zip({good});
    // Half a zip loses its central directory, which sits at the end of the file.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(add("cut.zip", cut));
    // These bytes begin like a zip entry header but hold no archive at all.
    EXPECT_FALSE(add("junk.zip", "PK\x03\x04 not really a zip"));
    // A damaged package inside a good one is named, after a device that read well.
    auto inner = add("outer.zip", zip({good, {"variants/bad.zip", "PK\x03\x04 not really a zip"}}));
    ASSERT_FALSE(inner);
    // The reason quotes the nested package's path, so the user can tell which inner file was
    // damaged.
    EXPECT_NE(inner.result().reason().find("\"variants/bad.zip\""), std::string::npos)
        << inner.result().reason();
    // Even the good device read before the damaged package is not written.
    EXPECT_TRUE(tree(catalog).empty());
}

// An empty string means the name is acceptable; anything else is the reason it is refused.
TEST(CatalogEntryNames, UnsafeNamesAreNamedAndSafeOnesPass) {
    for (const char* name : {"a.xml", "IODD/a b-c_d.png", "dir/", "Ünïcode/€.png", "a.b.c",
                             "CONSOLE.png", "com10.txt", "con-pic.png", "lpt\xC2\xB9x", "NUL_"})
        EXPECT_EQ(unsafe_entry_name(name), "") << name;
    // Names a package can carry in UTF-8 that the packages above cannot show.
    const std::vector<std::pair<std::string, std::string>> unsafe = {
        {"", "no name"},
        {"a\x01.png", "control character"},
        {"a/\x7f", "control character"},
        {"a//b.png", "empty folder name"},
        {"./a.png", "\".\" folder"},
        {std::string(256, 'n'), "longer than 255"},
        {"bad\xff.png", "not valid text"},
        {"lpt1.txt", "reserved"},
        {"a/nul", "reserved"},
        {"d:evil", "drive"},
        {"\\\\server\\share", "absolute"},
        {"CON .png", "reserved"},
        {"nul  ", "ending in a dot or blank"},
        {"conin$", "reserved"},
        {"a/CONOUT$.txt", "reserved"},
        {"COM\xC2\xB9.png", "reserved"},
        {"lpt\xC2\xB3", "reserved"},
        {"COM0.log", "reserved"},
    };
    // Superscript digits after COM or LPT count as reserved names too, while longer stems such as
    // "CONSOLE" or "com10" pass.
    for (const auto& [name, reason] : unsafe)
        EXPECT_NE(unsafe_entry_name(name).find(reason), std::string::npos)
            << name << ": " << unsafe_entry_name(name);
}

TEST(CatalogSniff, TopElementFoundPastDeclarationsAndComments) {
    EXPECT_TRUE(xml_top_element_is("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c --><IODevice "
                                   "xmlns=\"x\">",
                                   "IODevice"));
    EXPECT_TRUE(xml_top_element_is("<!DOCTYPE x><IODevice/>", "IODevice"));
    // The element name has to end where the given name ends, so a longer name does not match.
    EXPECT_FALSE(xml_top_element_is("<IODeviceX/>", "IODevice"));
    EXPECT_FALSE(xml_top_element_is("<ExternalTextDocument/>", "IODevice"));
    // A comment that is never closed hides the rest of the text, so no top element is found.
    EXPECT_FALSE(xml_top_element_is("<!-- never closed <IODevice/>", "IODevice"));
    EXPECT_FALSE(xml_top_element_is("PK\x03\x04", "IODevice"));

    // In UTF-16 and UTF-32, which the reader reads, with or without a byte-order mark.
    const auto wide = [](std::string_view text, int width, bool big, bool mark) {
        std::string out;
        const auto put = [&](char c) {
            for (int i = 0; i < width; ++i)
                out += (big ? i == width - 1 : i == 0) ? c : '\0';
        };
        if (mark) {
            const std::string bom = width == 2 ? (big ? "\xFE\xFF" : "\xFF\xFE")
                                               : (big ? std::string("\0\0\xFE\xFF", 4)
                                                      : std::string("\xFF\xFE\0\0", 4));
            out += bom;
        }
        for (const char c : text)
            put(c);
        return out;
    };
    const std::string_view device = "<?xml version=\"1.0\"?>\n<IODevice xmlns=\"x\"/>";
    for (const int width : {2, 4})
        for (const bool big : {false, true})
            for (const bool mark : {true, false}) {
                SCOPED_TRACE(std::to_string(width) + (big ? " BE" : " LE") + (mark ? " BOM" : ""));
                EXPECT_TRUE(xml_top_element_is(wide(device, width, big, mark), "IODevice"));
                EXPECT_FALSE(xml_top_element_is(wide("<Other/>", width, big, mark), "IODevice"));
            }
    // A long document: only its start is converted, never cutting a character in two (here
    // a pair of UTF-16 surrogates across the first 16 KiB).
    std::string longer = wide("<IODevice>", 2, false, true); // 22 bytes
    // 8180 more characters at 2 bytes each add 16360, reaching byte 16382.
    longer += wide(std::string(8180, 'x'), 2, false, false); // to byte 16382
    // These four bytes occupy 16382 to 16385, so the surrogate pair straddles the 16384-byte
    // boundary.
    longer += std::string("\x3D\xD8\x00\xDE", 4);            // U+1F600
    longer += wide(std::string(100, 'x') + "</IODevice>", 2, false, false);
    EXPECT_TRUE(xml_top_element_is(longer, "IODevice"));
}

TEST_F(CatalogPackage, DevicesInUtf16AreFoundByTheirContent) {
    // The reader reads UTF-16 files: package import finds them as it finds UTF-8 ones.
    std::string text = sample(Ifm11);
    const std::size_t declared = text.find("encoding=\"");
    ASSERT_NE(declared, std::string::npos);
    // Offset 10 skips the text `encoding="` so that only the declared value between the quotes is
    // replaced.
    text.replace(declared + 10, text.find('"', declared + 10) - declared - 10, "UTF-16");
    std::string utf16 = "\xFF\xFE";
    // Writes UTF-16LE with its mark; only code points below 0x10000 are allowed, so each becomes a
    // single unit with its low byte first.
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = decode_utf8(text, at);
        ASSERT_GT(c.length, 0u);
        ASSERT_LT(c.cp, 0x10000u);
        utf16 += static_cast<char>(c.cp & 0xFF);
        utf16 += static_cast<char>(c.cp >> 8);
        at += c.length;
    }
    auto report = add("u.zip", zip({{"u.xml", utf16}}));
    ASSERT_TRUE(report) << report.result().message();
    ASSERT_EQ(report->Added.size(), 1u)
        << (report->Skipped.empty() ? "" : report->Skipped[0].Reason);
    // The vendor id is read from the UTF-16 content, which shows that the file was parsed and not
    // merely sniffed.
    EXPECT_EQ(report->Added[0].VendorId, "310");
}

} // namespace
} // namespace kestrion
