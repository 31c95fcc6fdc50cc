/*
 * Builds the XML of IO-Link channel files and BACnet object files as plain strings, and model_of
 * turns them into a model through build_array_model with found_devices as the device opener. The
 * list helpers each give a whole element. channel joins adjacent elements of one kind before
 * wrapping them after its IODD_File element, and channels_xml and objects_xml add the root
 * elements. Values are passed as text and concatenated unescaped, so a test can put any odd text
 * into any attribute.
 */
#pragma once
// Small projects for the internal-array tests, written as the channel editor and the object
// dialog write their files.
#include "array/ArrayModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion::array_test {

// One PD_Record with fixed gradient, offset, unit and BitOffset; only the id, subindex, bit
// length, place and name vary.
inline std::string pd_record(const std::string& id, const std::string& sub, int bits,
                             const std::string& pos, const std::string& bit,
                             const std::string& name) {
    return "<PD_Record VariableId=\"" + id + "\" SubIndex=\"" + sub + "\" BitLength=\"" +
           std::to_string(bits) + "\" Gradient=\"1\" Offset=\"0\" UnitCode=\"-1\" Position=\"" +
           pos + "\" Bit=\"" + bit + "\" BitOffset=\"0\" Name=\"" + name + "\"/>";
}

// Each helper gives a whole list element; io_link joins lists of one kind into one element.
inline std::string process_in(const std::string& id, const std::string& sub, int bits,
                              const std::string& pos, const std::string& bit,
                              const std::string& name = "") {
    return "<ProcessData><ProcessDataIn>" + pd_record(id, sub, bits, pos, bit, name) +
           "</ProcessDataIn></ProcessData>";
}
inline std::string process_out(const std::string& id, const std::string& sub, int bits,
                               const std::string& pos, const std::string& bit,
                               const std::string& name = "") {
    return "<ProcessData><ProcessDataOut>" + pd_record(id, sub, bits, pos, bit, name) +
           "</ProcessDataOut></ProcessData>";
}
// A parameter row. Position and Bit give its write place, ReadPos and ReadBit its read place, and
// an empty text leaves that place ungiven. The row is named "P" plus its index, which is the
// quoted word the model shows.
inline std::string variable(const std::string& index, const std::string& sub,
                            const std::string& length, const std::string& pos,
                            const std::string& bit, const std::string& readPos,
                            const std::string& readBit, bool enabled = true) {
    return std::string("<Variable Enable=\"") + (enabled ? "True" : "False") + "\" Index=\"" +
           index + "\" SubIndex=\"" + sub + "\" Value=\"1\" Position=\"" + pos + "\" Bit=\"" + bit +
           "\" Length=\"" + length + "\" Access=\"Read Write\" ReadPos=\"" + readPos +
           "\" ReadBit=\"" + readBit + "\" Name=\"P" + index + "\"/>";
}
inline std::string variables(const std::string& rows) {
    return "<Variables>" + rows + "</Variables>";
}
// An event row named "E" plus its code; a row with Enable="False" gives no user.
inline std::string event(const std::string& code, const std::string& pos, const std::string& bit,
                         bool enabled = true) {
    return std::string("<Event Enable=\"") + (enabled ? "True" : "False") + "\" Code=\"" + code +
           "\" TimeOut=\"0\" Position=\"" + pos + "\" Bit=\"" + bit + "\" Name=\"E" + code + "\"/>";
}
inline std::string events(const std::string& rows) {
    return "<Events>" + rows + "</Events>";
}

inline void replace_all(std::string& s, const std::string& from, const std::string& to) {
    // Each match is replaced in place, scanning left to right.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
        s.replace(at, from.size(), to);
}

// A Channel element in `mode` with the device copy dev.xml; `pins` are more attributes of
// its IODD_File element.
inline std::string channel(const std::string& mode, std::string lists,
                           const std::string& pins = "") {
    // Removes the seam between two ProcessData wrappers. Two In records end up sharing one
    // ProcessDataIn, while an In followed by an Out keeps both lists inside one ProcessData. For
    // example, process_in(A) + process_out(B) becomes
    // <ProcessData><ProcessDataIn>A</ProcessDataIn><ProcessDataOut>B</ProcessDataOut></ProcessData>.
    for (const char* a : {"In", "Out"})
        for (const char* b : {"In", "Out"})
            replace_all(lists,
                        std::string("</ProcessData") + a +
                            "></ProcessData><ProcessData><ProcessData" + b + ">",
                        std::string_view(a) == b
                            ? std::string()
                            : std::string("</ProcessData") + a + "><ProcessData" + b + ">");
    // Variables and Events from separate helper calls are joined the same way; only directly
    // adjacent elements are joined.
    replace_all(lists, "</Variables><Variables>", "");
    replace_all(lists, "</Events><Events>", "");
    // Every channel names dev.xml, which found_devices always opens. The pins text goes verbatim
    // into the IODD_File element after Pin4Mode.
    return "<Channel><IODD_File FileName=\"dev.xml\" Pin4Mode=\"" + mode + "\" " + pins + "/>" +
           lists + "</Channel>";
}
inline std::string io_link(const std::string& lists, const std::string& pins = "") {
    return channel("IO-Link", lists, pins);
}

inline std::string object(const std::string& type, const std::string& pos, const std::string& bit,
                          const std::string& length, const std::string& mnemonic = "") {
    // Position is a byte and Bit a bit within it; Length counts bytes, so Length 4 spans 32 bits
    // in the model.
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"95\" Position=\"" + pos + "\" Bit=\"" + bit +
           "\" Length=\"" + length + "\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

inline std::string channels_xml(const std::vector<std::string>& channels) {
    std::string xml = "<IO-Link><IO-Link_Channels>";
    for (const std::string& c : channels)
        xml += c;
    return xml + "</IO-Link_Channels></IO-Link>";
}

// Rows are numbered from 1 by their order within each list, and reads and writes are numbered
// separately.
inline std::string objects_xml(const std::vector<std::string>& reads,
                               const std::vector<std::string>& writes) {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (const std::string& r : reads)
        xml += r;
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (const std::string& w : writes)
        xml += w;
    return xml + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// Every device copy is found, except one named "missing.xml".
inline IoddOpener found_devices() {
    // Only the name is looked at: any name but missing.xml gets a default-constructed TIODD, so no
    // file is read and no device content matters.
    return [](const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
        if (name == "missing.xml") {
            // The reason is set for the caller to report, and failure is signalled by the null
            // result.
            why = Result::missing("No such file or directory");
            return nullptr;
        }
        return std::make_unique<TIODD>();
    };
}

inline ArrayModel model_of(const std::vector<std::string>& channels,
                           const std::vector<std::string>& reads = {},
                           const std::vector<std::string>& writes = {},
                           const std::string& parGen = "") {
    // One static table serves every call and lives for the whole program.
    static const TextTable texts;
    const std::string c = channels_xml(channels), o = objects_xml(reads, writes);
    ArrayProjectBytes bytes;
    bytes.channels = c;
    bytes.objects = o;
    // An empty parGen leaves bytes.parGen at its default instead of setting an empty text.
    if (!parGen.empty()) bytes.parGen = parGen;
    return build_array_model(bytes, found_devices(), texts);
}

} // namespace kestrion::array_test
