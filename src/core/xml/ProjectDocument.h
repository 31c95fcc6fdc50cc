#pragma once
#include "base/Result.h"
#include "platform/FileRead.h"

#include <filesystem>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace kestrion {

// Starts a project file: the root element `rootName`, then, at document level after it,
// the comment "SW_VERSION = <program version>" that every project file carries.
pugi::xml_node start_project_document(pugi::xml_document& doc, const char* rootName);

// A project file as read: its document, or why there is none. A missing file is not a
// problem (every dialog starts from its defaults); one that cannot be read or is not
// well-formed is, and names the file.
struct ProjectDocument {
    // The file's text when the document was parsed inside it; it lives on the heap, so that
    // the document's names and values stay where they are when this is moved.
    std::unique_ptr<std::string> text;
    pugi::xml_document doc;
    Result problem;
    bool missing = false;

    // The document's first element, or an empty handle.
    pugi::xml_node root() const;
};

// `limit`: the largest file read (see read_file); larger ones are Unreadable.
void read_project_document(const std::filesystem::path& file, ProjectDocument& out,
                           std::uintmax_t limit = Max_File_Size);
void parse_project_document(std::string_view bytes, ProjectDocument& out);

} // namespace kestrion
