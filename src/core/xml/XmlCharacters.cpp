/*
 * Checks text against XML's character rules and makes text fit them. scan_characters walks the
 * bytes and stops at the first invalid UTF-8 or character XML cannot hold. It notes the first '&'
 * that starts no reference and keeps scanning. It does not tell markup from text, so an '&' in a
 * comment counts there. check_references does distinguish markup: it checks references in text and
 * quoted attribute values only, and refuses entity declarations. xml_safe_text replaces invalid
 * bytes with U+FFFD and drops other characters XML cannot hold.
 */
#include "xml/XmlCharacters.h"

#include "base/Utf8.h"

#include <array>
#include <cstdint>

namespace kestrion {
namespace {

constexpr std::size_t kBlock = 64;

bool is_xml_char(char32_t cp) {
    // Below 0x20, only tab, line feed and carriage return are allowed.
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    if (cp < 0xD800) return true;
    if (cp < 0xE000) return false; // surrogates
    // U+FFFE and U+FFFF are excluded, and code points above U+10FFFF fail the next test.
    if (cp < 0x10000) return cp != 0xFFFE && cp != 0xFFFF;
    return cp <= 0x10FFFF;
}

// True when none of the block's bytes needs a closer look: no byte above 0x7F, no '&',
// no control character but tab, line feed and carriage return. Written as one branch-free
// reduction so that the compiler turns it into vector instructions.
bool plain_block(const unsigned char* p) {
    unsigned char special = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const unsigned char c = p[k];
        const bool control = (c < 0x20) & (c != 0x09) & (c != 0x0A) & (c != 0x0D);
        // Bit 7 catches any non-ASCII byte, and bit 0 catches '&' or a control character. Because
        // the flags are ORed across the whole block, one such byte anywhere makes the block not
        // plain.
        special |= static_cast<unsigned char>((c & 0x80) | ((c == '&') | control));
    }
    return special == 0;
}

std::string hex(char32_t cp) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "U+";
    // Four hex digits for the basic plane and six above it. For example, 0x1 gives "U+0001" and
    // 0x1F600 gives "U+01F600".
    int shift = cp > 0xFFFF ? 20 : 12;
    for (; shift >= 0; shift -= 4)
        out += kDigits[(cp >> shift) & 0xF];
    return out;
}

Result not_well_formed(std::string what, std::size_t offset) {
    return Result::malformed("not well-formed XML: " + std::move(what), Where{{}, {}, offset});
}

// A reference at text[at] (which is '&'), checked against the five predefined entities and
// character references: its length, or 0 when it is not one.
std::size_t reference_length(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at + 1);
    for (std::string_view name : {"lt;", "gt;", "amp;", "apos;", "quot;"})
        if (rest.starts_with(name)) return name.size() + 1;
    if (!rest.starts_with('#')) return 0;
    // Only a lowercase 'x' marks a hex reference, so "&#X41;" is refused.
    const bool hexadecimal = rest.size() > 1 && rest[1] == 'x';
    std::size_t i = hexadecimal ? 2 : 1;
    const std::size_t first = i;
    std::uint32_t value = 0;
    for (; i < rest.size() && rest[i] != ';'; ++i) {
        const char c = rest[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hexadecimal && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hexadecimal && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return 0;
        value = value * (hexadecimal ? 16 : 10) + static_cast<std::uint32_t>(digit);
        // value is at most 0x10FFFF before it is multiplied, so value * 16 + 15 still fits in 32
        // bits.
        if (value > 0x10FFFF) return 0; // also keeps the arithmetic from overflowing
    }
    // This refuses "&#;" with no digits, a reference with no ';', and a value such as 0 that XML
    // cannot hold. For "&#65;", i stops at 3 and the length is 3 + 2 = 5.
    if (i == first || i == rest.size() || !is_xml_char(value)) return 0;
    return i + 2;
}

// Why the '&' at text[at] is not a reference, in words.
Result bad_reference(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at, 40);
    const std::size_t end = rest.find(';');
    // The message shows the reference up to its ';'. If no ';' appears within 40 bytes it shows
    // only the '&'.
    const std::string shown(end == std::string_view::npos ? rest.substr(0, 1)
                                                          : rest.substr(0, end + 1));
    if (rest.starts_with("&#"))
        return not_well_formed(
            "the character reference " + shown + " does not name a character XML can hold", at);
    // A name with no blank or markup before its ';', such as "&nbsp;", is reported as an undefined
    // entity.
    if (end != std::string_view::npos && end > 1 &&
        rest.substr(1, end - 1).find_first_of(" \t\r\n<&\"'") == std::string_view::npos)
        return not_well_formed("undefined entity " + shown, at);
    return not_well_formed("an '&' that starts no reference (write it as &amp;)", at);
}

// Skips a DOCTYPE declaration starting at text[at] ("<!"), its quoted literals and its
// internal subset with the comments in it: the position after its closing '>'.
std::size_t skip_doctype(std::string_view text, std::size_t at) {
    // depth counts the internal subset's brackets, so a '>' inside "[...]" does not end the
    // declaration. A quoted literal hides brackets and '>'.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (text.substr(i).starts_with("<!--")) {
            const std::size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos) return text.size();
            i = end + 2;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return i + 1;
        }
    }
    // An unclosed declaration runs to the end of the text.
    return text.size();
}

std::size_t after(std::string_view text, std::size_t from, std::string_view closing) {
    const std::size_t end = text.find(closing, from);
    // An unclosed construct takes up the rest of the text.
    return end == std::string_view::npos ? text.size() : end + closing.size();
}

} // namespace

Result refuse_declared_entities() {
    return Result::unusable("it declares entities in its DOCTYPE, which this program does not "
                            "expand");
}

CharacterScan scan_characters(std::string_view text) {
    CharacterScan scan;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        // The fast path is taken only at multiples of 64. After a multi-byte step, bytes are
        // checked one at a time until the next multiple. For example, a 3-byte character at 62
        // leads to the next block test at 128.
        if (i % kBlock == 0 && i + kBlock <= text.size() && plain_block(bytes + i)) {
            i += kBlock;
            continue;
        }
        const unsigned char c = bytes[i];
        if (c == '&') {
            const std::size_t length = reference_length(text, i);
            // Only the first bad reference is recorded. The scan goes on one byte further, so
            // later faults are still found.
            if (length == 0 && !scan.odd_reference) scan.odd_reference = i;
            i += length == 0 ? 1 : length;
            continue;
        }
        const Utf8Char d = decode_utf8(text, i);
        // A length of 0 means the bytes at i are not valid UTF-8, and the scan stops with that
        // offset.
        if (d.length == 0) {
            scan.fault = not_well_formed("invalid UTF-8", i);
            return scan;
        }
        if (!is_xml_char(d.cp)) {
            scan.fault =
                not_well_formed("the character " + hex(d.cp) + ", which XML cannot hold", i);
            return scan;
        }
        i += d.length;
    }
    return scan;
}

Result check_references(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '&') {
            if (reference_length(text, i) == 0) return bad_reference(text, i);
            // Stepping one byte is enough, because the rest of a valid reference holds no '&' or
            // '<'.
            ++i;
        } else if (c != '<') {
            ++i;
        } else if (text.substr(i).starts_with("<!--")) {
            // References inside comments, CDATA sections and processing instructions are not
            // checked.
            i = after(text, i + 4, "-->");
        } else if (text.substr(i).starts_with("<![CDATA[")) {
            i = after(text, i + 9, "]]>");
        } else if (text.substr(i).starts_with("<?")) {
            i = after(text, i + 2, "?>");
        } else if (text.substr(i).starts_with("<!")) {
            const std::size_t end = skip_doctype(text, i);
            // Any "<!ENTITY" within the declaration's span refuses the whole text.
            if (text.substr(i, end - i).find("<!ENTITY") != std::string_view::npos)
                return refuse_declared_entities();
            i = end;
        } else {
            // A tag: references count inside its quoted attribute values.
            for (++i; i < text.size() && text[i] != '>'; ++i) {
                const char quote = text[i];
                if (quote != '"' && quote != '\'') continue;
                for (++i; i < text.size() && text[i] != quote; ++i)
                    if (text[i] == '&' && reference_length(text, i) == 0)
                        return bad_reference(text, i);
            }
            // Steps past the tag's '>'.
            ++i;
        }
    }
    return Result::success();
}

std::string xml_safe_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto plain = [](unsigned char c) {
        // 0x7F counts as plain because XML allows it.
        return (c >= 0x20 && c < 0x80) || c == '\t' || c == '\n' || c == '\r';
    };
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII that XML holds as it is go over whole.
        std::size_t end = i;
        while (end < text.size() && plain(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > i) {
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        const Utf8Char d = decode_utf8(text, i);
        if (d.length == 0) {
            // Each invalid byte becomes one U+FFFD, and the next byte is decoded anew.
            append_utf8(out, 0xFFFD);
            ++i;
            continue;
        }
        // A valid character that XML cannot hold is dropped, so "a\x01b" becomes "ab". '&' and '<'
        // are not escaped.
        if (is_xml_char(d.cp)) out.append(text.substr(i, d.length));
        i += d.length;
    }
    return out;
}

} // namespace kestrion
