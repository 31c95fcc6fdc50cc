/*
 * Checks that offered_languages lists the .lng files of a folder, sorted, and adds English.lng
 * only when that exact name is missing, including when the folder itself is missing.
 */
#include "texts/LanguageList.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {

// English is offered once, in its sorted place, whatever the folder holds.
TEST(LanguageList, EnglishIsAlwaysOffered) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        Names files;
        Names offered;
    };
    // The sorting ignores case, giving Deutsch, English, italiano, and a lowercase english.lng
    // counts as English, so no second entry is added.
    const Case cases[] = {
        {"empty folder", {}, {"English.lng"}},
        {"others only",
         {"italiano.lng", "Deutsch.lng"},
         {"Deutsch.lng", "English.lng", "italiano.lng"}},
        {"English file", {"English.lng", "Zulu.lng"}, {"English.lng", "Zulu.lng"}},
        {"other case", {"english.lng"}, {"english.lng"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& f : c.files)
            dir.write(f, "");
        EXPECT_EQ(offered_languages(dir.path()), c.offered);
    }
    TempDir none;
    EXPECT_EQ(offered_languages(none.path() / "missing"), Names{"English.lng"});
}

} // namespace kestrion
