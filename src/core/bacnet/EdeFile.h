#pragma once
#include "base/Finding.h"
#include "base/Result.h"
#include "texts/TextTable.h"
#include "xml/XmlRows.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrion {

struct ProjectDocument;

// The BACnet object type number of a Data Type name (trimmed, without regard to case); 0
// for a name it does not know.
int Object_Type_Code(std::string_view dataType);

// When the export was made, in local time.
struct EdeTimeStamp {
    int hour = 0, minute = 0, second = 0, day = 1, month = 1, year = 2000;
};
EdeTimeStamp current_time_stamp();

// The time stamp as both layouts write it: 09:05:03 07/04/2024.
std::string ede_time_text(const EdeTimeStamp& time);

// A field's text as it can stand inside one line: an importer reads the file line by line,
// so a line break in a hand-edited value ("&#10;" in an attribute, a multi-line element)
// is written as a space, as a literal line break in an attribute reads.
std::string ede_one_line(std::string text);

// The project's name comes from a folder name, which may hold any character but "/": a
// control character (an escape sequence, a tab, a line break) is written as "?", as the
// characters Windows-1252 cannot hold are.
std::string ede_printable_name(const std::string& name);

// One object as both layouts list it: its table, its row, its type number, its instance
// (counted per type across both tables) and its Mnemonic on one line.
struct EdeObject {
    bool write;
    std::size_t row; // from 0, in its table
    const XmlRow& values;
    int type;
    std::string instance;
    std::string mnemonic;
};
// Hands every `row` of the read section, then of the write section, to `visit`; stops at
// the first row without Data_Type, Eng_Unit or Mnemonic and gives the finding that names it.
std::optional<Finding> for_each_ede_object(const ProjectDocument& document, const TextTable& texts,
                                           const std::function<void(const EdeObject&)>& visit);

// The state texts of Multi State objects by (write table, row from 0 in its table).
using EdeStateTexts = std::map<std::pair<bool, std::size_t>, std::vector<std::string>>;

// What the export takes from outside the object file.
struct EdeSettings {
    std::string project_name;
    std::string device_name;           // the device object's name (official layout only)
    std::string device_instance = "1"; // the parameter set's device instance as written
    bool desc32 = false;               // 32-character names instead of 16
    EdeTimeStamp time;
    EdeStateTexts state_texts; // official layout only; objects not in it get empty texts
};

// Builds the EDE file's bytes (CR LF, Windows-1252, "?" for what it cannot hold) from the
// text of BACnet_Slave_SetAccess.xml: every `row` of the read section, then of the write
// section, becomes one line, with instances counted per type across both. A missing
// object file gives the header alone.
// A file that is not XML, or a row without Data_Type, Eng_Unit or Mnemonic, gives no
// bytes and a finding that says which row of which section is incomplete.
struct EdeBuild {
    std::string bytes;
    std::optional<Finding> failure;
    std::size_t objects = 0; // object lines in `bytes`
};
EdeBuild Build_EDE_File(const std::filesystem::path& objectFile, const EdeSettings& settings,
                        const TextTable& texts);
// The same from the object file's bytes, or from the file as read.
EdeBuild build_ede(std::string_view objectFileBytes, const EdeSettings& settings,
                   const TextTable& texts);
EdeBuild build_ede(const ProjectDocument& objects, const EdeSettings& settings,
                   const TextTable& texts);

// The name the save dialog's choice is written to: ".csv" is added unless the name
// already ends in ".csv" in any case.
std::filesystem::path ede_file_name(const std::filesystem::path& chosen);

} // namespace kestrion
