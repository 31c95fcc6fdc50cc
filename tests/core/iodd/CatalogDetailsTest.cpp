// The details the catalog shows beside its list, and the files a catalog entry brings along
// into a project: read from the sample IODD files placed as a package places them.
#include "iodd/CatalogDetails.h"

#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kestrion {
namespace {

namespace fs = std::filesystem;

const fs::path Shared = fs::path(KESTRION_SHARED_DIR) / "iodd";
constexpr const char* Cgi = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml";
constexpr const char* CgiDe = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml";
constexpr const char* Siemens = "Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml";

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CatalogDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SHARED_FILES(!fs::exists(Shared / Cgi), "sample IODD files missing");
        dir.write(std::string("pack/") + Cgi, slurp(Shared / Cgi));
        dir.write(std::string("pack/") + CgiDe, slurp(Shared / CgiDe));
        dir.write("pack/cgi-pd30ctdr10bpxxio-PIC.png", "picture, other case");
        dir.write("pack/CGI-PD30CTDR10BPxxIO-icon.png", "icon");
        dir.write("pack/unrelated.png", "not named");
        dir.write("pack/CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-fr.xml", "<NoTexts/>");
        dir.write(Siemens, slurp(Shared / Siemens));
    }
    TempDir dir;
};

TEST_F(CatalogDetailsTest, PictureVariantsProcessDataVersionAndLanguages) {
    const auto cgi = read_catalog_details(dir.path(), std::string("pack/") + Cgi);
    ASSERT_TRUE(cgi) << cgi.result().message();
    EXPECT_EQ(cgi->Picture, "pack/cgi-pd30ctdr10bpxxio-PIC.png");
    ASSERT_EQ(cgi->Variants.size(), 2u);
    EXPECT_EQ(cgi->Variants[0].ProductId, "5709870398693");
    EXPECT_FALSE(cgi->Variants[0].Name.empty());
    EXPECT_EQ(cgi->IoddVersion, "1.1");
    EXPECT_EQ(cgi->ReleaseDate, "2021-05-01");
    // The language file beside it counts; a file of that name without texts does not.
    EXPECT_EQ(cgi->Languages, (std::vector<std::string>{"en", "de"}));
    ASSERT_FALSE(cgi->ProcessData.empty());
    EXPECT_GT(cgi->ProcessData[0].InBits, 0u);

    // Languages of the file itself, and no pictures in the folder.
    const auto siemens = read_catalog_details(dir.path(), Siemens);
    ASSERT_TRUE(siemens) << siemens.result().message();
    EXPECT_EQ(siemens->Languages, (std::vector<std::string>{"en", "de", "fr", "es", "it"}));
    EXPECT_EQ(siemens->Picture, "");
    EXPECT_EQ(siemens->IoddVersion, "1.00");

    for (const char* outside : {"../x.xml", "/etc/passwd", "gone.xml", "pack/unrelated.png"})
        EXPECT_FALSE(read_catalog_details(dir.path(), outside)) << outside;
}

TEST_F(CatalogDetailsTest, VariantsInTheUsersLanguageWhereTheDeviceBringsIt) {
    // From a language file beside the device, from the file's own Language element, and
    // the primary language where neither has the text or no language is asked for.
    const struct {
        std::string file, language, name, description;
    } cases[] = {
        {std::string("pack/") + Cgi, "de", "PD30CTDR10BPM5IO",
         "Photoelektrischer Sensor, Reflexionslichttaster"},
        {std::string("pack/") + Cgi, "", "PD30CTDR10BPM5IO", "Photoelectric Sensor, Diffuse"},
        {Siemens, "de", "SIRIUS ACT Electronik Modul 4DI/4DQ für IO-Link", "4x Digitaleingang"},
        {Siemens, "fr", "SIRIUS ACT Module électronique 4DI/4DQ pour IO-Link", "4x entr"},
        {Siemens, "nl", "SIRIUS ACT Electronic Module 4DI/4DQ for IO-Link", "4x digital input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.language);
        const auto read = read_catalog_details(dir.path(), c.file, c.language);
        ASSERT_TRUE(read) << read.result().message();
        ASSERT_FALSE(read->Variants.empty());
        EXPECT_EQ(read->Variants[0].Name, c.name);
        EXPECT_TRUE(read->Variants[0].Description.starts_with(c.description))
            << read->Variants[0].Description;
    }
}

TEST_F(CatalogDetailsTest, CompanionsAreTheNamedPicturesAndLanguageFilesBesideIt) {
    const std::string file = std::string("pack/") + Cgi;
    EXPECT_EQ(catalog_companion_files(dir.path(), file, slurp(dir.path() / file)),
              (std::vector<std::string>{"pack/CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml",
                                        "pack/CGI-PD30CTDR10BPxxIO-icon.png",
                                        "pack/cgi-pd30ctdr10bpxxio-PIC.png"}));
    // A description naming a path out of its folder brings nothing from there.
    dir.write("pack/evil.xml",
              R"(<IODevice><DeviceVariant deviceSymbol="../secret.png"/></IODevice>)");
    dir.write("secret.png", "x");
    EXPECT_TRUE(
        catalog_companion_files(dir.path(), "pack/evil.xml", slurp(dir.path() / "pack/evil.xml"))
            .empty());
}

} // namespace
} // namespace kestrion
