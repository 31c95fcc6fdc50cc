#include "xml/ProjectDocument.h"

#include "base/ProgramVersion.h"

#include <string>

namespace kestrion {

pugi::xml_node start_project_document(pugi::xml_document& doc, const char* rootName) {
    doc.reset();
    pugi::xml_node root = doc.append_child(rootName);
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + std::string(Program_Version)).c_str());
    return root;
}

} // namespace kestrion
