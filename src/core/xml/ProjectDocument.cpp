/*
 * Starts new project documents and reads existing ones into a ProjectDocument.
 * read_project_document reads the file and parses it in place. parse_project_document parses bytes
 * that the caller keeps.
 */
#include "xml/ProjectDocument.h"

#include "base/PathText.h"
#include "base/ProgramVersion.h"
#include "platform/FileRead.h"
#include "xml/XmlText.h"

#include <string>

namespace kestrion {

pugi::xml_node start_project_document(pugi::xml_document& doc, const char* rootName) {
    doc.reset();
    pugi::xml_node root = doc.append_child(rootName);
    // The comment is added after the root element, so it sits at document level, not inside the
    // root.
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + std::string(Program_Version)).c_str());
    return root;
}

pugi::xml_node ProjectDocument::root() const {
    return first_element(doc);
}

void parse_project_document(std::string_view bytes, ProjectDocument& out) {
    out.missing = false;
    out.problem = load_xml(out.doc, bytes);
    out.text.reset(); // after load_xml has let go of any document inside it
    // After a failed load the document is emptied, so root() returns an empty handle.
    if (!out.problem) out.doc.reset();
}

void read_project_document(const std::filesystem::path& file, ProjectDocument& out,
                           std::uintmax_t limit) {
    out.doc.reset();
    out.text.reset();
    auto bytes = read_file(file, limit);
    if (!bytes) {
        // Only a missing file leaves problem empty, while every other read error is kept as the
        // problem.
        out.missing = bytes.result().kind() == Result::Kind::Missing;
        out.problem = out.missing ? Result() : bytes.result();
        return;
    }
    // Parsed inside the text just read, which the document keeps, rather than in a copy.
    out.missing = false;
    out.text = std::make_unique<std::string>(std::move(*bytes));
    out.problem = load_xml_in_own_text(out.doc, *out.text);
    if (!out.problem) {
        out.doc.reset();
        out.text.reset();
        // The error then carries the file's path, so the message names the file.
        out.problem = std::move(out.problem).in_file(path_text(file));
    }
}

} // namespace kestrion
