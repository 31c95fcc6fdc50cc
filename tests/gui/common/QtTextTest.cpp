#include "gui/common/QtText.h"
#include "GuiTestSupport.h"

#include <QDir>
#include <QFile>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

// Two-byte, three-byte and four-byte UTF-8 (a UTF-16 surrogate pair), with ASCII around.
const char* const kSamples[] = {"",
                                "plain",
                                "Anlage \xC3\xA9t\xC3\xA9",
                                "\xE2\x82\xAC 12",
                                "Clef \xF0\x9D\x84\x9E end",
                                "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"};

} // namespace

TEST(QtText, TextSurvivesTheRoundTripCharacterForCharacter) {
    for (const std::string utf8 : kSamples) {
        const QString text = qText(utf8);
        EXPECT_EQ(utf8Text(text), utf8);
        EXPECT_EQ(text, QString::fromUtf8(utf8.c_str())) << utf8;
    }
    // A text with an embedded NUL keeps its length.
    EXPECT_EQ(qText(std::string_view("a\0b", 3)).size(), 3);
    EXPECT_EQ(qText("\xF0\x9D\x84\x9E").size(), 2); // one character, two UTF-16 units
}

TEST(QtText, NonAsciiPathsReachTheDiskAsTyped) {
    TempWorkspace workspace;
    for (const std::string utf8 : kSamples) {
        if (utf8.empty()) continue;
        const QString name = qText(utf8);
        const QString folder = qPath(workspace.path()) + '/' + name;
        EXPECT_EQ(qPath(fsPath(folder)), folder);

        // Made through the core's path, seen by Qt under the same name, and back.
        const fs::path made = fsPath(folder);
        ASSERT_TRUE(fs::create_directory(made)) << utf8;
        EXPECT_TRUE(QDir(folder).exists()) << utf8;
        EXPECT_EQ(made.filename(), fs::path(std::u8string(utf8.begin(), utf8.end())));
        QFile file(folder + "/" + name + ".txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(fs::is_regular_file(fsPath(file.fileName()))) << utf8;
    }
}

} // namespace kestrion::gui
