// Texts in the user's language: which code a program language stands for, and where a
// device brings its texts in that language (its own Language elements, or a language file
// beside it), without changing the primary texts the project files keep.
#include "iodd/TIODD.h"
#include "SharedFiles.h"
#include "TempDir.h"
#include "texts/IoddLanguageCode.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// The code comes from the language's Text_Iodd_Language_Code text when that text is a usable code,
// else from the language name. Traces: " DE " gives "de" (trimmed, lower-cased); "fr-CA" gives
// "fr" (region dropped); "not a code" is ignored, so "Deutsch" gives "de". Names match regardless
// of case and outer spaces, in native spelling, as a code in parentheses or as a code form
// ("pt-BR" gives "pt"); unknown names give "".
TEST(IoddLanguage, CodeComesFromTheLanguageFileElseFromTheLanguageName) {
    const struct {
        const char* name;
        const char* text2380; // nullptr: the language file does not set it
        const char* code;
    } cases[] = {
        {"English", nullptr, "en"},  {"Deutsch", nullptr, "de"}, {" GERMAN ", nullptr, "de"},
        {"Français", nullptr, "fr"}, {"Русский", nullptr, "ru"}, {"Svenska (sv)", nullptr, "sv"},
        {"pt-BR", nullptr, "pt"},    {"Klingon", nullptr, ""},   {"Long", nullptr, ""},
        {"Long", "fr-CA", "fr"},     {"English", " DE ", "de"},  {"Deutsch", "not a code", "de"},
    };
    for (const auto& c : cases) {
        TextTable texts;
        // Only cases with a code set it; the others leave the table empty.
        if (c.text2380) texts.set(Text_Iodd_Language_Code, c.text2380);
        EXPECT_EQ(iodd_language_code(c.name, texts), c.code) << c.name;
    }
    // The primary subtag is compared regardless of case, with '-' or '_' before a region. "des" is
    // not "de", and two empty codes do not match.
    EXPECT_TRUE(same_language("de", "DE-at"));
    EXPECT_TRUE(same_language("de_CH", "de"));
    EXPECT_FALSE(same_language("de", "des"));
    EXPECT_FALSE(same_language("", ""));
}

// Builds an IODD 1.1 device whose primary English texts are TN_D and TN_Only. The extra markup
// goes inside ExternalTextCollection after PrimaryLanguage, where a Language element belongs.
std::string device_with_languages(const std::string& more) {
    return R"(<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>)"
           R"(<ProfileBody><DeviceIdentity vendorName="V"><DeviceName textId="TN_D"/>)"
           R"(</DeviceIdentity></ProfileBody><ExternalTextCollection>)"
           R"(<PrimaryLanguage xml:lang="en"><Text id="TN_D" value="Level sensor"/>)"
           R"(<Text id="TN_Only" value="Only in English"/></PrimaryLanguage>)" +
           more + "</ExternalTextCollection></IODevice>";
}

// Translates only TN_D, so TN_Only has no German text.
const std::string German =
    R"(<Language xml:lang="de"><Text id="TN_D" value="Füllstandsensor"/></Language>)";

// Text_Language is set before decoding and matched regardless of case ("DE"). A language the
// device lacks ("fr") or an empty one shows the primary texts.
TEST(IoddLanguage, ShownTextsComeFromTheDevicesOwnLanguageElement) {
    const struct {
        const char* language;
        const char* shownName;
    } cases[] = {{"de", "Füllstandsensor"},
                 {"DE", "Füllstandsensor"},
                 {"fr", "Level sensor"},
                 {"en", "Level sensor"},
                 {"", "Level sensor"}};
    for (const auto& c : cases) {
        TIODD d;
        d.Text_Language = c.language;
        ASSERT_TRUE(d.Decode_IODD_Bytes(device_with_languages(German), true).ok());
        // Shown_Text and Device_Name follow the chosen language, while GetDesc_ExtTextCol keeps
        // the primary text.
        EXPECT_EQ(d.Shown_Text(false, "TN_D"), c.shownName) << c.language;
        EXPECT_EQ(d.Device_Name(), c.shownName) << c.language;
        // What the files keep stays primary; an id without a translation shows the primary.
        EXPECT_EQ(d.GetDesc_ExtTextCol(false, "TN_D"), "Level sensor");
        EXPECT_EQ(d.Shown_Text(false, "TN_Only"), "Only in English");
        // A string that is no known id is returned as it is.
        EXPECT_EQ(d.Shown_Text(false, "plain value"), "plain value");
        // The list names the primary language first, then each Language element, whichever
        // language is chosen.
        EXPECT_EQ(d.Text_Languages, (std::vector<std::string>{"en", "de"}));
    }
}

// The device has no German texts, so they come from dev-IODD1.1-DE.xml in the same folder.
TEST(IoddLanguage, ALanguageFileBesideTheDeviceIsReadWhenTheDeviceLacksTheLanguage) {
    TempDir dir;
    const auto file = dir.write("dev-IODD1.1.xml", device_with_languages(""));
    dir.write("dev-IODD1.1-DE.xml",
              R"(<?xml version="1.0"?><ExternalTextDocument><Language xml:lang="de">)"
              R"(<Text id="TN_D" value="Füllstandsensor"/></Language></ExternalTextDocument>)");
    TIODD d;
    d.Text_Language = "de";
    ASSERT_TRUE(d.Decode_IODD(file, true).ok());
    EXPECT_EQ(d.Shown_Text(false, "TN_D"), "Füllstandsensor");
    EXPECT_EQ(d.Text_Languages, (std::vector<std::string>{"en", "de"}));

    // A language file that is broken, foreign or in another language changes nothing.
    for (const char* bytes :
         {"<ExternalTextDocument><Language xml:lang=\"de\"><Text id=", "<IODevice/>",
          R"(<ExternalTextDocument><Language xml:lang="fr"><Text id="TN_D" value="Capteur"/>)"
          "</Language></ExternalTextDocument>"}) {
        // The same language file is overwritten each round, and a fresh model is decoded so that
        // no texts carry over.
        dir.write("dev-IODD1.1-DE.xml", bytes);
        TIODD again;
        again.Text_Language = "de";
        ASSERT_TRUE(again.Decode_IODD(file, true).ok()) << bytes;
        EXPECT_EQ(again.Shown_Text(false, "TN_D"), "Level sensor") << bytes;
        // Each of the three files (truncated, not a text document, only French texts) fails on its
        // own when read directly, yet the device still decodes with its primary text.
        EXPECT_FALSE(again.Read_Language_Document(bytes).ok()) << bytes;
    }
}

TEST(IoddLanguage, SampleDevicesShowTheirTextsInTheUsersLanguage) {
    // Sample devices from the shared folder; the test is skipped when either is absent.
    const std::filesystem::path shared = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd";
    const std::filesystem::path inFile =
        shared / "Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml";
    const std::filesystem::path beside = shared / "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml";
    SKIP_WITHOUT_SHARED_FILES(!std::filesystem::exists(inFile) || !std::filesystem::exists(beside),
                              "sample devices missing in " << shared);
    const struct {
        std::filesystem::path file;
        const char* language;
        // The Italian and German family texts come from the first file; "nl" is not offered, so
        // the primary English text is shown.
        const char* family; // the device family text, shown
    } cases[] = {{inFile, "it", "Dispositivi SIRIUS ACT"},
                 {inFile, "de", "SIRIUS ACT Geräte"},
                 {inFile, "nl", "SIRIUS ACT Devices"},
                 {beside, "de", "Photoelektrischer Sensor"},
                 {beside, "en", "Photoelectric sensors"}};
    for (const auto& c : cases) {
        TIODD d;
        d.Text_Language = c.language;
        ASSERT_TRUE(d.Decode_IODD(c.file, true).ok()) << c.file;
        // The device family field holds a text id, resolved through Shown_Text.
        const std::string& familyId = d.ProfileBody.DeviceIdentity.FDeviceFamily;
        EXPECT_EQ(d.Shown_Text(false, familyId), c.family) << c.file << " " << c.language;
    }
}

} // namespace
} // namespace kestrion
