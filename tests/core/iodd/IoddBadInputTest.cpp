// What the reader does with files that are not IODDs, broken or hostile, and which
// standard definitions it picks.
#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include <sstream>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

// Test data lives in the iodd subfolder of the folder given by KESTRION_TEST_DATA; the
// standard-definition folders and device-rules.xml used below are looked up under it.
const std::filesystem::path Data = std::filesystem::path(KESTRION_TEST_DATA) / "iodd";

// A minimal device file around `function` (the DeviceFunction's content).
std::string device(const std::string& function, const std::string& header = "",
                   const std::string& rootAttributes =
                       R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")") {
    // The default root attributes declare the xsi namespace, so xsi:type attributes in `function`
    // resolve; the namespace tests pass "" to leave it undeclared. The header goes before
    // ProfileBody, where the standard-definition tests put a ProfileHeader. The PhysicalLayer is
    // always included because a file without one is refused ("no physical layer" below).
    return "<IODevice" + rootAttributes + ">" + header +
           R"(<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>)" + function +
           "</DeviceFunction></ProfileBody>"
           R"(<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/>)"
           "</TransportLayers></CommNetworkProfile></IODevice>";
}

// `count` copies of `element`.
std::string repeated(const std::string& element, std::size_t count) {
    std::string out;
    // Reserving once keeps the largest rows cheap to build: 1048577 copies of "<a/>" come to about
    // 4 MB in one allocation.
    out.reserve(element.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += element;
    return out;
}

std::string
record_of(std::size_t items, const std::string& id = "R",
          const std::string& item =
              R"(<RecordItem subindex="1"><DatatypeRef datatypeId="T"/></RecordItem>)") {
    // The record's bitLength stays 8 whatever the item count, so only the item-count bound can
    // refuse it. The default item refers to a data type "T" that no row defines. `id` only varies
    // to test how long ids appear in a reason.
    return R"(<Datatype id=")" + id + R"(" xsi:type="RecordT" bitLength="8">)" +
           repeated(item, items) + "</Datatype>";
}

std::string array_of(const std::string& count) {
    // The count is pasted in as raw text, so rows can give negatives, words and values too large
    // for 32 or 64 bits, not just numbers.
    return R"(<DatatypeCollection><Datatype id="A" xsi:type="ArrayT" count=")" + count +
           R"("><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></DatatypeCollection>)";
}

TEST(IoddBadInput, UnusableFilesSayWhy) {
    // Each row names the input, a part its reason must contain, and the expected kind; the kind
    // defaults to Unusable, and only rows that are not well-formed XML set Malformed.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reasonPart;
        Result::Kind kind = Result::Kind::Unusable;
    };
    // Each size row sits one past a bound. For example, 1028 records of 255 bare items plus one of
    // 5 give 262145 items, one over 262144, while no single record passes its own bound of 255.
    // Likewise, four menus of 65536 entries plus one more give 262145 menu entries. "cut short"
    // keeps only the first 60 characters of a device, ending mid-element.
    const Case cases[] = {
        {"empty", "", "not well-formed XML", Result::Kind::Malformed},
        {"not XML", "this is no XML at all", "not well-formed XML", Result::Kind::Malformed},
        {"cut short", device("").substr(0, 60), "not well-formed XML", Result::Kind::Malformed},
        {"other top element", "<ExternalTextDocument/>", "not an IODD"},
        {"no physical layer", "<IODevice><ProfileBody/></IODevice>", "physical layer"},
        {"texts without primary language",
         "<IODevice><ExternalTextCollection><Language/></ExternalTextCollection></IODevice>",
         "primary language"},
        {"array count of two billion", device(array_of("2147483647")), "at most 255"},
        {"array count past 32 bits", device(array_of("99999999999")), "at most 255"},
        {"array count 256", device(array_of("256")), "at most 255"},
        {"array count past 64 bits", device(array_of("99999999999999999999")), "at most 255"},
        {"negative array count", device(array_of("-1")), "at most 255"},
        {"array count in a variable",
         device(R"(<VariableCollection><Variable id="V" index="70"><Datatype xsi:type="ArrayT" )"
                R"(count="1000"/></Variable></VariableCollection>)"),
         "at most 255"},
        {"array count in process data",
         device(R"(<ProcessDataCollection><ProcessData><ProcessDataIn><Datatype )"
                R"(xsi:type="ArrayT" count="70000"/></ProcessDataIn></ProcessData>)"
                R"(</ProcessDataCollection>)"),
         "at most 255"},
        // What the model builds is bounded: each row is just above a bound.
        {"record of 256 items",
         device("<DatatypeCollection>" + record_of(256) + "</DatatypeCollection>"),
         "record data type \"R\" has 256 items; an IO-Link record holds at most 255"},
        {"record items past the bound for the file",
         // Bare items, so the file stays below the size limit.
         device("<DatatypeCollection>" + repeated(record_of(255, "R", "<RecordItem/>"), 1028) +
                record_of(5, "R", "<RecordItem/>") + "</DatatypeCollection>"),
         "more than 262144 record items"},
        {"record item infos of a variable",
         device(R"(<VariableCollection><Variable id="V">)" +
                repeated(R"(<RecordItemInfo subindex="1"/>)", 256) +
                "</Variable></VariableCollection>"),
         "\"V\" describes more than 255 record items"},
        {"variables",
         device("<VariableCollection>" + repeated("<Variable/>", 65537) + "</VariableCollection>"),
         "more than 65536 variables"},
        {"data types",
         device("<DatatypeCollection>" + repeated("<Datatype/>", 65537) + "</DatatypeCollection>"),
         "more than 65536 data types"},
        {"process-data layouts",
         device("<ProcessDataCollection>" + repeated("<P/>", 1025) + "</ProcessDataCollection>"),
         "more than 1024 process-data layouts"},
        {"events",
         device("<EventCollection>" + repeated(R"(<Event code="1"/>)", 65537) +
                "</EventCollection>"),
         "more than 65536 events"},
        {"permitted values",
         device(R"(<DatatypeCollection><Datatype xsi:type="UIntegerT">)" +
                repeated("<a/>", (1u << 20) + 1) + "</Datatype></DatatypeCollection>"),
         "more than 1048576 permitted values"},
        {"menus",
         device("<UserInterface><MenuCollection>" + repeated("<Menu/>", 65537) +
                "</MenuCollection></UserInterface>"),
         "more than 65536 menus"},
        {"menu entries",
         device("<UserInterface><MenuCollection>" +
                repeated("<Menu>" + repeated("<VariableRef/>", 65536) + "</Menu>", 4) +
                "<Menu><VariableRef/></Menu></MenuCollection></UserInterface>"),
         "more than 262144 menu entries"},
        {"device variants",
         R"(<IODevice><ProfileBody><DeviceIdentity><DeviceVariantCollection>)" +
             repeated("<DeviceVariant/>", 4097) +
             "</DeviceVariantCollection></DeviceIdentity></ProfileBody></IODevice>",
         "more than 4096 device variants"},
        {"texts",
         R"(<IODevice><ExternalTextCollection><PrimaryLanguage xml:lang="en">)" +
             repeated("<T/>", (1u << 20) + 1) +
             "</PrimaryLanguage></ExternalTextCollection></IODevice>",
         "more than 1048576 texts"},
        // A reason shows file text on one line.
        {"line breaks in an id",
         device(R"(<DatatypeCollection><Datatype id="A&#10;B&#13;C" xsi:type="ArrayT" )"
                R"(count="256"/></DatatypeCollection>)"),
         "\"A B C\" has 256 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIODD d;
        // The second argument is false, so this is the full read, not the catalog's quick read
        // (true).
        const Result r = d.Decode_IODD_Bytes(c.bytes, false);
        EXPECT_EQ(r.kind(), c.kind);
        EXPECT_NE(r.reason().find(c.reasonPart), std::string::npos) << r.reason();
        // A refused file must leave no data types behind, even where the bound was only hit after
        // many of them were read.
        EXPECT_TRUE(d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType.empty());
    }
}

TEST(IoddBadInput, ArrayCountAtTheLimitReads) {
    TIODD d;
    // 255 is the largest count taken.
    ASSERT_TRUE(d.Decode_IODD_Bytes(device(array_of("255")), false).ok());
    EXPECT_EQ(
        d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType[0].ComplexDataType->Count,
        255);
    // A count with no number in it is read as 0 and accepted, unlike "-1", which the table above
    // refuses. The same TIODD is decoded a second time here.
    ASSERT_TRUE(d.Decode_IODD_Bytes(device(array_of("many")), false).ok()); // no number: 0
}

TEST(IoddBadInput, BoundsLeaveRealSizesReadable) {
    TIODD d;
    ASSERT_TRUE(
        d.Decode_IODD_Bytes(
             device("<DatatypeCollection>" + record_of(255) + "</DatatypeCollection>"), false)
            .ok());
    // 255 items, the largest record allowed, all end up in Arr_RecItem.
    EXPECT_EQ(d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType.at(0)
                  .ComplexDataType->Arr_RecItem.size(),
              255u);
    // A long id is cut short in the reason.
    const Result r =
        d.Decode_IODD_Bytes(device("<DatatypeCollection>" + record_of(256, std::string(5000, 'x')) +
                                   "</DatatypeCollection>"),
                            false);
    EXPECT_FALSE(r.ok());
    // The 5000-character id is shortened inside the reason, which stays under 300 characters.
    EXPECT_LT(r.reason().size(), 300u) << r.reason();
}

TEST(IoddBadInput, AFailedReadLeavesTheModelEmpty) {
    TIODD d;
    d.StandardDef_Path = Data / "stddef";
    // A full, successful read with standard definitions fills the model first, so the checks below
    // show a failed read clearing it.
    ASSERT_TRUE(d.Decode_IODD(Data / "device-rules.xml", false).ok());
    // Unclosed elements make this not well-formed.
    const Result r = d.Decode_IODD_Bytes("<IODevice><ProfileBody>", false);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(d.ProfileBody.DeviceIdentity.FVendorName.empty());
    EXPECT_EQ(d.ExtTextCol.size(), 0u);
    EXPECT_TRUE(d.SD_EventCollection.Event_List.empty());
    // StandardDef_Path is set by the caller, not read from the file, so clearing the model must
    // keep it.
    EXPECT_EQ(d.StandardDef_Path, Data / "stddef"); // the caller's setting stays

    const Result missing = d.Decode_IODD(Data / "no-such-file.xml", false);
    // A path that does not exist gives the Missing kind, and the file name from the earlier read
    // is cleared as well.
    EXPECT_EQ(missing.kind(), Result::Kind::Missing);
    EXPECT_TRUE(d.IODD_FileName.empty());
}

std::string oversized() {
    // Padding in a comment: well-formed, so only the size can refuse it.
    const std::string head = "<IODevice><!--";
    const std::string tail = "--></IODevice>";
    // Both head and tail are 14 characters, so the result is 14 + (16777216 − 28 + 1) + 14 =
    // 16777217 bytes, one past 16 MB. The 'x' padding holds no "--", so the comment stays valid.
    return head + std::string((16u << 20) - head.size() - tail.size() + 1, 'x') + tail;
}

#ifndef _WIN32
// What can stand at a device file's path instead of a device file. Each is refused with
// the system's reason, quickly, and leaves the model empty; the catalog shows the same
// reason for the files it lists.
struct HostileFile {
    const char* what;
    // Creates the object inside the given TempDir and returns its path; it is called again for
    // each test's fresh TempDir.
    std::function<std::filesystem::path(const TempDir&)> make;
    Result::Kind kind;
    const char* reason; // Decode_IODD's reason
    // The FIFO, directory and missing rows set this to false: the catalog leaves them out rather
    // than listing them with a reason.
    bool listed = true; // whether the catalog lists it at all
};

const std::vector<HostileFile>& hostile_files() {
    // Built once, shared by the decode test and the catalog test, so both check the same kinds and
    // reasons.
    static const std::vector<HostileFile> files = {
        {"larger than 16 MB", [](const TempDir& d) { return d.write("huge.xml", oversized()); },
         Result::Kind::Unreadable, "cannot be read: larger than 16 MB"},
        {"FIFO",
         [](const TempDir& d) {
             const auto path = d.path() / "fifo.xml";
             // Opening a FIFO for reading blocks until a writer appears, so a reader that opened
             // it instead of refusing it would hang; the five-second check below catches that.
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         Result::Kind::Unreadable, "cannot be read: not a regular file", false},
        {"directory",
         [](const TempDir& d) {
             // A directory whose name ends in .xml, so the name alone does not rule it out.
             std::filesystem::create_directories(d.path() / "folder.xml");
             return d.path() / "folder.xml";
         },
         Result::Kind::Unreadable, "cannot be read: Is a directory", false},
        {"no permission",
         [](const TempDir& d) {
             const auto path = d.write("locked.xml", device(""));
             // With every permission bit cleared, opening the file fails for an ordinary user with
             // "Permission denied".
             std::filesystem::permissions(path, std::filesystem::perms::none);
             return path;
         },
         Result::Kind::Unreadable, "cannot be read: Permission denied"},
        {"missing", [](const TempDir& d) { return d.path() / "gone.xml"; }, Result::Kind::Missing,
         "cannot be read: No such file or directory", false},
        {"not XML", [](const TempDir& d) { return d.write("text.xml", "just some words"); },
         Result::Kind::Malformed, "not well-formed XML: text before the root element"},
        {"XML but no device",
         [](const TempDir& d) { return d.write("texts.xml", "<ExternalTextDocument/>"); },
         Result::Kind::Unusable, "The file is not an IODD device description"},
    };
    return files;
}

// "Unreadable|/tmp/x/locked.xml|cannot be read: Permission denied"
std::string outcome(const Result& r) {
    // Indexed by the integer value of Result::Kind, so the names must stay in the enumerators'
    // order and cover every kind.
    static const char* const kinds[] = {"Ok",       "Missing",     "Unreadable", "Malformed",
                                        "Unusable", "WriteFailed", "Refused"};
    // A success has empty file and reason, giving "Ok||", as expected for good.xml below.
    return std::string(kinds[static_cast<int>(r.kind())]) + "|" + r.where().file + "|" + r.reason();
}

std::string expected_outcome(const HostileFile& f, const std::filesystem::path& path) {
    // Builds the expected text from a Result::failure with the same kind, reason and file path,
    // with the other two location fields left empty, so both sides go through the same formatting.
    return outcome(Result::failure(f.kind, f.reason, {path.string(), {}, {}}));
}

TEST(IoddBadInput, HostileFilesAreRefusedWithTheSystemsReason_PosixOnly) {
    TempDir dir;
    for (const HostileFile& f : hostile_files()) {
        SCOPED_TRACE(f.what);
        const auto path = f.make(dir);
        const auto start = std::chrono::steady_clock::now();
        // The decode runs inside unprivileged and reports back only a string, so the checks happen
        // outside it.
        const std::string got = unprivileged([&] {
            TIODD d;
            d.StandardDef_Path = Data / "stddef";
            const Result r = d.Decode_IODD(path, false);
            const bool empty =
                d.IODD_FileName.empty() && d.ProfileBody.DeviceIdentity.FVendorName.empty();
            // The marker text makes a model that is not empty show up in the compared string.
            return outcome(r) + (empty ? "" : " (and a model that is not empty)");
        });
        // Each refusal must take under five seconds; a read blocked on the FIFO would exceed it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The reason starts as expected; pugixml's words may follow.
        EXPECT_EQ(got.rfind(expected_outcome(f, path), 0), 0u) << got;
        EXPECT_EQ(got.find("not empty"), std::string::npos) << got;
    }
}

TEST(IoddBadInput, TheCatalogListsHostileFilesWithTheirReason_PosixOnly) {
    TempDir dir;
    std::map<std::string, std::string> expected; // file name -> outcome
    for (const HostileFile& f : hostile_files()) {
        const auto path = f.make(dir);
        // Only entries the catalog should show are expected; the size check below then proves the
        // others are absent.
        if (f.listed) expected[path.filename().string()] = expected_outcome(f, path);
    }
    dir.write("good.xml", device(""));
    // A usable device lists with kind Ok and empty file and reason.
    expected["good.xml"] = "Ok||";
    // One line per entry: file name, names, outcome.
    const std::string listing = unprivileged([&] {
        std::string out;
        for (const IoddCatalogEntry& e : Read_Catalog(dir.path()))
            out += e.FileName + "|" + e.Vendor + e.DeviceName + "|" + outcome(e.Problem) + "\n";
        return out;
    });
    std::map<std::string, std::string> got;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const auto bar = line.find('|');
        // Splitting at the first bar keys by file name; the rest, "names|outcome", is what gets
        // compared.
        got[line.substr(0, bar)] = line.substr(bar + 1);
    }
    // Equal counts mean no extra entries, such as the FIFO or the folder, slipped into the
    // listing.
    ASSERT_EQ(got.size(), expected.size()) << listing;
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(got.contains(name)) << listing;
        // A device without a name of its own is named by its file; a file that is no
        // device has no names.
        const std::string names = name == "good.xml" ? "Vgood.xml" : "";
        EXPECT_EQ(got[name].rfind(names + "|" + want, 0), 0u) << got[name];
    }
}
#endif

TEST(IoddBadInput, BytesBeyondSixteenMegabytesAreRefusedUnread) {
    TIODD d;
    // true asks for the quick read; the size limit still applies before any parsing.
    const Result r = d.Decode_IODD_Bytes(oversized(), true);
    EXPECT_EQ(r.kind(), Result::Kind::Unreadable);
    EXPECT_EQ(r.reason(), "cannot be read: larger than 16 MB");
}

TEST(IoddBadInput, DeepAndWideInputsDoNotExhaustTheStack) {
    std::string deep;
    // 200000 levels of nesting: reading them must not use stack for each level, or this would
    // overflow.
    for (int i = 0; i < 200000; ++i)
        deep += "<RecordItem>";
    for (int i = 0; i < 200000; ++i)
        deep += "</RecordItem>";
    const std::string function = R"(<DatatypeCollection><Datatype xsi:type="RecordT">)" + deep +
                                 "</Datatype></DatatypeCollection>";
    TIODD d;
    EXPECT_TRUE(d.Decode_IODD_Bytes(device(function), false).ok());

    std::string wide = "<EventCollection>";
    // 50000 events, under the 65536 bound, must all be kept in order to show the wide input is
    // read in full.
    for (int i = 0; i < 50000; ++i)
        wide += R"(<Event code="1"/>)";
    wide += "</EventCollection>";
    ASSERT_TRUE(d.Decode_IODD_Bytes(device(wide), false).ok());
    EXPECT_EQ(d.ProfileBody.DeviceFunction.EventCollection.Event_List.size(), 50000u);
}

TEST(IoddBadInput, NoExternalEntityIsLoaded) {
    // An internal DOCTYPE declaring an external entity that points at a local system file.
    const std::string file =
        "<!DOCTYPE IODevice [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>" + device("");
    std::string withEntity = file;
    // The 14 characters replaced are exactly `vendorName="V"`, so the vendor name now uses the
    // entity.
    withEntity.replace(withEntity.find("vendorName=\"V\""), 14, "vendorName=\"&secret;\"");
    TIODD d;
    // Refused whole: neither fetched nor left as text to be saved back as "&amp;secret;".
    const Result r = d.Decode_IODD_Bytes(withEntity, false);
    // A file that declares entities is refused as Unusable, before any attribute value is kept.
    EXPECT_EQ(r.kind(), Result::Kind::Unusable);
    EXPECT_NE(r.reason().find("declares entities"), std::string::npos) << r.reason();
    // The vendor stays empty: the entity's text was neither fetched nor stored.
    EXPECT_EQ(d.ProfileBody.DeviceIdentity.FVendorName, "");
}

TEST(IoddNamespaces, TheXsiTypeIsFoundByItsNamespace) {
    struct Case {
        const char* what;
        std::string root;
        std::string datatypeAttributes;
        TActualSimpleDataType expected;
    };
    const std::string xsi = "http://www.w3.org/2001/XMLSchema-instance";
    // "xsi" counts by its namespace, not by its spelling. It is still taken as xsi when it is
    // undeclared. Bound to another namespace, it is not, unless an inner declaration rebinds it.
    // An unprefixed "type" never counts, and any prefix bound to the XSI namespace works.
    const Case cases[] = {
        {"usual prefix", " xmlns:xsi=\"" + xsi + "\"", R"(xsi:type="BooleanT")", asdtBooleanT},
        {"other prefix", " xmlns:s=\"" + xsi + "\"", R"(s:type="BooleanT")", asdtBooleanT},
        {"declared on the element", "", " xmlns:q=\"" + xsi + R"(" q:type="BooleanT")",
         asdtBooleanT},
        {"usual prefix, undeclared", "", R"(xsi:type="BooleanT")", asdtBooleanT},
        {"usual prefix, other namespace", R"( xmlns:xsi="urn:other")", R"(xsi:type="BooleanT")",
         asdtNONE},
        {"inner declaration wins", R"( xmlns:xsi="urn:other")",
         " xmlns:xsi=\"" + xsi + R"(" xsi:type="BooleanT")", asdtBooleanT},
        {"no prefix", " xmlns:xsi=\"" + xsi + "\"", R"(type="BooleanT")", asdtNONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIODD d;
        const std::string function = "<DatatypeCollection><Datatype id=\"T\" " +
                                     c.datatypeAttributes + "/></DatatypeCollection>";
        ASSERT_TRUE(d.Decode_IODD_Bytes(device(function, "", c.root), false).ok());
        const TDataType& t = d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType.at(0);
        const TActualSimpleDataType got =
            t.SimpleDataType ? t.SimpleDataType->ActualSimpleDataType : asdtNONE;
        EXPECT_EQ(got, c.expected);
    }
}

// Every attribute and every declaration is looked at a bounded number of times: files
// with thousands of prefixed attributes, or ancestors with thousands of attributes, read
// at once. (Looking them up anew for each candidate took minutes for these.)
TEST(IoddNamespaces, ManyPrefixesAndAttributesReadInOnePass) {
    const std::string xsi = "http://www.w3.org/2001/XMLSchema-instance";
    constexpr int Many = 50000;
    // One type declaring a prefix, with thousands of other prefixed type attributes
    // before its xsi type.
    std::string own = R"(<Datatype id="Own" xmlns:z="urn:z")";
    for (int k = 0; k < Many; ++k)
        own += " p" + std::to_string(k) + ":type=\"BooleanT\"";
    own += " xsi:type=\"UIntegerT\" bitLength=\"8\"/>";
    // Thousands of attributes on the collection, and types each asking for a new prefix.
    std::string collection = "<DatatypeCollection";
    // 50000 attributes on the parent, so a per-type search of ancestor attributes would be slow.
    for (int k = 0; k < Many; ++k)
        collection += " a" + std::to_string(k) + "=\"\"";
    collection += ">" + own;
    for (int k = 0; k < Many; ++k)
        collection += "<Datatype q" + std::to_string(k) + ":type=\"BooleanT\"/>";
    collection += "</DatatypeCollection>";
    TIODD d;
    ASSERT_TRUE(d.Decode_IODD_Bytes(device(collection), false).ok());
    const auto& types = d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType;
    // "Own" plus the 50000 q-prefixed types; none of them is dropped even when its type is not
    // recognized.
    ASSERT_EQ(types.size(), static_cast<std::size_t>(Many) + 1);
    ASSERT_TRUE(types[0].SimpleDataType);
    // UIntegerT comes from the xsi attribute, not from the p-prefixed BooleanT ones before it.
    EXPECT_EQ(types[0].SimpleDataType->ActualSimpleDataType, asdtUIntegerT);
    EXPECT_FALSE(types[1].SimpleDataType); // q0 is bound to nothing
}

// The types of variables and record items are found without re-reading every ancestor;
// a declaration on the variable or on the record item in between must still count.
TEST(IoddNamespaces, DeclarationsBetweenCollectionAndTypeCount) {
    struct Case {
        const char* what;
        std::string variableAttributes, recordType, itemAttributes, itemType;
        TActualComplexDataType record;
        TActualSimpleDataType item;
    };
    const std::string xsi = "http://www.w3.org/2001/XMLSchema-instance";
    // The variable and the record item sit between the collection and the types, and declarations
    // on either one must apply. When the variable rebinds xsi, neither the record nor its item is
    // recognized. When the record item rebinds xsi, only the item's own type is lost.
    const Case cases[] = {
        {"root declaration", "", R"(xsi:type="RecordT")", "", R"(xsi:type="UIntegerT")",
         acdtRecordT, asdtUIntegerT},
        {"variable binds another prefix", " xmlns:v=\"" + xsi + "\"", R"(v:type="RecordT")", "",
         R"(v:type="UIntegerT")", acdtRecordT, asdtUIntegerT},
        {"variable rebinds xsi", R"( xmlns:xsi="urn:other")", R"(xsi:type="RecordT")", "",
         R"(xsi:type="UIntegerT")", acdtNONE, asdtNONE},
        {"record item binds another prefix", "", R"(xsi:type="RecordT")",
         " xmlns:r=\"" + xsi + "\"", R"(r:type="UIntegerT")", acdtRecordT, asdtUIntegerT},
        {"record item rebinds xsi", "", R"(xsi:type="RecordT")", R"( xmlns:xsi="urn:other")",
         R"(xsi:type="UIntegerT")", acdtRecordT, asdtNONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string function =
            "<VariableCollection><Variable id=\"V\" index=\"64\"" + c.variableAttributes +
            "><Datatype " + c.recordType + " bitLength=\"8\"><RecordItem subindex=\"1\"" +
            c.itemAttributes + "><SimpleDatatype " + c.itemType +
            " bitLength=\"8\"/></RecordItem></Datatype></Variable></VariableCollection>";
        TIODD d;
        ASSERT_TRUE(d.Decode_IODD_Bytes(device(function), false).ok());
        const TVariable& v = d.ProfileBody.DeviceFunction.VariableCollection.Var_List.at(0);
        ASSERT_TRUE(v.DataType && v.DataType->ComplexDataType);
        const TComplexDataType& record = *v.DataType->ComplexDataType;
        EXPECT_EQ(record.ActualComplexDataType, c.record);
        const TActualSimpleDataType item =
            record.Arr_RecItem.empty() ? asdtNONE
                                       : record.Arr_RecItem[0].SimpleTD.ActualSimpleDataType;
        EXPECT_EQ(item, c.item);
    }
}

TEST(IoddStandardDefinitions, TheProfileRevisionPicksTheFile) {
    // Reads a device that refers to the standard variable V_SystemCommand and returns the text of
    // the resolved variable's name, or "(none)" when the reference resolves to nothing. The two
    // stddef copies give different texts, so the text shows which definitions were read.
    const auto system_command = [](const std::string& header, const std::filesystem::path& dir) {
        TIODD d;
        d.StandardDef_Path = dir;
        const std::string refs =
            R"(<VariableCollection><StdVariableRef id="V_SystemCommand"/></VariableCollection>)";
        EXPECT_TRUE(d.Decode_IODD_Bytes(device(refs, header), false).ok());
        const TVariable& ref = d.ProfileBody.DeviceFunction.VariableCollection.StdVar_List.at(0);
        const TVariable* standard = ref.Get_Index_Var_Ref(d);
        return standard ? d.GetDesc_ExtTextCol(true, standard->Name) : std::string("(none)");
    };
    const auto header = [](const char* revision) {
        return std::string("<ProfileHeader><ProfileRevision>") + revision +
               "</ProfileRevision></ProfileHeader>";
    };
    EXPECT_EQ(system_command(header("1.1"), Data / "stddef"), "System Command");
    // "1.00", a missing header and " 1.1" with a leading space all fall back to the 1.0.1
    // definitions; only an exact "1.1" picks the other set.
    EXPECT_EQ(system_command(header("1.00"), Data / "stddef"), "System Command 1.0.1");
    EXPECT_EQ(system_command("", Data / "stddef"), "System Command 1.0.1");
    EXPECT_EQ(system_command(header(" 1.1"), Data / "stddef"), "System Command 1.0.1");
    // Revision 1.1 with only the 1.0.1 file at hand reads no standard definitions.
    EXPECT_EQ(system_command(header("1.1"), Data / "stddef-only-101"), "(none)");
    EXPECT_EQ(system_command(header("1.1"), Data / "no-such-folder"), "(none)");
}

TEST(IoddStandardDefinitions, ABrokenFileMakesTheDeviceUnusable) {
    TIODD d;
    d.StandardDef_Path = Data / "stddef-broken";
    const Result r = d.Decode_IODD_Bytes(device(""), false);
    // A broken standard-definitions file refuses the full read, and its reason names the file.
    EXPECT_EQ(r.kind(), Result::Kind::Unusable);
    EXPECT_NE(r.reason().find("IODD-StandardDefinitions1.0.1.xml"), std::string::npos)
        << r.reason();
    // The catalog's quick read does not need them.
    EXPECT_TRUE(d.Decode_IODD_Bytes(device(""), true).ok());

    TIODD other;
    // Refused: a wrong root, an unclosed root, and a text collection without a primary language,
    // which a device file is also refused for.
    EXPECT_FALSE(other.Read_StandardDef_Bytes("<IODevice/>").ok());
    EXPECT_FALSE(other.Read_StandardDef_Bytes("<IODDStandardDefinitions>").ok());
    EXPECT_FALSE(other
                     .Read_StandardDef_Bytes("<IODDStandardDefinitions><ExternalTextCollection/>"
                                             "</IODDStandardDefinitions>")
                     .ok());
}

#ifndef _WIN32
// Without standard definitions the device is read all the same; the model says which
// file was wanted and why it was not read, and standard references find nothing.
TEST(IoddStandardDefinitions, AMissingOrUnreadableFileIsReportedNotFatal_PosixOnly) {
    TempDir dir;
    const std::string name = "IODD-StandardDefinitions1.0.1.xml";
    const std::string refs =
        R"(<VariableCollection><StdVariableRef id="V_SystemCommand"/></VariableCollection>)";
    struct Case {
        const char* what;
        // Each case sets up the folder's state: absent, empty, holding a folder named like the
        // file, or holding an unreadable copy.
        std::function<void(const std::filesystem::path&)> make; // the file's folder
        Result::Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"no folder", [](const std::filesystem::path&) {}, Result::Kind::Missing,
         "No such file or directory"},
        {"no file", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); },
         Result::Kind::Missing, "No such file or directory"},
        {"a folder of that name",
         [&](const std::filesystem::path& f) { std::filesystem::create_directories(f / name); },
         Result::Kind::Unreadable, "Is a directory"},
        {"no permission",
         [&](const std::filesystem::path& f) {
             std::filesystem::create_directories(f);
             std::filesystem::copy_file(Data / "stddef" / name, f / name);
             std::filesystem::permissions(f / name, std::filesystem::perms::none);
         },
         Result::Kind::Unreadable, "Permission denied"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder, so one case's files do not affect the next.
        const auto folder = dir.path() / std::to_string(n++);
        c.make(folder);
        const std::string got = unprivileged([&] {
            TIODD d;
            d.StandardDef_Path = folder;
            const Result read = d.Decode_IODD_Bytes(device(refs), false);
            const auto& refs = d.ProfileBody.DeviceFunction.VariableCollection.StdVar_List;
            // The device read succeeds, but the standard reference must resolve to nothing and no
            // standard events may be loaded.
            const bool nothingStandard = refs.size() == 1 && !refs[0].Get_Index_Var_Ref(d) &&
                                         d.SD_EventCollection.Event_List.empty();
            return outcome(read) + " / " + outcome(d.StandardDef_Problem) +
                   (nothingStandard ? "" : " (and standard definitions)");
        });
        // The read itself reports Ok; the problem is kept separately in StandardDef_Problem, with
        // the full path of the wanted file.
        EXPECT_EQ(got, "Ok|| / " + outcome(Result::failure(c.kind, c.reason,
                                                           {(folder / name).string(), {}, {}})));
    }
    // Read, or not needed by the quick read: no problem.
    TIODD full;
    full.StandardDef_Path = Data / "stddef";
    ASSERT_TRUE(full.Decode_IODD_Bytes(device(refs), false).ok());
    EXPECT_TRUE(full.StandardDef_Problem.ok());
    TIODD quick;
    quick.StandardDef_Path = dir.path() / "nowhere";
    // The quick read never looks for standard definitions, so even a folder that does not exist
    // records no problem.
    ASSERT_TRUE(quick.Decode_IODD_Bytes(device(refs), true).ok());
    EXPECT_TRUE(quick.StandardDef_Problem.ok());
}
#endif

// Standard definitions are kept between reads; a file that changes is read again, and a
// file that turns bad makes the next device unusable instead of serving the old texts.
TEST(IoddStandardDefinitions, AChangedFileIsReadAgain) {
    // A folder name built from the random seed and the clock, so runs do not share a folder or its
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kestrion-stddef-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "IODD-StandardDefinitions1.0.1.xml";
    const auto write = [&](const std::string& text) {
        // Truncates and rewrites the whole file each time, so its size follows the text.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << R"(<IODDStandardDefinitions><ExternalTextCollection><PrimaryLanguage xml:lang="en">)"
               R"(<Text id="STD_X" value=")"
            << text
            << R"("/></PrimaryLanguage></ExternalTextCollection></IODDStandardDefinitions>)";
    };
    // A fresh TIODD each time, so any reuse of definitions comes from state kept beyond one model.
    const auto text = [&] {
        TIODD d;
        d.StandardDef_Path = dir;
        if (!d.Decode_IODD_Bytes(device(""), false).ok()) return std::string("(unusable)");
        return d.GetDesc_ExtTextCol(true, "STD_X");
    };
    write("first");
    EXPECT_EQ(text(), "first");
    EXPECT_EQ(text(), "first");
    write("second, longer");
    // "first" (5 characters) and "second, longer" (14) differ in size, so the change shows by size
    // alone.
    EXPECT_EQ(text(), "second, longer");
    // Same size, only the modification time tells the change.
    const auto before = std::filesystem::last_write_time(file);
    write("third, longer!");
    // "third, longer!" is also 14 characters; moving the modification time forward 2 seconds makes
    // the change visible even if the rewrite happened within the same timestamp tick.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
    EXPECT_EQ(text(), "third, longer!");
    // An unclosed root element: the next read must fail rather than serve "third, longer!" from
    // before.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<IODDStandardDefinitions>";
    EXPECT_EQ(text(), "(unusable)");
    // Clean-up uses the error_code form so a failed removal does not throw at the end of the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace kestrion
