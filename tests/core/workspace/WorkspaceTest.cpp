#include "base/PathText.h"
#include "platform/FileRead.h"
#include "TempDir.h"
#include "workspace/GlobalState.h"
#include "workspace/Projects.h"

#include <algorithm>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrion {
namespace fs = std::filesystem;

const char* const kDefaultSettingsFile =
    "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205"
    "</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
    "<enable_internet>0</enable_internet><enable_update>0</enable_update>"
    "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0"
    "</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

TEST(Settings, FirstStartCreatesFoldersAndWritesDefaults) {
    TempDir dir;
    GlobalState state;
    const auto report = start_workspace(state, dir.path());
    EXPECT_EQ(report.settings, SettingsSource::Missing);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE", "IODD_Catalog", "IOLink_StaDef"})
        EXPECT_TRUE(fs::is_directory(dir.path() / folder)) << folder;
    EXPECT_FALSE(state.project_active());
    EXPECT_EQ(state.Language, "English");
    EXPECT_FALSE(state.update_check_allowed());
    EXPECT_TRUE(state.Update_Read_Back);
    // The settings file is there from the first start on, holding the defaults.
    EXPECT_TRUE(report.settings_written.ok());
    EXPECT_EQ(dir.read("Kestrion.xml"), kDefaultSettingsFile);

    ASSERT_TRUE(Save_Setting(state).ok());
    EXPECT_EQ(dir.read("Kestrion.xml"), kDefaultSettingsFile);
}

TEST(Settings, RoundTripKeepsEveryValueAsItStands) {
    Settings s;
    s.Name_Proj = " Plant <1> & co ";
    s.Last_IP_Address = "10.0.0.7";
    s.Language = "Italiano";
    s.Enable_Internet = true;
    s.Double_Click_Auto_Size = true;
    const SettingsRead back = parse_settings(settings_xml(s));
    EXPECT_EQ(back.source, SettingsSource::Read);
    EXPECT_EQ(back.settings, s);

    s.Name_Proj = " ";
    EXPECT_EQ(parse_settings(settings_xml(s)).settings.Name_Proj, " ");

    // A carriage return written as a character reference reads as a line end, and what is
    // read then survives a write unchanged.
    const Settings cr = parse_settings("<C><lastproj><projectname>a&#13;b&#13;&#10;c</projectname>"
                                       "</lastproj></C>")
                            .settings;
    EXPECT_EQ(cr.Name_Proj, "a\nb\nc");
    EXPECT_EQ(parse_settings(settings_xml(cr)).settings, cr);
}

TEST(Settings, EachMissingOrOddValueFallsBackAlone) {
    struct Case {
        const char* xml;
        Settings expected;
    };
    Settings noProject;
    Settings italian;
    italian.Language = "Italiano";
    Settings internet;
    internet.Enable_Internet = true;
    const Case cases[] = {
        // No lastinternet: four options off, the rest read normally.
        {"<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>",
         italian},
        // Option texts other than exactly "1" are off.
        {"<X><lastinternet><enable_internet>1</enable_internet><enable_update>true</enable_update>"
         "<enable_jump_field_tables>yes</enable_jump_field_tables>"
         "<Double_Click_Auto_Size> 1</Double_Click_Auto_Size></lastinternet></X>",
         internet},
        {"<Conf_Settings><lastinternet><enable_update>01</enable_update></lastinternet></"
         "Conf_Settings>",
         noProject},
        // projectname without its parent element reads as empty.
        {"<Conf_Settings><projectname>P</projectname></Conf_Settings>", noProject},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_settings(c.xml).settings, c.expected) << c.xml;
}

TEST(Settings, MalformedFileReadsAsMissing) {
    for (const char* bytes : {"", "not xml", "<Conf_Settings><lastproj>", "\xEF\xBB\xBF<a><b></a>",
                              "<Conf_Settings/><Conf_Settings/>",
                              "<!DOCTYPE C [<!ENTITY p \"x\">]><C><lastproj><projectname>&p;"
                              "</projectname></lastproj></C>"}) {
        const SettingsRead r = parse_settings(bytes);
        EXPECT_EQ(r.source, SettingsSource::Malformed) << bytes;
        EXPECT_EQ(r.settings, Settings{});
        EXPECT_FALSE(r.problem.reason().empty()) << bytes;
    }
}

TEST(Startup, ProjectOfTheSettingsIsActiveOnlyWhileItsFolderExists) {
    TempDir dir;
    Settings s;
    s.Name_Proj = "Gone";
    s.Enable_Update = true; // without internet the timer stays off
    dir.write("Kestrion.xml", settings_xml(s));

    GlobalState state;
    start_workspace(state, dir.path());
    EXPECT_FALSE(state.project_active());
    EXPECT_EQ(state.Name_Proj, "Gone");
    EXPECT_FALSE(state.update_check_allowed());
    ASSERT_TRUE(Save_Setting(state).ok());
    EXPECT_EQ(parse_settings(dir.read("Kestrion.xml")).settings, s);

    fs::create_directories(dir.path() / "PROJECTS" / "Gone");
    GlobalState again;
    start_workspace(again, dir.path());
    EXPECT_TRUE(again.project_active());
    EXPECT_EQ(again.File_ParGen, again.Path_Proj / "ParGen.xml");
}

TEST(Startup, MissingLanguageFileSelectsEnglish) {
    TempDir dir;
    Settings s;
    s.Language = "Deutsch";
    dir.write("Kestrion.xml", settings_xml(s));
    GlobalState state;
    start_workspace(state, dir.path());
    EXPECT_EQ(state.Language, "English");
    EXPECT_EQ(state.settings().Language, "English");
}

// Names that would reach outside PROJECTS, or name PROJECTS itself.
const std::vector<std::string> kOutsideNames = {
    "../Outside", "..\\Outside", "..", ".", " .. ", "...", "Inside/../../Outside", "/abs",
};

TEST(Startup, ProjectNameCannotPointOutsideTheProjectsFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "PROJECTS" / "Inside");
    fs::create_directories(dir.path() / "Outside");
    std::vector<std::string> names = kOutsideNames;
    names.push_back(dir.path().string()); // an absolute path to an existing folder
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Settings s;
        s.Name_Proj = name;
        dir.write("Kestrion.xml", settings_xml(s));
        GlobalState state;
        start_workspace(state, dir.path());
        EXPECT_FALSE(state.project_active());
        // Kept as it stands for the next save, like the name of a folder that has gone.
        EXPECT_EQ(state.Name_Proj, name);

        // The new-project dialog refuses it before the file system sees it.
        EXPECT_EQ(create_project(dir.path() / "PROJECTS", name), 111);
    }
    // Nothing was created beside PROJECTS or inside the folder a name pointed at.
    EXPECT_EQ(list_projects(dir.path()),
              (std::vector<std::string>{"IODD_Catalog", "IOLink_StaDef", "LANGUAGE", "MASTER",
                                        "Outside", "PROJECTS"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "Outside"));
    EXPECT_EQ(list_projects(dir.path() / "PROJECTS"), std::vector<std::string>{"Inside"});
}

TEST(Settings, WriteFailureIsReportedWithTheReason) {
    TempDir dir;
    GlobalState state;
    start_workspace(state, dir.path());
    // A folder where the file should be: the replace fails even for root.
    fs::remove(dir.path() / "Kestrion.xml");
    dir.write("Kestrion.xml/blocker", "x");
    const Result r = Save_Setting(state);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("Kestrion.xml"), std::string::npos);
    EXPECT_EQ(r.reason(), "Is a directory");
}

TEST(Projects, CreateRefusesEmptyExistingAndRejectedNames) {
    TempDir dir;
    // Windows would drop blanks and dots at the end of a name, and keeps some characters out.
#ifdef _WIN32
    const int endsOdd = 111;
#else
    const int endsOdd = 0;
#endif
    struct Row {
        std::string name;
        int text; // 0: created
    };
    const Row rows[] = {
        {"Plant1", 0},
        {"Plant1", 106},
        {"", 107},
        {" Plant 2 ", endsOdd}, // blanks around other characters are part of the name
        {" Plant 3", 0},
        {".hidden", 0},
        {"a.b..", endsOdd},
        {"Pl\xC3\xA4nt \xE2\x82\xAC", 0},
        {"missing/parent/x", 111},
        {"   ", 111},
        {std::string("a\0b", 3), 111},
        {"a\tb", 111},
        {"line\nbreak", 111},
        {"del\x7F", 111},
        {"next\xC2\x85line", 111}, // U+0085, a C1 control
        {std::string(300, 'x'), 105},
#ifdef _WIN32
        {"a:b", 111},
        {"what?", 111},
        {"CON", 111},
        {"com1.txt", 111},
#else
        {"CON", 0},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(create_project(dir.path(), row.name), row.text);
        if (row.text == 0) {
            EXPECT_TRUE(fs::is_directory(dir.path() / text_path(row.name) / "bin"));
        }
    }
#ifdef _WIN32
    EXPECT_EQ(list_projects(dir.path()), (std::vector<std::string>{" Plant 3", ".hidden", "Plant1",
                                                                   "Pl\xC3\xA4nt \xE2\x82\xAC"}));
#else
    EXPECT_EQ(list_projects(dir.path()),
              (std::vector<std::string>{" Plant 2 ", " Plant 3", ".hidden", "a.b..", "CON",
                                        "Plant1", "Pl\xC3\xA4nt \xE2\x82\xAC"}));
#endif
}

TEST(Projects, ListIsSortedWithoutRegardToCaseAndSearchIgnoresCase) {
    TempDir dir;
    for (const char* name : {"beta", "Gamma", "alpha", "delta", "ALPHA2"})
        fs::create_directories(dir.path() / name);
    std::vector<std::string> expected{"alpha", "ALPHA2", "beta", "delta", "Gamma"};
#ifndef _WIN32
    // Names a Windows folder cannot have: one differing from another only in case, a blank
    // alone, a control character.
    for (const char* name : {"Alpha", " ", "bad\x01name"})
        fs::create_directories(dir.path() / name);
    expected.insert(expected.begin(), "Alpha");
#endif
    dir.write("file.txt", "not a project");
    // What an archive import that crashed halfway left behind.
    fs::create_directories(dir.path() / ".kestrion-import-3f9a" / "bin");
    const auto names = list_projects(dir.path());
    // Names that could not be created as projects are not offered.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Search_Open_Conf(names, "BETA"), int(expected.size()) - 3);
    EXPECT_EQ(Search_Open_Conf(names, "gamma"), int(expected.size()) - 1);
    EXPECT_EQ(Search_Open_Conf(names, "epsilon"), -1);
    EXPECT_EQ(active_project_name(dir.path(), dir.path() / "delta"), "delta");
    EXPECT_EQ(active_project_name(dir.path(), {}), "");
}

} // namespace kestrion

namespace kestrion {

#ifndef _WIN32
// Whatever stands where the settings file should be: defaults in every case, and the
// reason when the file exists but could not be read.
TEST(Settings, EachKindOfFileIsToldApart_PosixOnly) {
    TempDir dir;
    const fs::path d = dir.path();
    Settings italian;
    italian.Language = "Italiano";
    dir.write("regular/Kestrion.xml", settings_xml(italian));
    dir.write("not-xml/Kestrion.xml", "<Conf_Settings>");
    dir.write("folder/Kestrion.xml/inner", "x");
    fs::create_directory(d / "fifo");
    ASSERT_EQ(::mkfifo((d / "fifo" / "Kestrion.xml").c_str(), 0600), 0);
    dir.write("huge/Kestrion.xml", "");
    fs::resize_file(d / "huge" / "Kestrion.xml", Max_File_Size + 1);
    fs::create_directory(d / "loop");
    fs::create_symlink("Kestrion.xml", d / "loop" / "Kestrion.xml");

    struct Row {
        const char* folder;
        SettingsSource source;
        const char* reason;
    };
    const Row rows[] = {
        {"regular", SettingsSource::Read, ""},
        {"missing", SettingsSource::Missing, ""},
        {"not-xml", SettingsSource::Malformed, "not well-formed XML: start-end tags mismatch"},
        {"folder", SettingsSource::Unreadable, "Is a directory"},
        {"fifo", SettingsSource::Unreadable, "not a regular file"},
        {"huge", SettingsSource::Unreadable, "larger than 16 MB"},
        {"loop", SettingsSource::Unreadable, "Too many levels of symbolic links"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        const SettingsRead r = read_settings(d / row.folder / "Kestrion.xml");
        EXPECT_EQ(r.source, row.source);
        EXPECT_EQ(r.problem.reason(), row.reason);
        EXPECT_EQ(r.settings, row.source == SettingsSource::Read ? italian : Settings{});
    }

    // Start-up passes the reason on, so the window can tell the user.
    GlobalState state;
    const StartupReport report = start_workspace(state, d / "folder");
    EXPECT_EQ(report.settings, SettingsSource::Unreadable);
    EXPECT_EQ(report.settings_problem.message(),
              (d / "folder" / "Kestrion.xml").string() + ": Is a directory");
}
#endif

} // namespace kestrion
