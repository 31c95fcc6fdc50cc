#pragma once
#include <pugixml.hpp>

namespace kestrion {

// Starts a project file: the root element `rootName`, then, at document level after it,
// the comment "SW_VERSION = <program version>" that every project file carries.
pugi::xml_node start_project_document(pugi::xml_document& doc, const char* rootName);

} // namespace kestrion
