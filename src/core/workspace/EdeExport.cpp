/*
 * Writes a project's EDE export, either as a single file or as the official set of four files,
 * from the BACnet object table and the settings in ParGen.xml. Both entry points resolve the
 * project's file paths, let load_settings fill EdeSettings or return the finding that refuses the
 * export, build the bytes, and only then write. Any refusal, build failure or write failure comes
 * back as a finding with an object count of 0. Success returns no finding and the number of
 * objects built. Write errors use text 2166 with the system message filled in.
 */
#include "workspace/EdeExport.h"

#include "bacnet/EdeOfficial.h"
#include "base/PathText.h"
#include "params/ParGenFile.h"
#include "platform/AtomicFile.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {

namespace {

// The settings of an export from the project's ParGen.xml, or the finding that refuses it.
std::optional<Finding> load_settings(const ProjectFiles& files, const std::string& projectName,
                                     const TextTable& texts, const EdeTimeStamp& time,
                                     EdeSettings& settings) {
    const ParGenLoad load = load_ParGen(files.File_ParGen);
    // A file that is there but gives no values would put the default device instance into
    // the EDE file in place of the one the file holds: the compile refuses it, so does this.
    if (load.source == ParGenSource::Unreadable || load.source == ParGenSource::Malformed)
        return make_finding(texts, 2360, Severity::Error, {load.problem.message()});
    const ParGen& parameters = load.values;
    settings.project_name = projectName;
    // A BACnet_Type of 1 takes the device instance and name from the serial fields; every other
    // value takes the plain ones.
    const bool serial = parameters.BACnet_Type == 1;
    settings.device_instance = serial ? parameters.BACnet_Ser_DEV_IDE : parameters.BACnet_DEV_IDE;
    settings.device_name = serial ? parameters.BACnet_Ser_NAME_STA : parameters.BACnet_NAME_STA;
    settings.desc32 = parameters.BACnet_Desc_Chars_Limit;
    settings.time = time;
    return std::nullopt;
}

} // namespace

EdeExport export_ede(const std::filesystem::path& projectDir, const std::string& projectName,
                     const std::filesystem::path& outFile, const TextTable& texts,
                     const EdeTimeStamp& time) {
    const ProjectFiles files = project_files(projectDir);
    EdeSettings settings;
    if (auto refused = load_settings(files, projectName, texts, time, settings))
        return {std::move(refused), 0};

    EdeBuild built = Build_EDE_File(files.File_BACnet_Slave_SetAccess, settings, texts);
    if (built.failure) return {std::move(built.failure), 0};
    // Nothing touches outFile until the build has succeeded, so a refused or failed build leaves
    // any earlier export in place.
    if (Result written = write_file_atomically(outFile, built.bytes); !written)
        return {make_finding(texts, 2166, Severity::Error, {written.message()}), 0};
    return {std::nullopt, built.objects};
}

EdeExport export_ede_official(const std::filesystem::path& projectDir,
                              const std::string& projectName, const std::filesystem::path& outFile,
                              const TextTable& texts, char separator, const EdeTimeStamp& time) {
    const ProjectFiles files = project_files(projectDir);
    EdeSettings settings;
    if (auto refused = load_settings(files, projectName, texts, time, settings))
        return {std::move(refused), 0};

    EdeOfficialFiles built =
        Build_EDE_Official(files.File_BACnet_Slave_SetAccess, settings, texts, separator);
    if (built.failure) return {std::move(built.failure), 0};
    const std::string mainName = path_text(outFile.filename());
    // The three companion names are derived from the main file's name, so the set lies side by
    // side in one folder.
    const EdeCompanionNames names = ede_companion_names(mainName);
    const NamedBytes set[] = {{names.objTypes, built.objTypes},
                              {names.units, built.units},
                              {names.stateTexts, built.stateTexts},
                              {mainName, built.main}};
    // A bare file name has no parent path, so "." places the set in the current folder.
    const std::filesystem::path folder =
        outFile.has_parent_path() ? outFile.parent_path() : std::filesystem::path(".");
    // All four files go through one call, and a failure of any of them reports text 2166 with its
    // message.
    if (Result written = write_files_together(folder, set); !written)
        return {make_finding(texts, 2166, Severity::Error, {written.message()}), 0};
    return {std::nullopt, built.objects};
}

} // namespace kestrion
