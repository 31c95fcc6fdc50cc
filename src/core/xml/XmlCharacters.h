#pragma once
#include "base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// The outcome of one pass over a document's text (UTF-8) before it is parsed.
struct CharacterScan {
    Result fault; // invalid UTF-8 or a character XML 1.0 cannot hold, with its byte offset
    // The first '&' that starts no valid reference. Inside a comment, a CDATA section or a
    // processing instruction it is plain text, so only check_references can tell.
    std::optional<std::size_t> odd_reference;
};

// Checks every byte once: the text must be valid UTF-8 without control characters other
// than tab, line feed and carriage return, and without U+FFFE or U+FFFF. Fast on the
// plain ASCII that makes up nearly all of a real file.
CharacterScan scan_characters(std::string_view text);

// The slow, exact look at references, for documents where the scan found an odd '&':
// every '&' in text or in an attribute value must start &lt; &gt; &amp; &apos; &quot; or a
// character reference to a character XML 1.0 can hold. Documents that declare their own
// entities are refused before this runs, so no other name is defined.
Result check_references(std::string_view text);

// Entities declared in a DOCTYPE are never expanded (nor fetched): left as text, they would
// be saved back as "&amp;name;". A document that declares any is refused with this.
Result refuse_declared_entities();

// What XML 1.0 can hold of `text`, for writers: a byte that does not belong to a valid
// UTF-8 sequence becomes U+FFFD (the damage stays visible where it was); control
// characters other than tab, line feed and carriage return, and the non-characters U+FFFE
// and U+FFFF, are dropped (XML cannot write them, not even as references, and they are
// invisible where a user typed them). Valid text comes back unchanged.
std::string xml_safe_text(std::string_view text);

} // namespace kestrion
