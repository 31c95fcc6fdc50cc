#pragma once
#include "project/ProjectSnapshot.h"
#include "texts/TextTable.h"

#include <string>
#include <vector>

namespace kestrion {

// One difference between two projects, the first taken as the earlier one, in the terms of
// the windows: which file, where in its window (a panel, a channel, an item, a table row),
// which value by its caption, and the two values.
struct ProjectDifference {
    enum class Kind {
        Changed,    // a value differs: `field`, `before`, `after`
        Added,      // a file, row or item only the second project has (`after` lists it)
        Removed,    // a file, row or item only the first project has (`before` lists it)
        Differs,    // a file compared by its bytes only, which differ
        Unreadable, // a file of one project could not be read: `before` or `after` says why
    };
    Kind kind = Kind::Changed;
    std::string file;  // path inside the project folder, "/" between folders
    std::string place; // where in the file's window; empty for the file as a whole
    std::string field; // caption of the value (Changed only)
    std::string before;
    std::string after;
    std::string line; // the whole difference in words, as the command line prints it

    bool operator==(const ProjectDifference&) const = default;
};

// What differs between two projects, file by file (the project's own files in the order of
// the main window's steps, then every other file in the order of its path), each file's
// differences in the order its window shows them:
// - ParGen.xml by the parameters' captions, grouped by the dialog's panels;
// - IOLink_SetAccess.xml by channel: the device file, pins and options, then each item of
//   the device by its name and key (parameters by index and subindex, process data by id
//   and subindex, events by code), field by field. When a channel's device file changes,
//   its items are not compared one by one: they belong to another device;
// - BACnet_Slave_SetAccess.xml by table and row, BACnet_BDT.xml by row, cell by cell;
// - every other file (the IODD copies, the image banks) by its bytes.
// A file only one project has is said so, and its values are compared with what the window
// shows without it. A file that cannot be read is said so, with the reason.
std::vector<ProjectDifference> diff_projects(const ProjectSnapshot& first,
                                             const ProjectSnapshot& second, const TextTable& texts);

} // namespace kestrion
