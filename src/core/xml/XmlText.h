#pragma once
#include "base/Result.h"

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kestrion {

// Parses an XML document from memory, strictly, keeping comments and blank text. A file
// that a strict reader would not load is not loaded half: Malformed (with the byte offset
// where it is known) for invalid UTF-8, characters XML cannot hold, undefined entities,
// a bare '&', a second root element, text outside the root, a misplaced XML declaration,
// a repeated attribute and whatever pugixml itself refuses; Unusable for an encoding this
// program cannot read and for entities declared in the DOCTYPE (they are never expanded,
// and nothing is ever fetched from outside the buffer).
Result load_xml(pugi::xml_document& doc, std::string_view bytes);

// The same document with the same checks, parsed inside `bytes` (which must outlive `doc` and
// may be replaced by its UTF-8 text) instead of a copy of them.
Result load_xml_in_own_text(pugi::xml_document& doc, std::string& bytes);

// The same checks for large documents, parsed inside `bytes` (which must outlive `doc`
// and may be replaced by its UTF-8 text), keeping neither comments nor blank text, and
// without the look for repeated attributes (a walk over the whole tree that would cost a
// third of the parse again).
Result load_xml_in_place(pugi::xml_document& doc, std::string& bytes);

// The document's root: its first element (comments and processing instructions before
// it are passed over). An empty handle when there is none.
pugi::xml_node first_element(const pugi::xml_document& doc);

// Text of the first child element called `name`; nullopt when that element is missing or
// holds elements instead of text. An empty element reads as "". Line ends read as "\n".
// Text on both sides of a comment is joined, blanks included ("<n> <!--c--> x</n>" reads
// as "  x").
std::optional<std::string> child_text(pugi::xml_node parent, const char* name);

// A flag is set exactly when its text is "1"; anything else, or no element, is clear.
bool child_flag(pugi::xml_node parent, const char* name);

// Appends <name>text</name>. The text goes through xml_safe_text: a file the program
// writes is always well-formed UTF-8 that strict readers load.
void append_text(pugi::xml_node parent, const char* name, std::string_view text);
void append_flag(pugi::xml_node parent, const char* name, bool set);

// Appends the attribute name="value", with the value made safe the same way.
void append_attribute_text(pugi::xml_node element, const char* name, std::string_view value);

// Serialises without declaration and without indentation, UTF-8.
std::string xml_bytes(const pugi::xml_document& doc);

} // namespace kestrion
