/*
 * Tests the project archive by exporting a project folder to a zip, importing it into a PROJECTS
 * folder and comparing it with the source through diff_projects, and by checking that hostile zips
 * are refused with nothing written. The fixture builds a sample project of four files in two
 * subfolders. It writes zips from lists of entries through write_zip and lists whatever is left
 * under PROJECTS after an import. An import takes the zip's bytes as a string, so each test reads
 * the written file back before importing it.
 */
#include "project/ProjectArchive.h"

#include "base/ModelIdentity.h"
#include "platform/ZipArchive.h"
#include "project/ProjectDiff.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

namespace fs = std::filesystem;

// The manifest the hostile cases share: it names project P, so their good entries sit under P/ and
// only the hostile entry is to blame for a refusal.
const std::string Manifest =
    "<Kestrion_Archive><Program_Version>1.100</Program_Version><Project>P</Project>"
    "</Kestrion_Archive>";

class ProjectArchiveTest : public ::testing::Test {
protected:
    // PROJECTS exists before every test, so left_in_projects can walk it even when an import wrote
    // nothing at all.
    void SetUp() override { fs::create_directories(projects); }

    fs::path sample_project(const std::string& name) {
        const fs::path dir = work.path() / "source" / name;
        work.write(dir / "ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>1200</BACnet_DEV_IDE></Par_Gen>");
        work.write(dir / "BACnet_Slave_SetAccess.xml",
                   "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\"/>"
                   "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
        work.write(dir / "IODD/dev.xml", "<IODevice/>");
        work.write(dir / "bin/bank1.bin", std::string(2048, '\x5a'));
        return dir;
    }

    std::string zip(const std::vector<ZipWriteEntry>& entries) {
        // The counter gives each zip its own file, so the cases of one test never write over each
        // other's archive.
        const fs::path file = work.path() / ("a" + std::to_string(made++) + ".zip");
        const Result written = write_zip(file, entries);
        EXPECT_TRUE(written) << written.message();
        // Returns the archive's bytes, the form import_project_archive takes.
        return work.read(file);
    }

    std::vector<std::string> left_in_projects() const {
        std::vector<std::string> names;
        // Recursive, so folders count as well as files; paths are relative to PROJECTS with
        // forward slashes.
        for (const auto& e : fs::recursive_directory_iterator(projects))
            names.push_back(fs::relative(e.path(), projects).generic_string());
        return names;
    }

    TempDir work;
    // Declared after work, so work.path() is ready when this member is initialised; swapping the
    // two would read an unconstructed TempDir.
    fs::path projects = work.path() / "PROJECTS";
    int made = 0;
};

TEST_F(ProjectArchiveTest, ExportThenImportGivesAnEqualProjectAndAsksForANameWhenItIsTaken) {
    const fs::path source = sample_project("Plant 1");
    const fs::path file = work.path() / "plant.zip";
    ASSERT_TRUE(export_project_archive(source, file));

    const auto imported = import_project_archive(work.read(file), projects);
    ASSERT_TRUE(imported) << imported.result().message();
    EXPECT_EQ(imported->outcome, ArchiveImport::Outcome::Imported);
    EXPECT_EQ(imported->name, "Plant 1");
    EXPECT_TRUE(fs::is_directory(projects / "Plant 1" / "bin"));
    const TextTable texts;
    EXPECT_TRUE(diff_projects(*read_project_folder(source),
                              *read_project_folder(projects / "Plant 1"), texts)
                    .empty());
    // Compared without unpacking, the archive is the same project too.
    const auto archive = read_project_archive(work.read(file));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->version, Program_Version);
    EXPECT_TRUE(diff_projects(*read_project_folder(source), archive->project, texts).empty());

    const auto again = import_project_archive(work.read(file), projects);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->outcome, ArchiveImport::Outcome::NameExists);
    // Seven entries: the folder Plant 1, its IODD and bin folders, and the four files of
    // sample_project. A second import that stops at NameExists adds none.
    EXPECT_EQ(left_in_projects().size(), 7U) << "nothing more is written";
    const auto renamed = import_project_archive(work.read(file), projects, "Plant 2");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->outcome, ArchiveImport::Outcome::Imported);
    EXPECT_TRUE(fs::exists(projects / "Plant 2" / "IODD" / "dev.xml"));
    // A chosen name with a parent step is refused rather than placed outside PROJECTS.
    EXPECT_FALSE(import_project_archive(work.read(file), projects, "../escape"));
}

// Files of rows much alike, each under the size from which an entry is stored as it is,
// pack to far less than a hundredth together: the archive is still one the import takes.
TEST_F(ProjectArchiveTest, AProjectThatPacksVeryWellStillImports) {
    const fs::path source = sample_project("Alike");
    std::string rows;
    // 9000 identical rows in each of three files make entries that compress to a tiny fraction of
    // their size.
    for (int i = 0; i < 9000; ++i)
        rows += "<Variable Enable=\"false\" Index=\"\" SubIndex=\"\" Position=\"\"/>\n";
    for (const char* name : {"IOLink_SetAccess.xml", "IODD/a.xml", "IODD/b.xml"})
        work.write(source / name, "<IO-Link>" + rows + "</IO-Link>");
    const fs::path file = work.path() / "alike.zip";
    ASSERT_TRUE(export_project_archive(source, file));
    const auto imported = import_project_archive(work.read(file), projects);
    ASSERT_TRUE(imported) << imported.result().message();
    EXPECT_EQ(imported->outcome, ArchiveImport::Outcome::Imported);
    EXPECT_EQ(work.read(projects / "Alike" / "IODD" / "b.xml"), "<IO-Link>" + rows + "</IO-Link>");
}

// Symbolic links need privileges on Windows, and the Windows build's test run cannot make them.
#ifndef _WIN32
TEST_F(ProjectArchiveTest, AProjectWithALinkIsNotExported_PosixOnly) {
    const fs::path source = sample_project("P");
    // A link pointing outside the project: the export refuses it and leaves no zip file behind.
    fs::create_symlink("/etc/passwd", source / "IODD" / "link.xml");
    const fs::path file = work.path() / "p.zip";
    const Result r = export_project_archive(source, file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message().find("is a link"), std::string::npos) << r.message();
    EXPECT_FALSE(fs::exists(file));
}
#endif

// One refused archive: its entries, a piece of the expected message, and the limits for the
// import, which default to those of ZipLimits.
struct Hostile {
    const char* what;
    std::vector<ZipWriteEntry> entries;
    const char* reason;
    ZipLimits limits = {};
};

TEST_F(ProjectArchiveTest, HostileArchivesAreRefusedWithNothingWritten) {
    const ZipWriteEntry manifest{std::string(Archive_Manifest), Manifest};
    const ZipWriteEntry good{"P/ParGen.xml", "<Par_Gen/>"};
    std::vector<ZipWriteEntry> many = {manifest};
    // 10,000 empty entries plus the manifest make 10,001, one over the 10,000 named in the reason.
    for (int i = 0; i < 10'000; ++i)
        many.push_back({"P/f" + std::to_string(i), "", false});
    ZipLimits small;
    // With this limit the single 200-byte entry of "too large in all" is over the total.
    small.MaxTotalSize = 100;
    // "one name twice" differs only in case from ParGen.xml, and the link entry carries the
    // symbolic-link file mode 0120777. The 4 << 20 zero bytes of "zip bomb" come to 4,194,304
    // bytes that pack to very little.
    const std::vector<Hostile> cases = {
        {"parent folder", {manifest, good, {"P/../../evil", "x"}}, "leaves the folder"},
        {"absolute path", {manifest, good, {"/tmp/evil", "x"}}, "absolute"},
        {"link", {manifest, good, {"P/IODD/l.xml", "/etc/passwd", true, 0120777}}, "is a link"},
        {"encrypted", {manifest, {"P/ParGen.xml", "<Par_Gen/>", true, 0, "pw"}}, "encrypted"},
        {"one name twice", {manifest, good, {"P/pargen.xml", "x"}}, "twice"},
        {"zip bomb", {manifest, {"P/zeros.bin", std::string(4 << 20, '\0')}}, "times its packed"},
        {"too many entries", many, "more than 10000 entries"},
        {"too large in all",
         {manifest, {"P/big.bin", std::string(200, 'x'), false}},
         "more than",
         small},
        {"no manifest", {good}, "not a project archive"},
        {"manifest naming no project",
         {{std::string(Archive_Manifest), "<Kestrion_Archive><Project>..</Project>"
                                          "</Kestrion_Archive>"},
          {"../ParGen.xml", "x"}},
         "leaves the folder"},
        {"manifest without a name",
         {{std::string(Archive_Manifest), "<Kestrion_Archive/>"}, good},
         "names no project"},
        {"a file that is also a folder", {manifest, good, {"P/parGen.xml/x", "x"}}, "both a file"},
        {"entry beside the project",
         {manifest, good, {"Q/ParGen.xml", "x"}},
         "outside the project"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // No new name is given, and each case's limits apply; after every refusal PROJECTS must
        // still be empty.
        const auto imported = import_project_archive(zip(c.entries), projects, {}, c.limits);
        ASSERT_FALSE(imported);
        EXPECT_NE(imported.result().message().find(c.reason), std::string::npos)
            << imported.result().message();
        EXPECT_TRUE(left_in_projects().empty());
    }
    // Bytes that are no zip at all are refused the same way.
    EXPECT_FALSE(import_project_archive("not a zip", projects));
    EXPECT_TRUE(left_in_projects().empty());
}

} // namespace
} // namespace kestrion
