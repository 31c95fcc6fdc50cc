/*
 * Decides, before anything is unpacked, whether a zip archive's entries may be written into a
 * folder. Each name is split on "/" and "\", and each part is held to rules of the Windows and
 * Linux file systems. entry_path and case_folded reduce names to the form in which a file system
 * that ignores case would see two entries collide. ZipEntryCheck keeps running counts of entries
 * and sizes across calls, so an archive and the archives nested in it, fed to one checker, are
 * held to the limits together.
 */
#include "platform/ZipChecks.h"

#include "base/StringUtil.h"
#include "base/Utf8.h"
#include "platform/FileRead.h"

#include <algorithm>

namespace kestrion {

bool reserved_device_name(std::string_view component) {
    // Windows compares the name before the first dot, blanks at its end dropped ("CON .txt").
    std::string_view stem = component.substr(0, component.find('.'));
    // e.g. "nul  .txt" has the stem "nul  ", which becomes "nul" and then "NUL", a reserved name.
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    const std::string upper = ascii_upper(stem);
    static const std::set<std::string> names = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (names.contains(upper)) return true;
    // COM and LPT count only with exactly one character after them: "COM1" and "LPT0" are
    // reserved, "COM" and "COM10" are not.
    if (!upper.starts_with("COM") && !upper.starts_with("LPT")) return false;
    const std::string_view number = std::string_view(upper).substr(3);
    // A digit, or the superscripts one to three, which Windows takes as digits here.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

std::string case_folded(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // ASCII bytes are lowered one by one; other characters are decoded, and only the ranges
        // below are mapped, the rest copied unchanged.
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            ++i;
            continue;
        }
        const Utf8Char u = decode_utf8(name, i);
        if (u.length == 0) { // checked before: not reached for a safe name
            out += name[i++];
            continue;
        }
        i += u.length;
        char32_t cp = u.cp;
        // Latin-1 capitals 0xC0 to 0xDE (but 0xD7), Greek 0x391 to 0x3AB and Cyrillic 0x410 to
        // 0x42F lie 0x20 below their small forms, and Cyrillic 0x400 to 0x40F lie 0x50 below. In
        // Latin Extended-A, capitals and small letters alternate, so 0x100 becomes 0x101 and 0x139
        // becomes 0x13A.
        if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB) ||
            (cp >= 0x410 && cp <= 0x42F))
            cp += 0x20;
        else if (cp >= 0x400 && cp <= 0x40F)
            cp += 0x50;
        else if (cp == 0x178)
            cp = 0xFF;
        else if ((cp >= 0x100 && cp <= 0x137 && cp % 2 == 0) ||
                 (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) ||
                 (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) ||
                 (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1))
            cp += 1;
        append_utf8(out, cp);
    }
    return out;
}

// Returns the first reason found: the whole name is checked for a leading slash or a drive letter,
// then each part between separators, in turn.
std::string unsafe_entry_name(std::string_view name) {
    if (name.empty()) return "has no name";
    if (name.front() == '/' || name.front() == '\\') return "has an absolute path";
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return "names a drive";
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        const bool last = end == name.size();
        // at steps past the separator, so after the last part it passes the end and the loop
        // stops.
        at = end + 1;
        // "a/" passes as a folder, while "a//b" is refused.
        if (part.empty()) {
            if (last) break; // a folder's trailing slash
            return "has an empty folder name";
        }
        if (part == "..") return "leaves the folder it is unpacked into";
        if (part == ".") return "has a \".\" folder";
        // Measured in bytes, not characters.
        if (part.size() > 255) return "has a name longer than 255 bytes";
        for (std::size_t i = 0; i < part.size();) {
            const auto c = static_cast<unsigned char>(part[i]);
            if (c < 0x20 || c == 0x7F) return "has a control character in its name";
            if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
                return std::string("has a \"") + static_cast<char>(c) +
                       "\" in its name, which file systems do not take";
            if (c < 0x80) {
                ++i;
                continue;
            }
            const Utf8Char u = decode_utf8(part, i);
            // Invalid UTF-8 is refused here, which case_folded relies on.
            if (u.length == 0) return "has a name that is not valid text";
            i += u.length;
        }
        if (part.back() == '.' || part.back() == ' ')
            return "has a name ending in a dot or blank, which file systems do not take";
        if (reserved_device_name(part)) return "has a name reserved for a device";
    }
    return {};
}

// e.g. "a\b/" becomes "a/b".
std::string entry_path(const ZipEntry& entry) {
    std::string name = entry.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

Result ZipEntryCheck::check(const std::vector<ZipEntry>& entries, const std::string& prefix) {
    // The running count grows before any entry is looked at, so an archive that pushes the total
    // across all calls over MaxEntries is refused whole.
    entries_ += entries.size();
    if (entries_ > limits_.MaxEntries)
        return Result::refused("the " + noun_ + " has more than " +
                               std::to_string(limits_.MaxEntries) + " entries");
    // seen is local to one call, so duplicates are looked for within one archive only, not between
    // an archive and those nested in it.
    std::set<std::string> seen;
    for (const ZipEntry& e : entries) {
        const auto refuse = [&](const std::string& why) {
            return Result::refused("the entry \"" + prefix + e.name + "\" " + why);
        };
        if (std::string why = unsafe_entry_name(e.name); !why.empty()) return refuse(why);
        if (e.link) return refuse("is a link");
        if (e.encrypted) return refuse("is encrypted");
        // Keyed by the folded path, so the folder entry "Dir/" and the file "dir" collide.
        if (!seen.insert(case_folded(entry_path(e))).second)
            return refuse("is in the " + noun_ +
                          " twice (names differing only in case count "
                          "as the same)");
        // Folder entries skip the size checks.
        if (e.directory) continue;
        if (e.size > limits_.MaxEntrySize)
            return refuse("unpacks to more than " + size_text(limits_.MaxEntrySize));
        // More than MaxRatio times the packed size, without a product that could overflow.
        if (e.size > limits_.RatioFloor &&
            (e.size - 1) / std::max<std::uint64_t>(limits_.MaxRatio, 1) >= e.packed_size)
            return refuse("unpacks to more than " + std::to_string(limits_.MaxRatio) +
                          " times its packed size");
        // Running totals are kept across calls, so nested archives add to the same sums.
        total_ += e.size;
        packed_ += e.packed_size;
        if (total_ > limits_.MaxTotalSize)
            return Result::refused("the " + noun_ + " unpacks to more than " +
                                   size_text(limits_.MaxTotalSize));
    }
    // The whole as each entry: many entries just under the floor are a bomb all the same.
    if (total_ > limits_.RatioFloor &&
        (total_ - 1) / std::max<std::uint64_t>(limits_.MaxRatio, 1) >= packed_)
        return Result::refused("the " + noun_ + " unpacks to more than " +
                               std::to_string(limits_.MaxRatio) + " times its packed size");
    return {};
}

} // namespace kestrion
