#pragma once
#include "base/Result.h"
#include "iolink/ChannelFile.h"
#include "texts/TextTable.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The converter's internal array: an input area, filled by the IO-Link side and read by the
// BACnet read objects, and an output area, filled by the BACnet write objects and read by the
// IO-Link side. Both are 1440 bytes; the IO-Link places may use bytes 0 to 1438 of them, the
// BACnet objects bytes 0 to 1439.
inline constexpr std::int64_t Array_Area_Bytes = 1440;
inline constexpr std::int64_t IoLink_Last_Byte = 1438;
inline constexpr std::int64_t Object_Last_Byte = 1439;

enum class ArrayArea { Input, Output };

// What puts a user at its place. Where each one comes from, and why in that area, is told at
// the place in ArrayModel.cpp that adds it.
enum class ArrayUserKind {
    ProcessIn,      // an IO-Link process-data input item
    ProcessOut,     // an IO-Link process-data output item
    Pin2,           // the pin 2 digital input of a class-A port
    Pin4,           // pin 4 as a digital input (DIn) or output (DOut)
    Event,          // an enabled event's bit
    ParameterWrite, // where an enabled parameter takes the value it writes to the device
    ParameterRead,  // where an enabled parameter puts the value it reads from the device
    ReadObject,     // a BACnet object of the read table
    WriteObject,    // a BACnet object of the write table
};

// One user of the array: a run of `bits` bits from `first_bit` (8 x position + bit, as the
// device is given them), contiguous. A writer fills its bits, a reader takes them.
struct ArrayUser {
    ArrayUserKind kind = ArrayUserKind::ProcessIn;
    ArrayArea area = ArrayArea::Input;
    std::int64_t first_bit = 0;
    std::int64_t bits = 0;
    bool writes = false;
    int channel = 0; // 1 to 8 for the IO-Link side, 0 for objects
    // The object's row (from 1) in its table; for the IO-Link side the element's place among
    // its siblings in IOLink_SetAccess.xml (from 0), so a window can find the row again.
    std::size_t row = 0;
    std::string key;   // io:C3:in:PD:1, bn:read:12, ... (stable, for scripts)
    std::string words; // channel 3 process data in "Temperature", ... (for the user)

    bool is_object() const {
        return kind == ArrayUserKind::ReadObject || kind == ArrayUserKind::WriteObject;
    }
    // The last byte a place of its side may use: 1438 for IO-Link places, 1439 for objects.
    std::int64_t last_allowed_byte() const {
        return is_object() ? Object_Last_Byte : IoLink_Last_Byte;
    }
};

// Every user of both areas, IO-Link ports first (port by port: pins, process data in and out,
// parameters, events), then the read and the write objects by row.
//
// A file the compile refuses (not well-formed, an object row whose Position is no number, ...)
// leaves its side out of the model and is told in `problems` with the compile's reason: the
// map shows what the device would be given, and a project that cannot be compiled gives it
// nothing from that file.
struct ArrayModel {
    std::vector<ArrayUser> users;
    std::vector<Result> problems;
    int channels = 8; // ports of the device variant; later Channel elements are not mapped
};

// The project's files as bytes: a part that is absent leaves its file missing.
struct ArrayProjectBytes {
    std::optional<std::string_view> parGen;
    std::optional<std::string_view> objects;  // BACnet_Slave_SetAccess.xml
    std::optional<std::string_view> channels; // IOLink_SetAccess.xml
};

// The three files the model is built from, as read, each with the name problems give it.
struct ArrayDocuments {
    ProjectDocument parGen, objects, channels;
    std::string parGenFile = "ParGen.xml";
    std::string objectsFile = "BACnet_Slave_SetAccess.xml";
    std::string channelsFile = "IOLink_SetAccess.xml";
};
void read_array_documents(const ProjectFiles& files, ArrayDocuments& out);
void parse_array_documents(const ArrayProjectBytes& bytes, ArrayDocuments& out);

// Builds the model from a project folder: ParGen.xml for the device variant (ports, their
// class) and the description length, IOLink_SetAccess.xml with the IODD copies of the project
// (a port's lists count only when its copy is found, as in the compile), and the object file.
// Every place is read by the compile's own readers. Words come from `texts`.
ArrayModel build_array_model(const ProjectFiles& files, const std::filesystem::path& projectDir,
                             const TextTable& texts);
// The same from the files' bytes, with the device copies from `open`.
ArrayModel build_array_model(const ArrayProjectBytes& bytes, const IoddOpener& open,
                             const TextTable& texts);
// The same from the documents already read.
ArrayModel build_array_model(const ArrayDocuments& documents, const IoddOpener& open,
                             const TextTable& texts);

} // namespace kestrion
