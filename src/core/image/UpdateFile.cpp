/*
 * Builds the parameter file an external updater reads to write firmware, web files and
 * configuration banks into a device over Ethernet, and locates that updater. update_operations
 * picks the files for `request.option` and puts them in run order. Compile_XML_Parameter_New_Boot
 * wraps each operation in fixed device-wide settings, and missing_update_file checks the same list
 * before anything starts. write_update_parameter_file saves the XML beside the updater, whose
 * folder is chosen with updater_places and find_updater.
 */
#include "image/UpdateFile.h"

#include "base/PathText.h"
#include "platform/AtomicFile.h"
#include "workspace/WorkspacePaths.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <pugixml.hpp>
#include <system_error>

namespace kestrion {
namespace {

constexpr const char* Firmware_File = "Sim30412.sim";
constexpr const char* Web_Files_File = "web_files_io_link.bin";
constexpr const char* Bank1_File = "bank1.bin";
constexpr const char* Bank2_File = "bank2.bin";

// The device identifier the updater checks before writing: one per BACnet type.
const char* protection(int bacnetType) {
    // Only a `bacnetType` of exactly 1 picks the first identifier; every other value, including
    // the request's default 0, picks the second.
    return bacnetType == 1 ? "0x424" : "0x1ED";
}

// Builds a file name the way the updater reads it, for example folder "C:/work/p", separator '\\'
// and names {"bin", "bank1.bin"} give "C:\work\p\bin\bank1.bin".
std::string joined(const std::filesystem::path& folder, char separator,
                   std::initializer_list<const char*> names) {
    std::string text = path_text(folder);
    // Folders reach the core with "/" from the toolkit on Windows as well; the updater there
    // reads "\" throughout. Elsewhere "\" may be part of a name and stays.
    if (separator == '\\') std::replace(text.begin(), text.end(), '/', '\\');
    // Each name is preceded by the separator, so the names are joined in the order given.
    for (const char* name : names)
        text += separator + std::string(name);
    return text;
}

// Only the file name, start address, bank type, CSS flag and go-to-app flag differ between
// operations; read-back comes from the request and so is the same for every operation, and all
// other fields are fixed texts.
void append_operation(pugi::xml_node operations, const UpdateOperation& op, bool readBack) {
    pugi::xml_node o = operations.append_child("Operation");
    append_text(o, "Ope_Protection_Enabled", "");
    append_text(o, "Ope_GoToBoot_Before", "0");
    append_text(o, "Ope_GoToApp_Before", "0");
    append_text(o, "Ope_IP_Address", "");
    append_text(o, "Ope_Port", "2008");
    append_text(o, "Ope_Port_Sec", "2007");
    append_text(o, "Ope_Erase_Memory", "0");
    append_text(o, "Ope_FileName", op.file_name);
    append_text(o, "Ope_Start_Address", op.start_address);
    append_text(o, "Ope_Memory_Type", "0");
    append_text(o, "Ope_Bank_Type", op.bank_type);
    append_flag(o, "Ope_Read_Back", readBack);
    append_flag(o, "Ope_Write_CSS", op.write_css);
    append_text(o, "Ope_Address_CSS", "0x07A00");
    append_text(o, "Ope_Command_CSS", "0x02");
    append_text(o, "Ope_Write_Internal_Data", "0");
    append_text(o, "Ope_WID_Address", "0x07810");
    append_text(o, "Ope_WID_Command", "0x02");
    append_text(o, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    append_flag(o, "Ope_GoToApp_After", op.go_to_app_after);
}

} // namespace

std::vector<UpdateOperation> update_operations(const UpdateRequest& request, char separator) {
    std::vector<UpdateOperation> operations;
    // Option 0 selects both groups, 1 only firmware and 2 only configuration; any other value
    // selects neither and gives an empty list.
    const bool firmware = request.option == 0 || request.option == 1;
    const bool configuration = request.option == 0 || request.option == 2;
    if (firmware) {
        operations.push_back({request.path_master / Firmware_File,
                              joined(request.path_master, separator, {Firmware_File}), "0x8000",
                              "1", true, false});
        // The web files start the application only under option 1, where they are the last
        // operation; under option 0 bank 2 comes last and carries that flag instead.
        operations.push_back({request.path_master / Web_Files_File,
                              joined(request.path_master, separator, {Web_Files_File}), "0xC0000",
                              "1", false, request.option == 1});
    }
    if (configuration) {
        // The file that is checked lies under project_bin_folder, while the name handed to the
        // updater is built from `path_proj` and a literal "bin".
        const auto bin = project_bin_folder(request.path_proj);
        operations.push_back({bin / Bank1_File,
                              joined(request.path_proj, separator, {"bin", Bank1_File}), "0x07000",
                              "2", false, false});
        operations.push_back({bin / Bank2_File,
                              joined(request.path_proj, separator, {"bin", Bank2_File}), "0x80000",
                              "2", false, true});
    }
    return operations;
}

std::optional<std::filesystem::path> missing_update_file(const UpdateRequest& request) {
    // Only `op.file` is checked, so the separator does not matter here. The error_code overload
    // makes a path that cannot be examined count as missing instead of throwing.
    for (const auto& op : update_operations(request)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(op.file, ec)) return op.file;
    }
    return std::nullopt;
}

std::string Compile_XML_Parameter_New_Boot(const UpdateRequest& request, char separator) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    append_text(root, "Version", "1000");
    append_text(root, "Title", "Tavrin - CX30412 Ethernet Update");
    append_text(root, "IP_Address_Dev", request.ip_address);
    append_text(root, "Application_Port", "10000");
    append_text(root, "Boot_Port", "2008");
    append_text(root, "Boot_Port_Sec", "2007");
    append_text(root, "Address_Protection", "0x07800");
    append_text(root.append_child("Protections"), "Protection", protection(request.bacnet_type));
    pugi::xml_node operations = root.append_child("Operations");
    // The same operation list as missing_update_file, but with the caller's separator, so the
    // names match the system the updater runs on.
    for (const auto& op : update_operations(request, separator))
        append_operation(operations, op, request.read_back);
    return xml_bytes(doc);
}

std::filesystem::path update_parameter_file(const std::filesystem::path& folder) {
    return folder / "Ethernet_Update.xml";
}

std::filesystem::path updater_program(const std::filesystem::path& folder) {
#ifdef _WIN32
    return folder / "Ethernet_Update.exe";
#else
    return folder / "Ethernet_Update";
#endif
}

std::vector<std::filesystem::path> updater_places(const std::filesystem::path& programDir,
                                                  const std::filesystem::path& workspaceDir) {
    std::vector<std::filesystem::path> places{updater_program(programDir)};
    // equivalent fails when either path does not exist; in that case the paths are compared
    // lexically, so "w/./tools" and "w/tools" still count as the same folder.
    const auto same_folder = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        std::error_code ec;
        if (std::filesystem::equivalent(a, b, ec)) return true;
        return a.lexically_normal() == b.lexically_normal();
    };
    // An empty workspace folder adds no second place.
    if (!workspaceDir.empty() && !same_folder(programDir, workspaceDir))
        places.push_back(updater_program(workspaceDir));
    return places;
}

std::optional<std::filesystem::path>
find_updater(const std::vector<std::filesystem::path>& places) {
    for (const auto& place : places) {
        std::error_code ec;
        // The first regular file wins, so a copy in the program's folder is preferred to one in
        // the workspace.
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    return std::nullopt;
}

Result write_update_parameter_file(const std::filesystem::path& pathApp,
                                   const UpdateRequest& request, char separator) {
    // The whole XML text is built before the write starts; the Result of the atomic write is
    // returned as it is.
    return write_file_atomically(update_parameter_file(pathApp),
                                 Compile_XML_Parameter_New_Boot(request, separator));
}

} // namespace kestrion
