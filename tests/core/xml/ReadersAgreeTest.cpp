// Every file reader meets the same hostile and odd documents and decides alike: a declared
// 8-bit encoding is decoded, and a document a strict reader would not load (an entity
// declared in the DOCTYPE, two roots, text after the root, a reference to a control
// character) takes the reader's not-XML path instead of loading part of it.
#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTableFile.h"
#include "iodd/TIODD.h"
#include "params/ParGenFile.h"
#include "platform/FileRead.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif
#include "workspace/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrion {
namespace {

// One reader: a document of its own kind holding `value` where it reads a text, and what
// it read back from bytes (nullopt when it took its not-XML path).
struct Reader {
    // Printed in each case's trace, so a failure names the reader it came from.
    const char* name;
    // Puts `value` into the reader's own root, unescaped, so a case can pass raw references,
    // entities or undecoded bytes straight into the place where the text is read.
    std::function<std::string(const std::string& value)> document;
    // Gives the text found at the place `document` filled, or nullopt on the not-XML path; on that
    // path it also checks through EXPECT that nothing from the document was kept.
    std::function<std::optional<std::string>(const std::string& bytes)> read;
};

// True when any finding carries text number `text`; an empty list gives false.
bool has_text(const std::vector<Finding>& findings, int text) {
    for (const Finding& f : findings)
        if (f.text_number == text) return true;
    return false;
}

// Built once, on first call, and shared by every case; each entry pairs a document builder with a
// reader that maps its own way of reporting a not-XML file onto nullopt.
const std::vector<Reader>& readers() {
    // Static, so the lambdas below can use it without a capture; describe uses it to turn a load
    // result into findings.
    static const TextTable texts;
    static const std::vector<Reader> all{
        {"settings",
         [](const std::string& v) {
             return "<Conf_Settings><lastproj><projectname>" + v +
                    "</projectname></lastproj></Conf_Settings>";
         },
         [](const std::string& bytes) -> std::optional<std::string> {
             // Settings report a not-XML file through the result's source, not through a finding.
             const SettingsRead r = parse_settings(bytes);
             if (r.source == SettingsSource::Malformed) return std::nullopt;
             return r.settings.Name_Proj;
         }},
        {"ParGen.xml",
         [](const std::string& v) {
             return "<Par_Gen><BACnet_NAME_STA>" + v + "</BACnet_NAME_STA></Par_Gen>";
         },
         [](const std::string& bytes) -> std::optional<std::string> {
             const ParGenLoad r = parse_ParGen(bytes);
             // On the Malformed path the values must equal a default-built ParGen, so no field of
             // a refused document was kept.
             if (r.source == ParGenSource::Malformed) {
                 EXPECT_EQ(r.values, ParGen{});
                 return std::nullopt;
             }
             return r.values.BACnet_NAME_STA;
         }},
        {"BACnet_Slave_SetAccess.xml",
         [](const std::string& v) {
             return "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                    "Mnemonic=\"" +
                    v + "\"/></BACnet_in_Read></BACnet_to_Modbus>";
         },
         [](const std::string& bytes) -> std::optional<std::string> {
             const ObjectTablesLoad r = parse_object_tables(bytes, false);
             // The object tables report a not-XML file as a finding with this text number; the
             // first cell must then stay empty, so no row of the refused document was loaded.
             if (has_text(describe(r, texts), 2161)) {
                 EXPECT_EQ(r.tables.read.cell(0, 0), "");
                 return std::nullopt;
             }
             // Off the not-XML path the load must have no problem at all; the text is then taken
             // from the last cell of the first row of the read table.
             EXPECT_TRUE(r.problem.ok()) << r.problem.message();
             return r.tables.read.row(0).back();
         }},
        {"BACnet_BDT.xml",
         [](const std::string& v) {
             return "<BACnet_BDT><row IP_Address=\"1.2.3.4\" Mnemonic=\"" + v + "\"/></BACnet_BDT>";
         },
         [](const std::string& bytes) -> std::optional<std::string> {
             const DistributionLoad r = parse_distribution_table(bytes);
             if (has_text(describe(r, texts), 3930)) {
                 EXPECT_EQ(r.table.cell(0, Col_IP_Address), "");
                 return std::nullopt;
             }
             EXPECT_TRUE(r.problem.ok()) << r.problem.message();
             return r.table.cell(0, Col_BDT_Mnemonic);
         }},
        {"IODD",
         [](const std::string& v) {
             // A small device whose vendorName attribute carries the value.
             return "<IODevice><ProfileBody><DeviceIdentity vendorName=\"" + v +
                    "\"/><DeviceFunction/></ProfileBody><CommNetworkProfile><TransportLayers>"
                    "<PhysicalLayer bitrate=\"COM2\"/></TransportLayers></CommNetworkProfile>"
                    "</IODevice>";
         },
         [](const std::string& bytes) -> std::optional<std::string> {
             TIODD d;
             const Result r = d.Decode_IODD_Bytes(bytes, true);
             // Both Malformed and Unusable count as the not-XML path, because the strict loader
             // reports a file that declares entities as Unusable, not Malformed.
             if (r.kind() == Result::Kind::Malformed || r.kind() == Result::Kind::Unusable) {
                 EXPECT_EQ(d.ProfileBody.DeviceIdentity.FVendorName, "");
                 return std::nullopt;
             }
             EXPECT_TRUE(r.ok()) << r.message();
             return d.ProfileBody.DeviceIdentity.FVendorName;
         }},
    };
    return all;
}

// Each reader meets each case; SCOPED_TRACE names the pair, so one failing reader does not hide
// the others.
TEST(ReadersAgree, DeclaredEncodingsAreDecodedAndBrokenDocumentsAreNotXml) {
    struct Case {
        const char* what;
        std::function<std::string(const Reader&)> bytes;
        // The UTF-8 text the reader must return; for the 8-bit case this is the decoded form, not
        // the bytes written.
        std::optional<std::string> read; // nullopt: the not-XML path
    };
    const Case cases[] = {
        {"UTF-8",
         [](const Reader& r) {
             // The literal is split so "B" is not read as a further hex digit: written as one
             // piece, "\xACB" would form a single escape.
             return r.document("A\xE2\x82\xAC"
                               "B");
         },
         "A\xE2\x82\xAC"
         "B"},
        {"declared windows-1252",
         [](const Reader& r) {
             // The declaration goes before the reader's own document, so the same 8-bit bytes must
             // come back as the UTF-8 expected below, whatever the reader.
             return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + r.document("A\x80\xE9");
         },
         "A\xE2\x82\xAC\xC3\xA9"},
        {"entity declared in the DOCTYPE",
         [](const Reader& r) {
             // With the entity used, "secret" must never come back; the next case shows the
             // declaration alone is enough to refuse the file.
             return "<!DOCTYPE x [<!ENTITY e \"secret\">]>" + r.document("&e;");
         },
         std::nullopt},
        {"entity declared, not used",
         [](const Reader& r) { return "<!DOCTYPE x [<!ENTITY e \"secret\">]>" + r.document("A"); },
         std::nullopt},
        {"two roots", [](const Reader& r) { return r.document("A") + "<second/>"; }, std::nullopt},
        {"text after the root", [](const Reader& r) { return r.document("A") + "\ntail"; },
         std::nullopt},
        {"reference to a control character", [](const Reader& r) { return r.document("A&#1;"); },
         std::nullopt},
        {"reference to ESC in hex", [](const Reader& r) { return r.document("&#x1B;"); },
         std::nullopt},
        {"undefined entity", [](const Reader& r) { return r.document("&name;"); }, std::nullopt},
        {"invalid UTF-8", [](const Reader& r) { return r.document("A\xE9"); }, std::nullopt},
    };
    // Cases loop inside readers, so one reader's answers stay together in the output.
    for (const Reader& reader : readers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            // Optionals compare equal only when both are nullopt or both hold the same text, so
            // loading part of a refused document fails here.
            EXPECT_EQ(reader.read(c.bytes(reader)), c.read);
        }
    }
}

#ifndef _WIN32
// Whatever stands where a file should be and cannot be read: every reader says so with the
// system's reason, and never takes it for a file that is not XML (a FIFO would hang a
// reader that opened it).
TEST(ReadersAgree, FilesThatCannotBeReadGiveTheSystemsReason_PosixOnly) {
    namespace fs = std::filesystem;
    // The reason each reader gives for `file`, or "read" when it read it.
    struct PathReader {
        // Printed in the trace of each case.
        const char* name;
        // Returns the reason the reader gives for the path, or "read" when the reader got past
        // reading.
        std::function<std::string(const fs::path&)> reason;
    };
    // A reader that loaded the file, or refused it as not XML, gives "read"; that contains none of
    // the expected reasons, so the check below fails for it.
    const auto text = [](bool read, const Result& problem) {
        return read ? std::string("read") : problem.reason();
    };
    const PathReader readers[] = {
        {"settings",
         [&](const fs::path& f) {
             const SettingsRead r = read_settings(f);
             // Settings and ParGen report unreadable files through their source; the table readers
             // and IODD use the result's kind.
             return text(r.source != SettingsSource::Unreadable, r.problem);
         }},
        {"ParGen.xml",
         [&](const fs::path& f) {
             const ParGenLoad r = load_ParGen(f);
             return text(r.source != ParGenSource::Unreadable, r.problem);
         }},
        {"BACnet_Slave_SetAccess.xml",
         [&](const fs::path& f) {
             const ObjectTablesLoad r = load_object_tables(f, false);
             return text(r.problem.kind() != Result::Kind::Unreadable, r.problem);
         }},
        {"BACnet_BDT.xml",
         [&](const fs::path& f) {
             const DistributionLoad r = load_distribution_table(f);
             return text(r.problem.kind() != Result::Kind::Unreadable, r.problem);
         }},
        {"IODD",
         [&](const fs::path& f) {
             TIODD d;
             const Result r = d.Decode_IODD(f, true);
             return text(r.kind() != Result::Kind::Unreadable, r);
         }},
    };

    // Each entry below stands where a file should be, under a name ending in .xml, so that no
    // reader can skip it by its extension.
    TempDir dir;
    const fs::path d = dir.path();
    fs::create_directories(d / "folder.xml");
    // ASSERT, because without the FIFO every reader's case for it would fail for the wrong cause.
    ASSERT_EQ(::mkfifo((d / "fifo.xml").c_str(), 0644), 0);
    dir.write("huge.xml", "<a/>");
    // The file is grown to one byte past Max_File_Size, so the limit alone refuses it, not its
    // content.
    fs::resize_file(d / "huge.xml", Max_File_Size + 1);
    // The link points at itself, so opening it fails with ELOOP.
    fs::create_symlink("loop.xml", d / "loop.xml");
    dir.write("locked.xml", "<a/>");
    // No permission bits at all; every read below goes through unprivileged, and the "Permission
    // denied" reason is expected for this file.
    fs::permissions(d / "locked.xml", fs::perms::none);
    struct Kind {
        const char* file;
        const char* reason;
    };
    // Each reason is matched as a substring of what the reader gives, so a reader may add text
    // around the system's wording.
    const Kind kinds[] = {
        {"folder.xml", "Is a directory"},    {"fifo.xml", "not a regular file"},
        {"huge.xml", "larger than 16 MB"},   {"loop.xml", "Too many levels of symbolic links"},
        {"locked.xml", "Permission denied"},
    };
    for (const PathReader& reader : readers) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + ": " + kind.file);
            const std::string got = unprivileged([&] { return reader.reason(d / kind.file); });
            // Prints the whole reason on failure, or "read" when the reader took the file as
            // readable.
            EXPECT_NE(got.find(kind.reason), std::string::npos) << got;
        }
    }
}
#endif

} // namespace
} // namespace kestrion
