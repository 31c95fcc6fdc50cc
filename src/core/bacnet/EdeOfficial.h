#pragma once
#include "bacnet/EdeFile.h"
#include "base/Finding.h"
#include "texts/TextTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// The EDE file in the layout of the European BACnet interest group (B.I.G.-EU), version 2.2
// of the layout (adopted 2007), with its three companion files. The rules this writer
// follows:
//
// - The main file: "#Engineering-Data-Exchange - B.I.G.-EU", the project lines
//   PROJECT_NAME, VERSION_OF_REFERENCEFILE, TIMESTAMP_OF_LAST_CHANGE, AUTHOR_OF_LAST_CHANGE,
//   VERSION_OF_LAYOUT (2.2), the line of column kinds (five mandatory, eleven optional), the
//   line of column titles, the device object, then one line per object. Every line has the
//   16 fields of the layout (the lines before the objects are filled up with empty fields),
//   as a spreadsheet saved as CSV writes them, so importers that read by position find every
//   column where the layout puts it.
// - The 16 columns: keyname, device obj.-instance, object-name, object-type, object-instance,
//   description, present-value-default, min-present-value, max-present-value, settable,
//   supports COV, hi-limit, low-limit, state-text-reference, unit-code,
//   vendor-specific-address. Object types and units are their BACnet numbers.
// - The objects, their type numbers, instances and names are those of the program's own layout
//   (Build_EDE_File): read rows first, then write rows, instances counted per type across
//   both, names cut at 16 or 32 characters. The keyname is the same text where it is unique;
//   the layout needs unique keynames, so one that repeats an earlier one (two types with the
//   same name and instance, or two that differ only in characters the code page cannot
//   hold) gets "_" and the type number added, and a number after that if it still repeats.
//   The device object (type 8) comes first with its instance as keyname.
// - settable: "N" for read objects (the converter writes them), "Y" for write objects.
//   supports COV, the present-value columns and the limits stay empty (the device's values
//   are not known here).
// - state-text-reference: a running number from 1 for each Multi State object, the line of
//   the state-text file that belongs to it.
// - unit-code: the object's unit when it is a decimal number, else empty.
// - vendor-specific-address: the place in the converter's internal array: "IN" for read
//   objects, "OUT" for write objects, then Position "." Bit and " len " Length (for example
//   "IN 12.0 len 2"); parts that are empty in the object file are left out (no Bit:
//   "OUT 40 len 4"; no Position: no place at all).
// - Separator ";" (the layout's), or "," on request. A field holding the separator, a
//   double quote, or leading/trailing blanks is written in double quotes with its quotes
//   doubled, as spreadsheets write CSV; nothing else is quoted.
// - Windows-1252 without byte-order mark, CR LF line ends, "?" for what the code page
//   cannot hold, as the program's own layout.
// - Companion files: <name>_ObjTypes.csv (the object types in use with their BACnet names),
//   <name>_Units.csv (the units in use with their names from the unit table),
//   <name>_StateTexts.csv (a reference number and the state texts for each Multi State
//   object: those of EdeSettings::state_texts, else empty texts to be filled in; every line
//   has 16 texts, or as many as the longest list).
struct EdeOfficialFiles {
    std::string main, objTypes, units, stateTexts;
    std::optional<Finding> failure;
    std::size_t objects = 0; // object lines in `main`, without the device object
};

// Builds the four files from the bytes of BACnet_Slave_SetAccess.xml. Fails as
// build_ede does (no bytes, the finding) on a file that is not XML or an incomplete row.
EdeOfficialFiles build_ede_official(std::string_view objectFileBytes, const EdeSettings& settings,
                                    const TextTable& texts, char separator = ';');
EdeOfficialFiles build_ede_official(const ProjectDocument& objects, const EdeSettings& settings,
                                    const TextTable& texts, char separator = ';');
// The same from the file; a missing file gives the device object alone.
EdeOfficialFiles Build_EDE_Official(const std::filesystem::path& objectFile,
                                    const EdeSettings& settings, const TextTable& texts,
                                    char separator = ';');

// The file names of the companions of `mainFile`: the main file's name without ".csv" (in
// any case) and without a final "_EDE" (so Plant_EDE.csv goes with Plant_Units.csv, the
// naming importers look for), then "_ObjTypes.csv", "_Units.csv", "_StateTexts.csv".
struct EdeCompanionNames {
    std::string objTypes, units, stateTexts;
};
EdeCompanionNames ede_companion_names(const std::string& mainFileName);

// The BACnet name of an object type number ("Analog Input" for 0); empty for one the
// program does not write.
std::string_view ede_object_type_name(int code);

} // namespace kestrion
