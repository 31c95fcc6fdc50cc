/*
 * Converts the settings file to a Settings value and back. parse_settings loads the XML and copies
 * each element's text or flag into the matching field. read_settings reads the file first and
 * hands its bytes to parse_settings. write_settings writes the bytes that settings_xml builds,
 * through an atomic write. Reading and writing use the same element names.
 */
#include "workspace/Settings.h"
#include "platform/FileRead.h"

#include "xml/XmlText.h"

#include <pugixml.hpp>

namespace kestrion {

SettingsRead parse_settings(std::string_view bytes) {
    SettingsRead result;
    pugi::xml_document doc;
    if (Result loaded = load_xml(doc, bytes); !loaded) {
        // A file that is not XML leaves every field at its default and keeps the load error for
        // the caller.
        result.source = SettingsSource::Malformed;
        result.problem = std::move(loaded);
        return result;
    }
    result.source = SettingsSource::Read;
    Settings& s = result.settings;
    const pugi::xml_node root = first_element(doc);

    // Each text field falls back to its own default when its element is absent, so a file without
    // "lastipadd" keeps the default address and "English" stays the language; Name_Proj falls back
    // to empty.
    s.Name_Proj = child_text(root.child("lastproj"), "projectname").value_or("");
    s.Last_IP_Address =
        child_text(root.child("lastipadd"), "ipaddress").value_or(s.Last_IP_Address);
    s.Language = child_text(root.child("lastlang"), "language").value_or(s.Language);
    const pugi::xml_node options = root.child("lastinternet");
    s.Enable_Internet = child_flag(options, "enable_internet");
    s.Enable_Update = child_flag(options, "enable_update");
    s.Enable_Jump_Field = child_flag(options, "enable_jump_field_tables");
    s.Double_Click_Auto_Size = child_flag(options, "Double_Click_Auto_Size");
    return result;
}

SettingsRead read_settings(const std::filesystem::path& file) {
    const auto bytes = read_file(file);
    // A missing file is not a problem: `{}` gives default settings with source Missing and an
    // empty problem.
    if (bytes.result().kind() == Result::Kind::Missing) return {};
    // A file that exists but cannot be read also gives the defaults, with the read error kept.
    if (!bytes) return {Settings{}, SettingsSource::Unreadable, bytes.result()};
    return parse_settings(*bytes);
}

std::string settings_xml(const Settings& s) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    append_text(root.append_child("lastproj"), "projectname", s.Name_Proj);
    append_text(root.append_child("lastipadd"), "ipaddress", s.Last_IP_Address);
    append_text(root.append_child("lastlang"), "language", s.Language);
    pugi::xml_node options = root.append_child("lastinternet");
    append_flag(options, "enable_internet", s.Enable_Internet);
    append_flag(options, "enable_update", s.Enable_Update);
    append_flag(options, "enable_jump_field_tables", s.Enable_Jump_Field);
    append_flag(options, "Double_Click_Auto_Size", s.Double_Click_Auto_Size);
    return xml_bytes(doc);
}

Result write_settings(const std::filesystem::path& file, const Settings& settings) {
    return write_file_atomically(file, settings_xml(settings));
}

} // namespace kestrion
