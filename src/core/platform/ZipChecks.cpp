#include "platform/ZipChecks.h"

#include "base/StringUtil.h"
#include "base/Utf8.h"
#include "platform/FileRead.h"

#include <algorithm>

namespace kestrion {

bool reserved_device_name(std::string_view component) {
    const std::string stem = ascii_upper(component.substr(0, component.find('.')));
    static const std::set<std::string> names = {"CON", "PRN", "AUX", "NUL"};
    if (names.contains(stem)) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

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
        at = end + 1;
        if (part.empty()) {
            if (last) break; // a folder's trailing slash
            return "has an empty folder name";
        }
        if (part == "..") return "leaves the folder it is unpacked into";
        if (part == ".") return "has a \".\" folder";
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
            if (u.length == 0) return "has a name that is not valid text";
            i += u.length;
        }
        if (part.back() == '.' || part.back() == ' ')
            return "has a name ending in a dot or blank, which file systems do not take";
        if (reserved_device_name(part)) return "has a name reserved for a device";
    }
    return {};
}

std::string entry_path(const ZipEntry& entry) {
    std::string name = entry.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

Result ZipEntryCheck::check(const std::vector<ZipEntry>& entries, const std::string& prefix) {
    entries_ += entries.size();
    if (entries_ > limits_.MaxEntries)
        return Result::refused("the " + noun_ + " has more than " +
                               std::to_string(limits_.MaxEntries) + " entries");
    std::set<std::string> seen;
    for (const ZipEntry& e : entries) {
        const auto refuse = [&](const std::string& why) {
            return Result::refused("the entry \"" + prefix + e.name + "\" " + why);
        };
        if (std::string why = unsafe_entry_name(e.name); !why.empty()) return refuse(why);
        if (e.link) return refuse("is a link");
        if (e.encrypted) return refuse("is encrypted");
        if (!seen.insert(ascii_lower(entry_path(e))).second)
            return refuse("is in the " + noun_ +
                          " twice (names differing only in case count "
                          "as the same)");
        if (e.directory) continue;
        if (e.size > limits_.MaxEntrySize)
            return refuse("unpacks to more than " + size_text(limits_.MaxEntrySize));
        // More than MaxRatio times the packed size, without a product that could overflow.
        if (e.size > limits_.RatioFloor &&
            (e.size - 1) / std::max<std::uint64_t>(limits_.MaxRatio, 1) >= e.packed_size)
            return refuse("unpacks to more than " + std::to_string(limits_.MaxRatio) +
                          " times its packed size");
        total_ += e.size;
        if (total_ > limits_.MaxTotalSize)
            return Result::refused("the " + noun_ + " unpacks to more than " +
                                   size_text(limits_.MaxTotalSize));
    }
    return {};
}

} // namespace kestrion
