/*
 * Checks the built-in text table and the language-file reader that overrides it. A default
 * TextTable holds 4000 texts. parse_language_line turns one line into a number and a text, or
 * gives number -1 when the line is skipped. parse_language_file picks the encoding from the byte
 * order mark and returns its entries in file order. Load_Language reads a named file from a folder
 * into a table, keeps the built-in text for every number the file does not give, and rewrites the
 * language name to English when it falls back.
 */
#include "texts/TextTable.h"
#include "platform/FileRead.h"
#include "TempDir.h"
#include "texts/LanguageFile.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrion {

// These are spot checks, not a full listing: the numbers are spread from 0 to 3999 so that a shift
// or a lost entry shows up. Texts must match byte for byte, with spacing and spelling as they
// stand.
TEST(TextTable, DefaultsSpotCheckedAcrossEveryBlock) {
    const TextTable t;
    // 4000 entries means valid numbers run from 0 to 3999, the same edges that STR3999 and STR4000
    // test in LineRules.
    ASSERT_EQ(t.size(), 4000);
    const std::pair<int, const char*> expected[] = {
        {0, "Begin"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {64, "Set BDT Access"},
        {70, " "},
        {107, "Error! Name Project is not valid"},
        {202, "List of Avaliable Configurations"},
        {306, " / "},
        {318, "?"},
        {455, "Insert Fourth byte of DNS"},
        {458, " "},
        {939,
         "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
        {1120, "Error Secondary DNS!! DNS 4 must be between 0 and 255"},
        {1282, "Error in Channel #%.2d!! Variable Index %s and SubIndex %s cannot be embty"},
        {1311, "IODD File already exists in Catalog, Do you want to overwrite file?"},
        {1437, "Error!!! Check the Ip Address"},
        {1502, "Error!!! Copy a valid row before Paste it"},
        {1737, "Read Start Bit"},
        {2135, "!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
        {2208, "Select Engineering Unit"},
        {3929, "Are you sure to delete the Row number "},
        {3999, " "},
    };
    // The number goes into the failure message so that a mismatch names the entry that differs.
    for (const auto& [number, text] : expected)
        EXPECT_EQ(t[number], text) << "text " << number;
}

// Text 940 is checked by substring only: it must still name both ranges, whatever the rest of its
// wording.
TEST(TextTable, Text940NamesTheAllowedCharacters) {
    const TextTable t;
    EXPECT_NE(t[940].find("a to z"), std::string::npos);
    EXPECT_NE(t[940].find("0 to 9"), std::string::npos);
}

// One row of the line table: the input, the expected number, and the expected text when the line
// is not skipped.
struct LineCase {
    const char* line;
    int number; // -1: the line is skipped
    const char* text;
};

// Each row is parsed alone. The number ends one character before the first '='. For example, in
// 'STR0012= Informazioni' the '2' is dropped, so '001' is read as 1. A line is skipped when it has
// no upper-case STR after the leading blanks, has no '=', has a number outside 0 to Num_Text-1, or
// has text that trims to nothing. A line holding the marker of the STR0009 rows is still kept.
// Text stops at the first '/#/', and any later '=' stays part of the text.
TEST(LanguageFile, LineRules) {
    const LineCase cases[] = {
        {"STR0012 = Informazioni", 12, "Informazioni"},
        {"STR12 = Informazioni", 12, "Informazioni"},
        {"STR0012   =   Informazioni", 12, "Informazioni"},
        {"STR0012= Informazioni", 1,
         "Informazioni"}, // the character before "=" is never part of the number
        {"str0012 = x", -1, ""},
        {"STR0012 x", -1, ""},
        {"  # STR0012 = x", -1, ""},
        {"  STR0012 = x", 12, "x"},
        {"STR4000 = x", -1, ""},
        {"STR-1 = x", -1, ""},
        {"STR3999 = x", 3999, "x"},
        {"STR0012 =", -1, ""},
        {"STR0012 =    ", -1, ""},
        {"STR0012 = a = b", 12, "a = b"},
        {"STR0012 = Info /#/ tooltip of the information button", 12, "Info"},
        {"STR0012 = /#/ note", -1, ""},
        {"STR0009 = \xC2\xB6  Nessuna  \xC2\xB6 /#/ x", 9, "  Nessuna  "},
        {"STR0009 = \xC2\xB6\xC2\xB6", 9, ""},
        {"STR0009 = \xC2\xB6", 9, ""},
        {"STR0009 = Nessuna\xC2\xB6 coda", 9, "Nessuna"},
        {"STRabc = x", -1, ""},
        // Positions count characters: the one before "=" may take several bytes.
        {"STR0012\xC2\xA0= nbsp", 12, "nbsp"},
        {"STR0012\xC3\xA9= e acute", 12, "e acute"},
        {"STR0012\xE2\x82\xAC= euro", 12, "euro"},
        {"STR0012 \xF0\x9D\x84\x9E= clef", 12, "clef"},
        {"STR\xC3\xA9= x", -1, ""},
        // DEL and the C1 controls are trimmed with the others; a comment leaves tabs alone.
        {"\x7F\xC2\x85STR0012 = x\xC2\x9F\x7F", 12, "x"},
        {"STR0012 = \x7Fy\xC2\x80", 12, "y"},
        {"STR0012 = \ta\t /#/ c", 12, "a\t"},
        {"STR=x", -1, ""},
        {"", -1, ""},
    };
    // The STR3999 and STR4000 rows assume that this bound is 4000.
    for (const auto& c : cases) {
        const LanguageEntry e = parse_language_line(c.line, TextTable::Num_Text);
        EXPECT_EQ(e.number, c.number) << c.line;
        // A skipped line's text is left unchecked.
        if (c.number >= 0) {
            EXPECT_EQ(e.text, c.text) << c.line;
        }
    }
}

// Every encoding must give the same UTF-8 text, so the reader has to convert rather than pass
// bytes through. Without a byte order mark the bytes are read as Windows-1252, and CRLF endings
// are accepted.
TEST(LanguageFile, EncodingsByByteOrderMark) {
    // "STR0012 = Äpfel" in each encoding; the last line of a number wins.
    const std::string cp1252 = "STR0012 = x\r\nSTR0012 = \xC4pfel\r\n";
    const std::string utf8 = "\xEF\xBB\xBFSTR0012 = \xC3\x84pfel\n";
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    // Each byte becomes one 16-bit unit with a zero high byte, which is correct because every
    // character here is below 0x100. The zero goes after the byte for little-endian and before it
    // for big-endian.
    for (char c : std::string("STR0012 = \xC4pfel\r\n")) {
        utf16le += c;
        utf16le += '\0';
        utf16be += '\0';
        utf16be += c;
    }
    for (const auto& bytes : {cp1252, utf8, utf16le, utf16be}) {
        const auto entries = parse_language_file(bytes, TextTable::Num_Text);
        // This guards entries.back() against an empty result.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().number, 12);
        EXPECT_EQ(entries.back().text, "\xC3\x84pfel");
    }
    // A no-break space before "=" in Windows-1252, an "é" there in UTF-16.
    const auto nbsp = parse_language_file("STR0012\xA0= x", TextTable::Num_Text);
    // Only the one byte before '=' is dropped, so all the digits of 'STR0012' survive.
    ASSERT_EQ(nbsp.size(), 1u);
    EXPECT_EQ(nbsp[0].number, 12);
    // The length 18 is given explicitly because the literal holds zero bytes, and the C-string
    // constructor would stop at the first one. That is 2 bytes of byte order mark plus 8
    // characters of 2 bytes each.
    const auto acute = parse_language_file(std::string("\xFF\xFES\0T\0R\0"
                                                       "1\0"
                                                       "2\0\xE9\0=\0x\0",
                                                       18),
                                           TextTable::Num_Text);
    ASSERT_EQ(acute.size(), 1u);
    // The é is a single character, so it alone is dropped before '=' and '12' survives.
    EXPECT_EQ(acute[0].number, 12);
    // In Windows-1252 the pilcrow is the single byte 0xB6.
    const auto pilcrow = parse_language_file("STR0009 = \xB6 a \xB6", TextTable::Num_Text);
    ASSERT_EQ(pilcrow.size(), 1u);
    // The blanks inside the single-byte markers are kept.
    EXPECT_EQ(pilcrow[0].text, " a ");
}

// One table is reused across loads, and the last step shows that each load starts from the
// defaults. With English.lng gone, t[12] returns to 'Information' instead of keeping 'Information
// DE'.
TEST(LoadLanguage, FallsBackToEnglishAndItsFile) {
    TempDir dir;
    dir.write("English.lng", "STR0012 = Info EN\n");
    dir.write("Italiano.lng", "STR0012 = Informazioni\n");
    TextTable t;

    std::string language = "Italiano";
    Load_Language(t, dir.path(), language);
    EXPECT_EQ(language, "Italiano");
    EXPECT_EQ(t[12], "Informazioni");
    // A number the Italian file does not give keeps its built-in text.
    EXPECT_EQ(t[13], "Options");

    language = "Deutsch";
    Load_Language(t, dir.path(), language);
    // A missing file falls back to English.lng, and the name passed in is rewritten so the caller
    // sees which language was loaded.
    EXPECT_EQ(language, "English");
    EXPECT_EQ(t[12], "Info EN");

    // The extension in another case, as the options dialog lists it.
    dir.write("Deutsch.LNG", "STR0012 = Information DE\n");
    language = "Deutsch";
    Load_Language(t, dir.path(), language);
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(t[12], "Information DE");

    // The language written in another case than its file.
    std::filesystem::rename(dir.path() / "Deutsch.LNG", dir.path() / "deutsch.lng");
    language = "Deutsch";
    Load_Language(t, dir.path(), language);
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(t[12], "Information DE");

    language = "English";
    std::filesystem::remove(dir.path() / "English.lng");
    // With no English file either, the table keeps only its built-in texts.
    Load_Language(t, dir.path(), language);
    EXPECT_EQ(t[12], "Information");
}

// Names with either separator, '.' or '..', or an absolute path are never resolved, even when a
// matching file exists outside the folder or below it. Each one falls back like a missing name.
TEST(LoadLanguage, ANameThatIsAPathFallsBackLikeAMissingLanguage) {
    TempDir dir;
    dir.write("LANGUAGE/English.lng", "STR0012 = Info EN\n");
    dir.write("Outside.lng", "STR0012 = outside\n");
    dir.write("LANGUAGE/sub/Inner.lng", "STR0012 = inner\n");
    const std::string absolute = (dir.path() / "Outside").string();
    for (const std::string& name :
         std::vector<std::string>{"../Outside", absolute, "sub/Inner", "sub\\Inner", "..", "."}) {
        // A fresh table for each name, so one name's result cannot carry into the next.
        TextTable t;
        std::string language = name;
        Load_Language(t, dir.path() / "LANGUAGE", language);
        EXPECT_EQ(language, "English") << name;
        EXPECT_EQ(t[12], "Info EN") << name;
    }
}

#ifndef _WIN32
// Whatever stands where a language file should be and cannot be read falls back as a
// missing language does, at once.
TEST(LoadLanguage, AFileThatCannotBeReadFallsBackLikeAMissingLanguage_PosixOnly) {
    namespace fs = std::filesystem;
    TempDir dir;
    dir.write("English.lng", "STR0012 = Info EN\n");
    fs::create_directories(dir.path() / "Folder.lng");
    ASSERT_EQ(::mkfifo((dir.path() / "Fifo.lng").c_str(), 0644), 0);
    dir.write("Huge.lng", "STR0012 = huge\n");
    // One byte past Max_File_Size is enough for the file to be refused.
    fs::resize_file(dir.path() / "Huge.lng", Max_File_Size + 1);
    // A link that points to itself can never be resolved.
    fs::create_symlink("Loop.lng", dir.path() / "Loop.lng");
    fs::create_symlink("gone.lng", dir.path() / "Dangling.lng");
    dir.write("Locked.lng", "STR0012 = locked\n");
    // No permission bits at all. A privileged process would still read the file, which is why the
    // load below runs inside unprivileged.
    fs::permissions(dir.path() / "Locked.lng", fs::perms::none);
    for (const char* name : {"Folder", "Fifo", "Huge", "Loop", "Dangling", "Locked"}) {
        const std::string got = unprivileged([&] {
            TextTable t;
            std::string language = name;
            Load_Language(t, dir.path(), language);
            // Both outcomes are joined into one string so that a single comparison checks them
            // together.
            return language + "|" + t[12];
        });
        EXPECT_EQ(got, "English|Info EN") << name;
    }
}
#endif

// A file gives only one number, and every other number is compared against an untouched table. A
// loader that shifted or cleared its neighbours would fail.
TEST(LoadLanguage, ReplacingOneNumberChangesNoOther) {
    TempDir dir;
    dir.write("X.lng", "STR1436 = Nessun dispositivo!\n");
    TextTable t, defaults;
    std::string language = "X";
    Load_Language(t, dir.path(), language);
    EXPECT_EQ(t[1436], "Nessun dispositivo!");
    for (int n = 0; n < TextTable::Num_Text; ++n)
        if (n != 1436) {
            // ASSERT stops at the first difference instead of reporting up to 3999 of them.
            ASSERT_EQ(t[n], defaults[n]) << n;
        }
}

} // namespace kestrion
