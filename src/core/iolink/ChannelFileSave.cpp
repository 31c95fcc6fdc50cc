/*
 * Builds the channel file as XML text from the channel set and writes it into the project.
 * IOLink_SetAccess_xml walks the channels in order and writes each one's pin settings. It then
 * either copies back the elements kept for that channel, or writes the variable rows, process-data
 * records and events from its live lists. Channel elements held beyond the channel count follow
 * unchanged after the known channels. Save_Configuration checks the finished byte size against a
 * limit before handing the bytes to an atomic write.
 */
#include "iolink/ChannelFile.h"

#include "base/PathText.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

namespace kestrion {

namespace {

// The loader's is_true compares against exactly "True", so a flag written here reads back as the
// same value, while any other spelling would load as false.
const char* true_false(bool flag) {
    return flag ? "True" : "False";
}

// This element is written for every channel, even one with an empty FileName, because the loader
// reads the pin settings before it checks whether a device is named.
void write_pins(pugi::xml_node channel, const TChannel_IOLink& c) {
    pugi::xml_node file = channel.append_child("IODD_File");
    append_attribute_text(file, "FileName", c.IODD_File);
    append_attribute_text(file, "Pin4Mode", c.Pin4Mode);
    append_attribute_text(file, "ReadPin2", c.ReadPin2);
    append_attribute_text(file, "Pin2Pos", c.Pin2_Pos);
    append_attribute_text(file, "Pin2Bit", c.Pin2_Bit);
    append_attribute_text(file, "Pin2Inv", c.Pin2_Inv);
    append_attribute_text(file, "Pin2InType", c.Pin2_In_Type);
    append_attribute_text(file, "Pin2Mne", c.Pin2_Mne);
    append_attribute_text(file, "Pin4Pos", c.Pin4_Pos);
    append_attribute_text(file, "Pin4Bit", c.Pin4_Bit);
    append_attribute_text(file, "Pin4Inv", c.Pin4_Inv);
    append_attribute_text(file, "Pin4Mne", c.Pin4_Mne);
    append_attribute_text(file, "TimeOut", c.TimeOut);
}

// One Variable element per row, in Var_List order, whole rows and sub-rows alike. The loader
// matches elements back to rows by Index and SubIndex and reads only the settable fields, so
// attributes such as Length, Access, Name and VarType describe the row but are not read back.
void write_variables(pugi::xml_node channel, const TChannel_IOLink& c) {
    pugi::xml_node list = channel.append_child("Variables");
    for (const TVarObjValue& v : c.Var_List) {
        pugi::xml_node e = list.append_child("Variable");
        append_attribute_text(e, "Enable", true_false(v.Enable));
        append_attribute_text(e, "Index", v.Index);
        append_attribute_text(e, "SubIndex", v.SubIndex);
        append_attribute_text(e, "Value", v.Value);
        append_attribute_text(e, "Position", v.Position);
        append_attribute_text(e, "Bit", v.Bit);
        append_attribute_text(e, "Time", v.Time);
        append_attribute_text(e, "On_CMD", true_false(v.On_CMD));
        append_attribute_text(e, "On_Change", true_false(v.On_Change));
        append_attribute_text(e, "On_Timer", true_false(v.On_Timer));
        // The row's Dimension is stored under the attribute name Length.
        append_attribute_text(e, "Length", v.Dimension);
        append_attribute_text(e, "Access", v.Access);
        append_attribute_text(e, "ReadTime", v.ReadTime);
        append_attribute_text(e, "ReadPos", v.ReadPos);
        append_attribute_text(e, "ReadBit", v.ReadBit);
        append_attribute_text(e, "Total_bit_length", v.total_bit_length);
        append_attribute_text(e, "SubindexAccessSupported", v.subindexAccessSupported);
        append_attribute_text(e, "Bit_offset", v.bit_offset);
        append_attribute_text(e, "Name", v.Name);
        append_attribute_text(e, "VarType", v.VarType);
    }
}

// A list that was never built writes no element at all, while a built but empty list writes an
// empty ProcessDataIn or ProcessDataOut element.
void write_records(pugi::xml_node processData, const char* name,
                   const std::optional<ProcDataList>& items) {
    if (!items) return;
    pugi::xml_node list = processData.append_child(name);
    // Order matters for inputs, because the loader gives the k-th PD_Record under ProcessDataIn to
    // the k-th input item, whereas outputs are matched by VariableId and SubIndex.
    for (const TProcDataObjValue& item : *items) {
        pugi::xml_node e = list.append_child("PD_Record");
        append_attribute_text(e, "VariableId", item.variableId);
        append_attribute_text(e, "SubIndex", item.SubIndex);
        append_attribute_text(e, "BitLength", item.BitLength);
        append_attribute_text(e, "Gradient", item.gradient);
        append_attribute_text(e, "Offset", item.offset);
        append_attribute_text(e, "UnitCode", item.unitCode);
        append_attribute_text(e, "Position", item.position);
        append_attribute_text(e, "Bit", item.bit);
        append_attribute_text(e, "BitOffset", item.BitOffset);
        append_attribute_text(e, "Name", item.Name);
        append_attribute_text(e, "VarType", item.VarType);
    }
}

void write_events(pugi::xml_node channel, const TChannel_IOLink& c) {
    pugi::xml_node list = channel.append_child("Events");
    for (const TEventObjValue& event : c.Event_List) {
        pugi::xml_node e = list.append_child("Event");
        append_attribute_text(e, "Enable", true_false(event.Enable));
        // The numeric RealCode is written, since the loader parses Code as an integer and finds
        // the event with Event_Get_Index; the Code_ text is not stored.
        append_attribute_text(e, "Code", std::to_string(event.RealCode));
        append_attribute_text(e, "TimeOut", event.TimeOut);
        append_attribute_text(e, "Position", event.Position);
        append_attribute_text(e, "Bit", event.Bit);
        append_attribute_text(e, "Mnemonic", event.Mnemonic);
        append_attribute_text(e, "Name", event.Name);
    }
}

} // namespace

// Every channel up to Num_Channels gets a Channel element, even one without a device, so the k-th
// Channel element always belongs to channel k when the file is loaded again.
std::string IOLink_SetAccess_xml(const IOLinkChannels& set) {
    pugi::xml_document doc;
    pugi::xml_node channels =
        start_project_document(doc, "IO-Link").append_child("IO-Link_Channels");
    for (int k = 0; k < set.Num_Channels(); ++k) {
        const TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
        pugi::xml_node channel = channels.append_child("Channel");
        write_pins(channel, c);
        // A channel with no device file has nothing to store beyond its pins.
        if (c.IODD_File.empty()) continue;
        // When a document is kept for the channel, its elements are copied as they are instead of
        // the live lists. On load, a channel whose device could not be opened has its lists
        // cleared and never rebuilt, so writing them would drop the stored settings.
        if (const pugi::xml_document* kept = set.kept_settings(k)) {
            for (pugi::xml_node element : kept->children())
                channel.append_copy(element);
            continue;
        }
        write_variables(channel, c);
        pugi::xml_node processData = channel.append_child("ProcessData");
        // Stored as child text, which is how the loader reads it back with child_text.
        append_text(processData, "processDataCondition", std::to_string(c.ProcDataCondition));
        write_records(processData, "ProcessDataIn", c.ProcDataIn_List);
        write_records(processData, "ProcessDataOut", c.ProcDataOut_List);
        write_events(channel, c);
    }
    // Channels that the file held beyond this set's count are appended in their stored order, so
    // saving with fewer channels keeps them in the file.
    if (set.Beyond)
        for (pugi::xml_node element : set.Beyond->children())
            channels.append_copy(element);
    return xml_bytes(doc);
}

Result Save_Configuration(const IOLinkChannels& set, const std::filesystem::path& projectDir,
                          std::uintmax_t limit) {
    const std::filesystem::path file = project_files(projectDir).File_IOLink_SetAccess;
    std::string bytes = IOLink_SetAccess_xml(set);
    // The size is checked on the finished bytes before the file is touched, so an oversized
    // configuration leaves the existing file as it was.
    if (bytes.size() > limit)
        return Result::refused("the configuration would take more than " + size_text(limit),
                               {path_text(file), {}, {}});
    return write_file_atomically(file, bytes);
}

} // namespace kestrion
