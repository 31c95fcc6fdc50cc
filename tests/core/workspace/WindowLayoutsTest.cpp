/*
 * Checks storage of window geometry, maximized state and named size lists as XML.
 * write_window_layouts replaces a file; read_window_layouts reads it back through
 * parse_window_layouts and returns the layouts with a problem status. Damage is contained at the
 * smallest level it touches: input that cannot be parsed yields no windows and a problem, a bad
 * window is dropped, and a bad list is dropped from its window.
 */
#include "workspace/WindowLayouts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// One window has every field set, including a negative x and a list of seven sizes. The other has
// only an empty list. Both must survive a round trip.
WindowLayouts sample() {
    WindowLayouts layouts;
    WindowLayout editor;
    editor.geometry = WindowRect{-1200, 40, 1100, 650};
    editor.maximized = true;
    editor.sizes["Splitter1"] = {250, 380};
    editor.sizes["ACG_IODD"] = {90, 90, 80, 220, 260, 330, 80};
    layouts.windows["FIO_Link_Set_Access"] = editor;
    WindowLayout catalog;
    catalog.sizes["ASG_IODD_Cat"] = {};
    layouts.windows["FIOLink_IODD_Catalog"] = catalog;
    return layouts;
}

} // namespace

TEST(WindowLayouts, WrittenFileReadsBackEqualAndReplacesTheOldOne) {
    TempDir dir;
    const auto file = dir.path() / "Kestrion_Layout.xml";
    dir.write("Kestrion_Layout.xml", "old");
    // The file already holds 'old', so the write must replace it rather than fail.
    ASSERT_TRUE(write_window_layouts(file, sample()).ok());
    const WindowLayoutsRead read = read_window_layouts(file);
    EXPECT_TRUE(read.problem.ok());
    EXPECT_EQ(read.layouts, sample());
    // The bytes on disk equal window_layouts_xml's text exactly, so writing adds nothing of its
    // own.
    EXPECT_EQ(dir.read("Kestrion_Layout.xml"), window_layouts_xml(sample()));
    // No windows at all serialise to a self-closed root.
    EXPECT_EQ(window_layouts_xml({}), "<Window_Layouts/>");
}

// Whatever is wrong with the file, a window opens as new rather than somewhere odd: the
// whole file when it cannot be used, one window or one list when only that is wrong.
TEST(WindowLayouts, DamagedFilesFallBackToNewWindows) {
    // The one valid window. Rows that expect a single window check that this is the one kept, with
    // its geometry intact.
    const std::string good = "<window name=\"W\"><geometry>10 20 300 200</geometry></window>";
    struct Case {
        const char* what;
        std::string xml;
        std::size_t windows;
        bool problem;
    };
    // Only unparsable input sets a problem, and any root name is accepted. A window is dropped
    // when it has no name, or when its geometry is not exactly four plain integers within limits:
    // no sign character, a nonzero width, and nothing as far out as -100001 or as large as
    // 99999999999. A second window with the same name does not replace the first.
    const Case cases[] = {
        {"not XML", "<Window_Layouts><window name=\"W\">", 0, true},
        {"empty", "", 0, true},
        {"binary", std::string("\0\xff\xfe<", 4), 0, true},
        {"other root", "<x>" + good + "</x>", 1, false},
        {"three numbers",
         "<r><window name=\"V\"><geometry>1 2 3</geometry></window>" + good + "</r>", 1, false},
        {"five numbers", "<r><window name=\"V\"><geometry>1 2 3 4 5</geometry></window></r>", 0,
         false},
        {"letters", "<r><window name=\"V\"><geometry>1 2 3 x</geometry></window></r>", 0, false},
        {"zero width", "<r><window name=\"V\"><geometry>1 2 0 4</geometry></window></r>", 0, false},
        {"huge", "<r><window name=\"V\"><geometry>1 2 3 99999999999</geometry></window></r>", 0,
         false},
        {"far away", "<r><window name=\"V\"><geometry>-100001 2 3 4</geometry></window></r>", 0,
         false},
        {"plus sign", "<r><window name=\"V\"><geometry>+1 2 3 4</geometry></window></r>", 0, false},
        {"no name", "<r><window><geometry>1 2 3 4</geometry></window></r>", 0, false},
        {"second of a name",
         "<r>" + good + "<window name=\"W\"><geometry>1 2 3 x</geometry></window></r>", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowLayoutsRead read = parse_window_layouts(c.xml);
        EXPECT_EQ(read.layouts.windows.size(), c.windows);
        EXPECT_EQ(read.problem.ok(), !c.problem);
        if (c.windows == 1) {
            ASSERT_TRUE(read.layouts.windows.contains("W"));
            EXPECT_EQ(read.layouts.windows.at("W").geometry, (WindowRect{10, 20, 300, 200}));
        }
    }

    // A bad list goes; the window and its other lists stay.
    const WindowLayoutsRead lists = parse_window_layouts(
        "<r><window name=\"W\"><maximized>1</maximized><sizes name=\"a\">1 -2</sizes>"
        "<sizes name=\"b\">3\n 4</sizes><sizes name=\"c\"><x/></sizes><sizes>5</sizes>"
        "<sizes name=\"b\">6</sizes></window></r>");
    // For the lists, a negative number drops 'a', child elements drop 'c', and a list without a
    // name goes. A line break separates numbers like a blank does, and of the two 'b' lists the
    // first is kept. With no geometry element, geometry stays unset.
    ASSERT_TRUE(lists.layouts.windows.contains("W"));
    const WindowLayout& w = lists.layouts.windows.at("W");
    EXPECT_FALSE(w.geometry.has_value());
    EXPECT_TRUE(w.maximized);
    EXPECT_EQ(w.sizes, (std::map<std::string, std::vector<int>>{{"b", {3, 4}}}));
}

// A missing file gives no layouts and no problem. A folder or an oversized file also gives no
// layouts, but does report a problem.
TEST(WindowLayouts, MissingUnreadableAndOversizedFilesGiveNoLayouts) {
    TempDir dir;
    const WindowLayoutsRead missing = read_window_layouts(dir.path() / "none.xml");
    EXPECT_TRUE(missing.layouts.windows.empty());
    EXPECT_TRUE(missing.problem.ok());

    const WindowLayoutsRead folder = read_window_layouts(dir.path());
    EXPECT_TRUE(folder.layouts.windows.empty());
    EXPECT_FALSE(folder.problem.ok());

    std::string big = "<r>";
    // Whole windows are appended until the text passes Max_Layout_File_Size. The file stays
    // well-formed, so only its size can cause the refusal.
    while (big.size() <= Max_Layout_File_Size)
        big += "<window name=\"W\"><geometry>1 2 3 4</geometry></window>";
    const WindowLayoutsRead large = read_window_layouts(dir.write("big.xml", big + "</r>"));
    EXPECT_TRUE(large.layouts.windows.empty());
    EXPECT_FALSE(large.problem.ok());
}

} // namespace kestrion
