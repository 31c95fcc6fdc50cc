// EDE export from BACnet_Slave_SetAccess.xml: any bytes build without a crash; a built file
// is Windows-1252 text of CR LF lines only, the seven header lines and one line per row of
// both sections, whatever the project name and the device instance hold; the project name
// in the first line keeps no control character. The official layout from the same bytes:
// the same objects (plus the device object), every line of 16 fields when quoted fields are
// read as spreadsheets read them, whichever separator; state texts that hold the bytes stay
// on their line. The check before writing: warnings only, each naming a row the file has.
#include "bacnet/EdeCheck.h"
#include "bacnet/EdeFile.h"
#include "bacnet/EdeOfficial.h"
#include "xml/XmlRows.h"
#include "xml/XmlText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The bytes Windows-1252 leaves unassigned: a reader of the code page may refuse them.
bool unassigned(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Lines of `bytes` when every one ends in CR LF and no CR or LF stands elsewhere; -1 if not.
long long crlf_lines(const std::string& bytes) {
    long long lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return -1;
        if (bytes[i] != '\r') continue;
        if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return -1;
        ++lines;
        ++i;
    }
    return !bytes.empty() && bytes.back() == '\n' ? lines : -1;
}

// Whether every line of `bytes` has `columns` fields (quotes respected).
bool every_line_has(const std::string& bytes, char separator, int columns) {
    int fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            quoted = !quoted; // a doubled quote toggles twice
        } else if (!quoted && c == separator) {
            ++fields;
        } else if (!quoted && c == '\r') {
            if (fields != columns) return false;
            fields = 1;
        }
    }
    return !quoted;
}

void check_official(std::string_view bytes, kestrion::EdeSettings settings, std::size_t rows,
                    const kestrion::TextTable& texts) {
    settings.state_texts[{false, 0}] = {std::string(bytes), "", std::string(bytes)};
    settings.state_texts[{true, 0}] = {std::string(bytes)};
    for (const char separator : {';', ','}) {
        const kestrion::EdeOfficialFiles files =
            kestrion::build_ede_official(bytes, settings, texts, separator);
        if (files.failure || files.objects != rows) __builtin_trap();
        if (crlf_lines(files.main) != 9 + static_cast<long long>(rows)) __builtin_trap();
        if (!every_line_has(files.main, separator, 16)) __builtin_trap();
        if (!every_line_has(files.stateTexts, separator, 17)) __builtin_trap();
        if (!every_line_has(files.units, separator, 2)) __builtin_trap();
        if (!every_line_has(files.objTypes, separator, 2)) __builtin_trap();
    }
}

// `outside`: the bytes are also the project name and the device instance.
void check(std::string_view bytes, bool outside, const kestrion::TextTable& texts) {
    kestrion::EdeSettings settings;
    settings.project_name = outside ? std::string(bytes) : "Plant1";
    if (outside) settings.device_instance = std::string(bytes);
    settings.desc32 = outside;
    const kestrion::EdeBuild built = kestrion::build_ede(bytes, settings, texts);
    if (built.failure) {
        if (!built.bytes.empty()) __builtin_trap();
        return;
    }
    for (const char c : built.bytes)
        if (unassigned(static_cast<unsigned char>(c))) __builtin_trap();
    // The first line, with the project name, holds no control character.
    for (const char c : std::string_view(built.bytes).substr(0, built.bytes.find('\r')))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();

    pugi::xml_document doc;
    if (!kestrion::load_xml(doc, bytes)) __builtin_trap(); // built, so it was XML
    const pugi::xml_node root = kestrion::first_element(doc);
    const auto rows = kestrion::read_rows(root.child("BACnet_in_Read")).size() +
                      kestrion::read_rows(root.child("BACnet_in_Write")).size();
    if (crlf_lines(built.bytes) != 7 + static_cast<long long>(rows)) __builtin_trap();
    settings.device_name = settings.project_name;
    check_official(bytes, settings, rows, texts);
    for (const auto layout : {kestrion::EdeLayout::Own, kestrion::EdeLayout::Official})
        for (const kestrion::Finding& f : kestrion::check_ede(bytes, settings, texts, layout)) {
            if (f.is_error()) __builtin_trap();
            if (f.row && static_cast<std::size_t>(*f.row) >= rows) __builtin_trap();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kestrion::TextTable texts;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes, false, texts);
    check(bytes, true, texts);
    return 0;
}
