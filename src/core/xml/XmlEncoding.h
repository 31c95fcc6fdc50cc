#pragma once
#include "base/Result.h"

#include <string>
#include <string_view>

namespace kestrion {

enum class XmlEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Latin1, Windows1252 };

// The encoding of an XML document: a byte-order mark, else the pattern of "<?" in UTF-16
// or UTF-32, else the encoding its declaration names, else UTF-8. UTF-8 (also under the
// names US-ASCII and ASCII, its subset), UTF-16, UTF-32, ISO-8859-1 (and its aliases) and
// windows-1252 are read; any other declared name is refused as Unusable, and a declaration
// that contradicts the byte-order mark or the byte pattern as Malformed.
Expected<XmlEncoding> detect_xml_encoding(std::string_view bytes);

// The document's text in UTF-8 without byte-order mark, for any encoding but UTF-8 (which
// needs no conversion). Unpaired UTF-16 surrogates, UTF-32 values beyond Unicode and a
// truncated last character are Malformed, never replaced.
Expected<std::string> xml_text_to_utf8(std::string_view bytes, XmlEncoding encoding);

} // namespace kestrion
