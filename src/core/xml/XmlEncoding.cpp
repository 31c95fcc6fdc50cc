/*
 * Works out which encoding an XML file's bytes use and turns them into UTF-8 for the parser.
 * detect_xml_encoding first looks for a byte-order mark or the byte pattern of "<?" in UTF-16 or
 * UTF-32. Failing that, it reads the encoding named in the declaration and checks that name
 * against the bytes. xml_text_to_utf8 then strips any mark and converts, rejecting cut-off or
 * impossible characters as Malformed instead of replacing them; control characters are left to the
 * scan that parse_strictly runs on the result.
 */
#include "xml/XmlEncoding.h"

#include "base/StringUtil.h"
#include "base/Utf8.h"
#include "texts/TextEncoding.h"
#include "xml/XmlCharacters.h"

#include <array>
#include <optional>

namespace kestrion {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of the declaration's encoding pseudo-attribute; nullopt when the document
// has no declaration or the declaration names no encoding.
std::optional<std::string_view> declared_encoding(std::string_view bytes) {
    // The byte after "<?xml" must be whitespace, so "<?xml-stylesheet" is not taken for a
    // declaration; the size test keeps bytes[5] in range.
    if (!bytes.starts_with("<?xml") || bytes.size() < 6 || !is_space(bytes[5])) return std::nullopt;
    // Without "?>" find gives npos and substr keeps the whole text, so an unclosed declaration is
    // still searched.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        // The declaration begins "<?xml" plus whitespace, so a match lies at 6 or later and at - 1
        // is in range; the whitespace test skips a name that merely ends in "encoding".
        if (!is_space(declaration[at - 1])) continue;
        std::size_t i = at + 8;
        while (i < declaration.size() && is_space(declaration[i]))
            ++i;
        if (i == declaration.size() || declaration[i] != '=') continue;
        ++i;
        while (i < declaration.size() && is_space(declaration[i]))
            ++i;
        if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
        const std::size_t end = declaration.find(declaration[i], i + 1);
        // An unclosed value counts as no encoding, which detect_xml_encoding then reads as UTF-8.
        if (end == std::string_view::npos) return std::nullopt;
        return declaration.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

std::optional<XmlEncoding> encoding_named(std::string_view name) {
    const std::string n = ascii_lower(name);
    // Exact names after ascii_lower: "UTF-8" matches, but "utf_8" or "utf-8 " does not and ends as
    // Unusable.
    if (n == "utf-8" || n == "utf8" || n == "us-ascii" || n == "ascii") return XmlEncoding::Utf8;
    if (n == "iso-8859-1" || n == "iso8859-1" || n == "iso_8859-1" || n == "latin1" ||
        n == "latin-1" || n == "l1" || n == "iso-ir-100" || n == "cp819" || n == "ibm819")
        return XmlEncoding::Latin1;
    if (n == "windows-1252" || n == "cp1252" || n == "x-cp1252") return XmlEncoding::Windows1252;
    return std::nullopt;
}

// A prefix test, so "UTF-16LE", "utf-32be" and "UCS-2" all count as their family.
bool names_unicode_family(std::string_view name, std::string_view family) {
    return ascii_lower(name).starts_with(family);
}

// A declared name as a reason shows it: short, and valid UTF-8 whatever the file holds.
std::string shown(std::string_view name) {
    // The 40-byte cut can split a UTF-8 sequence; xml_safe_text turns the stray bytes into U+FFFD,
    // so the reason stays valid UTF-8.
    return xml_safe_text(name.substr(0, 40));
}

Result malformed(std::string what) {
    return Result::malformed("not well-formed XML: " + std::move(what));
}

Expected<std::string> utf16_to_utf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2) return malformed("the last UTF-16 character is cut off");
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        // Example: little-endian bytes 3C 00 give the unit 0x003C, '<'.
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        // A low surrogate here has no high one before it, because a valid pair is consumed whole
        // below.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return malformed("an unpaired UTF-16 surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // i + 3 is the second byte of the next unit; at the end of the text low stays 0 and
            // the pair is refused.
            const char32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) return malformed("an unpaired UTF-16 surrogate");
            // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra i
            // += 2 plus the loop step moves past both units.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        append_utf8(out, cp);
    }
    return out;
}

Expected<std::string> utf32_to_utf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 4) return malformed("the last UTF-32 character is cut off");
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        char32_t cp = 0;
        for (std::size_t k = 0; k < 4; ++k)
            cp |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]))
                  << (bigEndian ? 8 * (3 - k) : 8 * k);
        // Values above U+10FFFF and surrogate code points have no UTF-8 form.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return malformed("a UTF-32 value that is no character");
        append_utf8(out, cp);
    }
    return out;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    // Every byte is its own code point; bytes from 0x80 take two UTF-8 bytes, hence the extra
    // room.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

} // namespace

Expected<XmlEncoding> detect_xml_encoding(std::string_view bytes) {
    struct Mark {
        std::string_view bytes;
        XmlEncoding encoding;
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with the other's.
    static const std::array<Mark, 8> marks{{
        {{"\xFF\xFE\x00\x00", 4}, XmlEncoding::Utf32LE},
        {{"\x00\x00\xFE\xFF", 4}, XmlEncoding::Utf32BE},
        {"\xFF\xFE", XmlEncoding::Utf16LE},
        {"\xFE\xFF", XmlEncoding::Utf16BE},
        // No mark: "<?" as each of them writes it.
        {{"<\x00\x00\x00", 4}, XmlEncoding::Utf32LE},
        {{"\x00\x00\x00<", 4}, XmlEncoding::Utf32BE},
        {{"<\x00?\x00", 4}, XmlEncoding::Utf16LE},
        {{"\x00<\x00?", 4}, XmlEncoding::Utf16BE},
    }};
    // The first matching entry wins; a UTF-16 or UTF-32 result returns without reading any
    // declaration.
    for (const Mark& mark : marks)
        if (bytes.starts_with(mark.bytes)) return mark.encoding;

    const bool utf8Mark = bytes.starts_with(kUtf8Bom);
    // Past a UTF-8 mark, so that declared_encoding finds "<?xml" at the start.
    const auto name = declared_encoding(utf8Mark ? bytes.substr(kUtf8Bom.size()) : bytes);
    if (!name) return XmlEncoding::Utf8;
    if (const auto known = encoding_named(*name)) {
        // A UTF-8 mark allows only names that map to Utf8; a mark with "ISO-8859-1" declared is
        // refused.
        if (utf8Mark && *known != XmlEncoding::Utf8)
            return malformed("a UTF-8 byte-order mark, but the encoding " + shown(*name) +
                             " is declared");
        return *known;
    }
    // Reached only when no mark or wide "<?" pattern matched, so the bytes cannot be in the family
    // the name claims.
    if (names_unicode_family(*name, "utf-16") || names_unicode_family(*name, "utf-32") ||
        names_unicode_family(*name, "ucs"))
        return malformed("the encoding " + shown(*name) +
                         " is declared, but the text is written in single bytes");
    return Result::unusable("it declares the encoding \"" + shown(*name) +
                            "\", which this program cannot read (it reads UTF-8, UTF-16, UTF-32, "
                            "ISO-8859-1 and windows-1252)");
}

Expected<std::string> xml_text_to_utf8(std::string_view bytes, XmlEncoding encoding) {
    switch (encoding) {
    case XmlEncoding::Utf8:
        return std::string(bytes.starts_with(kUtf8Bom) ? bytes.substr(kUtf8Bom.size()) : bytes);
    case XmlEncoding::Utf16LE:
    case XmlEncoding::Utf16BE: {
        const bool big = encoding == XmlEncoding::Utf16BE;
        // Text detected by its "<?" pattern has no mark, so the mark is stripped only when
        // present.
        const bool mark = bytes.starts_with(big ? "\xFE\xFF" : "\xFF\xFE");
        return utf16_to_utf8(bytes.substr(mark ? 2 : 0), big);
    }
    case XmlEncoding::Utf32LE:
    case XmlEncoding::Utf32BE: {
        const bool big = encoding == XmlEncoding::Utf32BE;
        const bool mark = bytes.starts_with(big ? std::string_view("\x00\x00\xFE\xFF", 4)
                                                : std::string_view("\xFF\xFE\x00\x00", 4));
        return utf32_to_utf8(bytes.substr(mark ? 4 : 0), big);
    }
    case XmlEncoding::Latin1:
        // No mark to strip: detection tests the wide marks first and refuses a UTF-8 mark with
        // this name.
        return latin1_to_utf8(bytes);
    case XmlEncoding::Windows1252:
        // Never starts with a byte-order mark here, so the text decoder reads windows-1252.
        return decode_text_file(bytes);
    }
    // Reached only by a value outside the enumerators.
    return Result::unusable("unknown encoding");
}

} // namespace kestrion
