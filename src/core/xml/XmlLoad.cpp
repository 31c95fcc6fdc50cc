// The strict XML loader. pugixml parses; what it lets through although the document is
// not well-formed is caught around it: characters and references in one pass over the
// text before parsing (an exact look at references only when that pass finds an odd
// '&'), the document level and repeated attributes in a walk over the parsed tree.
#include "xml/XmlText.h"

#include "xml/XmlCharacters.h"
#include "xml/XmlEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrion {
namespace {

// Every document keeps its declaration and DOCTYPE nodes, so that their place can be
// checked, and is parsed as a fragment, so that text outside the root element is kept
// where it can be seen rather than dropped without a word.
constexpr unsigned kStrictOptions =
    pugi::parse_fragment | pugi::parse_doctype | pugi::parse_declaration;
constexpr unsigned kProjectOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata;
constexpr unsigned kLargeOptions = pugi::parse_default;

Result not_well_formed(std::string what, std::optional<std::size_t> offset) {
    Where where;
    if (offset) where.offset = *offset;
    return Result::malformed("not well-formed XML: " + std::move(what), std::move(where));
}

bool blank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

// A name as a reason shows it: at most 40 bytes, cut at a character boundary.
std::string shown_name(const char* name) {
    std::string out(name, std::min<std::size_t>(std::strlen(name), 40));
    if (out.size() == 40) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out;
}

// What a strict reader refuses at the level of the document: no root or a second one,
// text or a CDATA section outside it, a declaration anywhere but at the very start, a
// DOCTYPE after the root, and entities declared in the DOCTYPE (left unexpanded, they
// would be read as text and saved back as "&amp;name;").
Result check_document_level(const pugi::xml_document& doc, std::string_view text,
                            const std::optional<std::size_t>& noOffset) {
    const auto at = [&](pugi::xml_node node) -> std::optional<std::size_t> {
        if (noOffset) return std::nullopt;
        const std::ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? std::nullopt
                          : std::optional<std::size_t>(static_cast<std::size_t>(offset));
    };
    pugi::xml_node root;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element:
            if (root)
                return not_well_formed("a second root element <" + shown_name(node.name()) + ">",
                                       at(node));
            root = node;
            break;
        case pugi::node_pcdata:
            if (!blank(node.value()))
                return not_well_formed(root ? "text after the root element"
                                            : "text before the root element",
                                       at(node));
            break;
        case pugi::node_cdata:
            return not_well_formed("a CDATA section outside the root element", at(node));
        case pugi::node_declaration:
            if (node != doc.first_child() || !text.starts_with("<?xml"))
                return not_well_formed("an XML declaration that is not at the start of the file",
                                       at(node));
            break;
        case pugi::node_doctype:
            if (root) return not_well_formed("a DOCTYPE after the root element", at(node));
            if (std::strstr(node.value(), "<!ENTITY")) return refuse_declared_entities();
            break;
        default:
            break;
        }
    }
    if (!root) return not_well_formed("no root element", std::nullopt);
    return Result::success();
}

// An attribute given twice in one element: the second would be read by some readers and
// ignored by others.
// Project files carry up to twenty attributes per element, so comparing every pair of names
// cost more than parsing the file. Each name goes into a small hash table, keyed by its
// first bytes, that a generation count empties for the next element; only names of one key
// are compared in full. An element
// with more attributes than that (only a hand-made or hostile file has one) goes through a
// table of its own size, so that tens of thousands of attributes cost no more than their
// parse.
struct AttributeNames {
    static constexpr std::size_t Kept = 32;
    static constexpr std::size_t Slots = 2 * Kept; // at most half full
    std::array<std::uint32_t, Slots> filledIn{};   // the generation that filled the slot
    std::array<std::uint32_t, Slots> hashes{};
    std::array<const char*, Slots> names{};
    std::uint32_t generation = 0;

    // The first attribute that repeats an earlier name, or an empty handle.
    pugi::xml_attribute repeated(pugi::xml_node node) {
        pugi::xml_attribute a = node.first_attribute();
        if (!a) return {};
        if (++generation == 0) {
            filledIn.fill(0);
            generation = 1;
        }
        for (std::size_t count = 0;; a = a.next_attribute(), ++count) {
            // An empty handle gives the empty name, which no parsed attribute has: the handle
            // itself is asked only then, a call less for every attribute of the file.
            const char* name = a.name();
            if (!*name && !a) break;
            if (count == Kept) return repeated_slowly(node);
            // The first eight bytes (fewer in a shorter name): the names an element carries
            // differ there, and looking no further spares a walk over every long name.
            std::uint64_t bytes = 0;
            for (std::size_t at = 0; at < 8 && name[at]; ++at)
                bytes |= std::uint64_t{static_cast<unsigned char>(name[at])} << (8 * at);
            const auto hash = static_cast<std::uint32_t>(bytes ^ (bytes >> 32));
            for (std::size_t i = (hash * 0x9E3779B1U) >> 26;; i = (i + 1) & (Slots - 1)) {
                if (filledIn[i] != generation) {
                    filledIn[i] = generation;
                    hashes[i] = hash;
                    names[i] = name;
                    break;
                }
                if (hashes[i] == hash && std::strcmp(names[i], name) == 0) return a;
            }
        }
        return {};
    }

    static pugi::xml_attribute repeated_slowly(pugi::xml_node node) {
        // An open-addressing table of the names, at most half full: one allocation, however
        // many attributes.
        std::size_t count = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            ++count;
        std::size_t size = 2 * Kept;
        while (size < 2 * count)
            size *= 2;
        std::vector<const char*> slots(size, nullptr);
        const std::hash<std::string_view> hash;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            for (std::size_t i = hash(name) & (size - 1);; i = (i + 1) & (size - 1)) {
                if (!slots[i]) {
                    slots[i] = a.name();
                    break;
                }
                if (name == slots[i]) return a;
            }
        }
        return {};
    }
};

Result check_repeated_attributes(const pugi::xml_document& doc, bool withOffsets) {
    AttributeNames names;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (const pugi::xml_attribute b = names.repeated(node)) {
            std::optional<std::size_t> offset;
            if (withOffsets && node.offset_debug() >= 0)
                offset = static_cast<std::size_t>(node.offset_debug());
            return not_well_formed("the attribute " + shown_name(b.name()) + " appears twice in <" +
                                       shown_name(node.name()) + ">",
                                   offset);
        }
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node) node = node.next_sibling();
    }
    return Result::success();
}

std::string lower_first(const char* text) {
    std::string out = text;
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z')
        out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

// Parses UTF-8 text (`data` when it may be parsed in place, else a copy) and checks it.
// Offsets are left out when the text is a conversion, not the file's own bytes.
Result parse_strictly(pugi::xml_document& doc, std::string_view text, char* data, unsigned options,
                      bool fileOffsets, bool checkAttributes) {
    const std::optional<std::size_t> noOffset =
        fileOffsets ? std::nullopt : std::optional<std::size_t>(0);
    CharacterScan scan = scan_characters(text);
    if (!scan.fault) {
        if (fileOffsets) return std::move(scan.fault);
        return Result::malformed(scan.fault.reason());
    }
    // Before parsing: parsing in place rewrites the references.
    if (scan.odd_reference) {
        Result r = check_references(text);
        if (!r && !fileOffsets) return Result::failure(r.kind(), r.reason());
        if (!r) return r;
    }
    const pugi::xml_parse_result parsed =
        // In place, the string's own terminating NUL is handed over too: pugixml puts a NUL
        // over the last byte it is given, which would otherwise cut the end off text after
        // the root, the very thing the document-level check looks for.
        data ? doc.load_buffer_inplace(data, text.size() + 1, options | kStrictOptions,
                                       pugi::encoding_utf8)
             : doc.load_buffer(text.data(), text.size(), options | kStrictOptions,
                               pugi::encoding_utf8);
    if (!parsed)
        return not_well_formed(
            lower_first(parsed.description()),
            fileOffsets ? std::optional<std::size_t>(static_cast<std::size_t>(parsed.offset))
                        : std::nullopt);
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    const std::string_view unmarked = text.starts_with(kUtf8Bom) ? text.substr(3) : text;
    if (Result r = check_document_level(doc, unmarked, noOffset); !r) return r;
    // A walk over every attribute costs a third of the parse again: large documents (device
    // descriptions, read by element and attribute name, first match) go without it.
    if (checkAttributes)
        if (Result r = check_repeated_attributes(doc, fileOffsets); !r) return r;
    return Result::success();
}

} // namespace

Result load_xml(pugi::xml_document& doc, std::string_view bytes) {
    doc.reset();
    const auto encoding = detect_xml_encoding(bytes);
    if (!encoding) return encoding.result();
    if (*encoding == XmlEncoding::Utf8)
        return parse_strictly(doc, bytes, nullptr, kProjectOptions, true, true);
    auto text = xml_text_to_utf8(bytes, *encoding);
    if (!text) return text.result();
    // The converted text goes to pugixml as a copy that the document owns.
    return parse_strictly(doc, *text, nullptr, kProjectOptions, false, true);
}

namespace {

// Parses inside `bytes`, converted to UTF-8 first when the text declares another encoding
// (offsets then count in the converted text).
Result parse_in_own_text(pugi::xml_document& doc, std::string& bytes, unsigned options,
                         bool checkAttributes) {
    doc.reset();
    const auto encoding = detect_xml_encoding(bytes);
    if (!encoding) return encoding.result();
    bool fileOffsets = true;
    if (*encoding != XmlEncoding::Utf8) {
        auto text = xml_text_to_utf8(bytes, *encoding);
        if (!text) return text.result();
        bytes = std::move(*text);
        fileOffsets = false;
    }
    return parse_strictly(doc, bytes, bytes.data(), options, fileOffsets, checkAttributes);
}

} // namespace

Result load_xml_in_own_text(pugi::xml_document& doc, std::string& bytes) {
    return parse_in_own_text(doc, bytes, kProjectOptions, true);
}

Result load_xml_in_place(pugi::xml_document& doc, std::string& bytes) {
    return parse_in_own_text(doc, bytes, kLargeOptions, false);
}

} // namespace kestrion
