#pragma once
#include "base/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// What the update dialog hands to the external updater: the device, what to write into it,
// and where the files are.
struct UpdateRequest {
    std::string ip_address; // the four address fields joined with ".", as typed
    int option = 0;        // Update_Option: 0 firmware + configuration, 1 firmware, 2 configuration
    bool read_back = true; // the updater reads each file back after writing it
    int bacnet_type = 0;   // the project's BACnet_Type: 1 BACnet MS/TP, else BACnet/IP
    std::filesystem::path path_master; // the MASTER folder with the firmware images
    std::filesystem::path path_proj;   // the project folder with the compiled banks
};

// The separator of the file paths the updater reads: the system's own.
#ifdef _WIN32
inline constexpr char Native_Path_Separator = '\\';
#else
inline constexpr char Native_Path_Separator = '/';
#endif

// One file the updater writes into the device, with what differs between the files.
struct UpdateOperation {
    std::filesystem::path file; // where the file lies
    std::string file_name;      // the same, as the updater reads it
    const char* start_address;  // where it goes in the device
    const char* bank_type;      // "1" for the firmware and web files, "2" for the banks
    bool write_css;             // set for the firmware only
    bool go_to_app_after;       // set for the last file: the device starts its application
};

// The operations of `request.option`, in the order the updater runs them: firmware and web
// files for options 0 and 1, then bank 1 and bank 2 for options 0 and 2. File names are the
// folders' texts joined to the file names with `separator`; with "\" every "/" of the
// folders becomes "\" as well.
std::vector<UpdateOperation> update_operations(const UpdateRequest& request,
                                               char separator = Native_Path_Separator);

// The first file the update would hand over that is not there (a regular file, or a link
// to one); nullopt when all are. The firmware and web-files images come beside the
// program and the banks from the last compile: an updater started without one of them
// would fail half-way through the device.
std::optional<std::filesystem::path> missing_update_file(const UpdateRequest& request);

// The updater's parameter file, Ethernet_Update.xml, as text: the root element and its
// children only, without XML declaration.
std::string Compile_XML_Parameter_New_Boot(const UpdateRequest& request,
                                           char separator = Native_Path_Separator);

// The parameter file and the updater program in `folder`. The updater reads its parameter
// file from its own folder, so the two always lie side by side.
std::filesystem::path update_parameter_file(const std::filesystem::path& folder);
std::filesystem::path updater_program(const std::filesystem::path& folder);

// Where the updater is looked for, in this order: the program's own folder, where it ships,
// then the workspace folder when --workspace names another one. One place when both are the
// same folder.
std::vector<std::filesystem::path> updater_places(const std::filesystem::path& programDir,
                                                  const std::filesystem::path& workspaceDir);
// The first of `places` that holds the updater (a regular file, or a link to one); nullopt
// when none does.
std::optional<std::filesystem::path> find_updater(const std::vector<std::filesystem::path>& places);

// Writes Ethernet_Update.xml into `pathApp` (the updater's folder), replacing the earlier one
// atomically, so the updater never reads half a file or one from an earlier update. Failures carry
// the system's reason and the path.
Result write_update_parameter_file(const std::filesystem::path& pathApp,
                                   const UpdateRequest& request,
                                   char separator = Native_Path_Separator);

} // namespace kestrion
