/*
 * Reads and writes the file that keeps each window's place, size, maximised state and named size
 * lists. parse_window_layouts walks the "window" elements and hands each one to read_window, which
 * checks the geometry and each "sizes" list with parse_numbers against the bounds in the header.
 * window_layouts_xml writes the same elements back, turning numbers into text with numbers_text.
 * Faulty parts are dropped one at a time, so one bad entry does not cost the rest of the file.
 */
#include "workspace/WindowLayouts.h"

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "xml/XmlText.h"

#include <charconv>
#include <pugixml.hpp>

namespace kestrion {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Decimal integers separated by blanks; nothing else. Nullopt for any other text, for a
// value outside [low, high] and for more than `most` values.
std::optional<std::vector<int>> parse_numbers(std::string_view text, int low, int high,
                                              std::size_t most) {
    std::vector<int> values;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        // Text that is empty or only blanks gives an empty list, not nullopt.
        if (i == text.size()) break;
        // This check runs before the next value is parsed, so exactly `most` values pass and only
        // one more fails.
        if (values.size() == most) return std::nullopt;
        int value = 0;
        const char* first = text.data() + i;
        const char* last = text.data() + text.size();
        // from_chars takes a leading '-' but not '+', and it fails on a value too large for int.
        // For example, "-5" passes with low = -100000, but "+5" does not.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc{} || value < low || value > high) return std::nullopt;
        // A number must end at a blank or at the end of the text, so "12px" is refused.
        if (end != last && !is_blank(*end)) return std::nullopt;
        values.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
    return values;
}

std::string numbers_text(const std::vector<int>& values) {
    std::string text;
    for (const int v : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(v);
    }
    return text;
}

// The text of an element that holds no elements; nullopt for one that does.
std::optional<std::string> own_text(pugi::xml_node element) {
    std::string text;
    // Comments and processing instructions are skipped, and plain text and CDATA are joined in
    // order.
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) return std::nullopt;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
    }
    return text;
}

bool usable_name(std::string_view name) {
    return !name.empty() && name.size() <= Max_Layout_Name;
}

// One window entry; nullopt when its geometry is there but out of bounds.
std::optional<WindowLayout> read_window(pugi::xml_node window) {
    WindowLayout layout;
    // Without a geometry element the window has no stored geometry and opens at its own size.
    if (const auto geometry = child_text(window, "geometry")) {
        const auto values =
            parse_numbers(*geometry, -Max_Layout_Coordinate, Max_Layout_Coordinate, 4);
        // Exactly four values: parse_numbers already refuses a fifth, and this refuses fewer.
        if (!values || values->size() != 4) return std::nullopt;
        const WindowRect rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
        // x and y may be negative, down to -100000, as on screens left of or above the main one.
        // Width and height must lie in 1..100000.
        if (rect.width < 1 || rect.height < 1 || rect.width > Max_Layout_Size ||
            rect.height > Max_Layout_Size)
            return std::nullopt;
        layout.geometry = rect;
    }
    layout.maximized = child_flag(window, "maximized");
    for (pugi::xml_node list = window.child("sizes"); list; list = list.next_sibling("sizes")) {
        // Lists after the first Max_Layout_Lists accepted ones are ignored.
        if (layout.sizes.size() == Max_Layout_Lists) break;
        const std::string name = list.attribute("name").value();
        // A list with an unusable name, or a name already taken, is skipped, so the first list of
        // a name counts.
        if (!usable_name(name) || layout.sizes.contains(name)) continue;
        const auto text = own_text(list);
        if (!text) continue;
        // A list with a bad value is left out while the window keeps the rest.
        if (auto values = parse_numbers(*text, 0, Max_Layout_Size, Max_Layout_List_Values))
            layout.sizes.emplace(name, std::move(*values));
    }
    return layout;
}

} // namespace

WindowLayoutsRead parse_window_layouts(std::string_view bytes) {
    WindowLayoutsRead result;
    pugi::xml_document doc;
    if (Result loaded = load_xml(doc, bytes); !loaded) {
        result.problem = std::move(loaded);
        return result;
    }
    const pugi::xml_node root = first_element(doc);
    for (pugi::xml_node window = root.child("window"); window;
         window = window.next_sibling("window")) {
        // Windows after the first Max_Layout_Windows accepted ones are ignored.
        if (result.layouts.windows.size() == Max_Layout_Windows) break;
        const std::string name = window.attribute("name").value();
        // The first entry of a name counts, as it would for a reader that stops there.
        if (!usable_name(name) || result.layouts.windows.contains(name)) continue;
        // A window whose geometry is out of bounds is left out entirely.
        if (auto layout = read_window(window)) result.layouts.windows.emplace(name, *layout);
    }
    return result;
}

WindowLayoutsRead read_window_layouts(const std::filesystem::path& file) {
    const auto bytes = read_file(file, Max_Layout_File_Size);
    if (bytes.result().kind() == Result::Kind::Missing) return {};
    // A file that exists but cannot be read, for example one over Max_Layout_File_Size, gives no
    // layouts and keeps the error.
    if (!bytes) return {WindowLayouts{}, bytes.result()};
    return parse_window_layouts(*bytes);
}

std::string window_layouts_xml(const WindowLayouts& layouts) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Window_Layouts");
    // std::map yields the windows and their lists sorted by name, so equal layouts always give the
    // same bytes.
    for (const auto& [name, layout] : layouts.windows) {
        pugi::xml_node window = root.append_child("window");
        append_attribute_text(window, "name", name);
        if (layout.geometry) {
            const WindowRect& r = *layout.geometry;
            // The values are written in the order read_window expects: x, y, width, height.
            append_text(window, "geometry", numbers_text({r.x, r.y, r.width, r.height}));
        }
        append_flag(window, "maximized", layout.maximized);
        for (const auto& [listName, values] : layout.sizes) {
            pugi::xml_node list = window.append_child("sizes");
            append_attribute_text(list, "name", listName);
            // The numbers become the element's own text, which is what own_text reads back.
            list.text().set(numbers_text(values).c_str());
        }
    }
    return xml_bytes(doc);
}

Result write_window_layouts(const std::filesystem::path& file, const WindowLayouts& layouts) {
    return write_file_atomically(file, window_layouts_xml(layouts));
}

} // namespace kestrion
