#include "workspace/EdeExport.h"

#include "params/ParGenFile.h"
#include "platform/AtomicFile.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {

EdeExport export_ede(const std::filesystem::path& projectDir, const std::string& projectName,
                     const std::filesystem::path& outFile, const TextTable& texts,
                     const EdeTimeStamp& time) {
    const ProjectFiles files = project_files(projectDir);
    const ParGenLoad load = load_ParGen(files.File_ParGen);
    // A file that is there but gives no values would put the default device instance into
    // the EDE file in place of the one the file holds: the compile refuses it, so does this.
    if (load.source == ParGenSource::Unreadable || load.source == ParGenSource::Malformed)
        return {make_finding(texts, 2360, Severity::Error, {load.problem.message()}), 0};
    const ParGen& parameters = load.values;
    EdeSettings settings;
    settings.project_name = projectName;
    settings.device_instance =
        parameters.BACnet_Type == 1 ? parameters.BACnet_Ser_DEV_IDE : parameters.BACnet_DEV_IDE;
    settings.desc32 = parameters.BACnet_Desc_Chars_Limit;
    settings.time = time;

    EdeBuild built = Build_EDE_File(files.File_BACnet_Slave_SetAccess, settings, texts);
    if (built.failure) return {std::move(built.failure), 0};
    if (Result written = write_file_atomically(outFile, built.bytes); !written)
        return {make_finding(texts, 2166, Severity::Error, {written.message()}), 0};
    return {std::nullopt, built.objects};
}

} // namespace kestrion
