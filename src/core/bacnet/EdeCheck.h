#pragma once
#include "bacnet/EdeFile.h"
#include "base/Finding.h"
#include "texts/TextTable.h"

#include <string_view>
#include <vector>

namespace kestrion {

struct ProjectDocument;

// The largest device instance BACnet allows (2^22 - 2; 4194303 means "no instance").
inline constexpr long long Max_Device_Instance = 4194302;

// Which EDE file is about to be written: the program's own seven columns, or the official
// layout with the device object of its own (whose name counts among the object names).
enum class EdeLayout { Own, Official };

// What an importer of the EDE file would stumble over, found before the file is written.
// All are warnings (the file can still be written), in this order:
// - 2337: the device instance is no number from 0 to Max_Device_Instance;
// - 2338, 2339: the project name or (official layout) the device name hold characters
//   Windows-1252 cannot hold;
// - per object row, read table first: 2335 no object name, 2336 characters Windows-1252
//   cannot hold in its Mnemonic, 2333 an object name that an earlier object (or the device
//   object) already has as the file writes it (cut to 16 or 32 characters, "?" for what the
//   code page cannot hold), with a free name made of the cut name and a numbered suffix,
//   2334 (own layout) a keyname an earlier object already has. The official layout makes
//   its keynames unique itself.
// Row findings carry page (0 read, 1 write) and row (from 0). A file that is not XML or
// has an incomplete row gives no findings: the export itself refuses it.
std::vector<Finding> check_ede(const ProjectDocument& objects, const EdeSettings& settings,
                               const TextTable& texts, EdeLayout layout);
// The same from the bytes of BACnet_Slave_SetAccess.xml.
std::vector<Finding> check_ede(std::string_view objectFileBytes, const EdeSettings& settings,
                               const TextTable& texts, EdeLayout layout);

} // namespace kestrion
