#pragma once
#include "base/Finding.h"
#include "params/ParGen.h"
#include "platform/AtomicFile.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Something the loader had to change because the file held a value the dialog cannot show;
// saving would otherwise lose it without a word.
struct ParGenNotice {
    enum class Kind {
        Unreadable, // the file exists but cannot be read: all defaults; `stored` says why
        NotXml,     // the file was read but is not well-formed XML: all defaults
        OutOfList,  // an index outside its list: the element's default is used
        TooLong,    // a name longer than its field: shortened to the field's length
    };
    Kind kind = Kind::NotXml;
    std::string element; // XML element name
    std::string stored;  // the text in the file
    std::string used;    // what the parameter set now holds, as the dialog shows it

    bool operator==(const ParGenNotice&) const = default;
};

// Where the values came from. Missing: a new project, the defaults, nothing to say.
// Unreadable: the file is there but could not be read (a folder, a FIFO, no permission,
// too large); its content is unknown, so it must not be overwritten without asking.
// Malformed: it was read but is not well-formed XML.
enum class ParGenSource { Missing, Read, Unreadable, Malformed };

struct ParGenLoad {
    ParGen values;
    ParGenSource source = ParGenSource::Missing;
    std::vector<ParGenNotice> notices;
    Result problem; // why the file gave no values, when it exists (Unreadable, Malformed)
};

// Reads ParGen.xml value by value: a missing or unreadable element takes its own default,
// flags are set only by exactly "1", Wi-Fi DHCP is always clear, the device variant is
// looked up in the list of the loaded BACnet type. A missing file gives all defaults and
// no notice; a file that cannot be read gives all defaults and an Unreadable notice with
// the system's reason; a file that is not XML gives all defaults and a NotXml notice.
ParGenLoad load_ParGen(const std::filesystem::path& file);
ParGenLoad parse_ParGen(std::string_view bytes);

// The file's exact bytes: root Par_Gen with its 63 children in fixed order, the version
// comment behind it, no declaration, no indentation, UTF-8. The same values always give
// the same bytes.
std::string ParGen_xml(const ParGen& values);

// Replaces the project's file atomically (a link in its place is replaced, never followed);
// reports the system's reason when it cannot.
Result save_ParGen(const std::filesystem::path& file, const ParGen& values);

// The BACnet type the update dialog works with: the integer text of BACnet_Type under the
// root of ParGen.xml (0 BACnet/IP, 1 MS/TP). Anything that keeps it from being read (no file,
// an unreadable or malformed file, no such element, not an integer) gives 0.
int Get_Type_BACnet(const std::filesystem::path& file);

// Texts of the loader's notices (1135 file cannot be read, 1130 file not XML, 1131 value
// outside its list, 1132 name too long). Unreadable and NotXml are errors: the project's
// parameters are not what the file meant them to be; the others are warnings.
Finding describe(const ParGenNotice& notice, const TextTable& texts);

} // namespace kestrion
