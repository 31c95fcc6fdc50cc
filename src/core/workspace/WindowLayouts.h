#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Where a window stood when it was last closed: its client area in screen coordinates, in
// logical pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

// What one window remembers between openings and runs: its size and place (the normal
// ones when it was maximised), whether it was maximised, and named lists of sizes (the
// parts of a splitter, the column widths of a table), each named after its control.
struct WindowLayout {
    std::optional<WindowRect> geometry;
    bool maximized = false;
    std::map<std::string, std::vector<int>> sizes;

    bool operator==(const WindowLayout&) const = default;
};

// The layouts of all windows, by window name.
struct WindowLayouts {
    std::map<std::string, WindowLayout> windows;

    bool operator==(const WindowLayouts&) const = default;
};

// Bounds of the layout file. Values outside them are not a layout any screen can show; the
// window or list that holds one is passed over and opens as new.
inline constexpr int Max_Layout_Coordinate = 100000;
inline constexpr int Max_Layout_Size = 100000;
inline constexpr std::size_t Max_Layout_Windows = 64;
inline constexpr std::size_t Max_Layout_Lists = 32;
inline constexpr std::size_t Max_Layout_List_Values = 512;
inline constexpr std::size_t Max_Layout_Name = 200;
// The file is small: a few lines per window.
inline constexpr std::uintmax_t Max_Layout_File_Size = 256U * 1024U;

struct WindowLayoutsRead {
    WindowLayouts layouts;
    Result problem; // why the file was not used, when it exists and was not
};

// Reads the layout file. A missing, unreadable or malformed file gives no layouts at all,
// so every window opens at its own size; a window entry with a value out of bounds is
// left out, a list with one is left out of its window.
WindowLayoutsRead read_window_layouts(const std::filesystem::path& file);
WindowLayoutsRead parse_window_layouts(std::string_view bytes);

// The bytes of the layout file: no declaration, no indentation, UTF-8.
std::string window_layouts_xml(const WindowLayouts& layouts);

Result write_window_layouts(const std::filesystem::path& file, const WindowLayouts& layouts);

} // namespace kestrion
