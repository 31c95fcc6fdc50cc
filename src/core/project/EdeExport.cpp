/*
 * Export, export in the official layout and the self-check all load the same way. The shared
 * loader first takes the device instance, name and description limit from ParGen.xml, and reads
 * the object file only when those settings were not refused. check_ede_export then stops after
 * building and checking. export_ede writes the built bytes to one file. export_ede_official adds
 * the devices' state texts, builds, and writes the main file with its three companions together.
 * Every path returns at the first failure with zero objects, but warnings from check_ede survive a
 * failed write.
 */
#include "project/EdeExport.h"

#include "array/ObjectStateTexts.h"
#include "bacnet/EdeOfficial.h"
#include "base/PathText.h"
#include "params/ParGenFile.h"
#include "platform/AtomicFile.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"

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
    // A BACnet_Type of 1 takes the serial device's instance and name; any other value takes the
    // other pair.
    const bool serial = parameters.BACnet_Type == 1;
    settings.device_instance = serial ? parameters.BACnet_Ser_DEV_IDE : parameters.BACnet_DEV_IDE;
    settings.device_name = serial ? parameters.BACnet_Ser_NAME_STA : parameters.BACnet_NAME_STA;
    settings.desc32 = parameters.BACnet_Desc_Chars_Limit;
    settings.time = time;
    return std::nullopt;
}

// The settings and the object file of an export, read once for the check and the build.
struct Loaded {
    // When set, `objects` was never read and `settings` may be only partly filled, so callers must
    // return before using either.
    std::optional<Finding> refused;
    EdeSettings settings;
    ProjectDocument objects;
};

void load(const std::filesystem::path& projectDir, const std::string& projectName,
          const TextTable& texts, const EdeTimeStamp& time, Loaded& out) {
    const ProjectFiles files = project_files(projectDir);
    out.refused = load_settings(files, projectName, texts, time, out.settings);
    // Problems in the object file are not reported here; they surface when build_ede or
    // build_ede_official reads `objects`.
    if (!out.refused) read_project_document(files.File_BACnet_Slave_SetAccess, out.objects);
}

} // namespace

EdeExport check_ede_export(const std::filesystem::path& projectDir, const std::string& projectName,
                           const TextTable& texts, EdeLayout layout) {
    Loaded loaded;
    // A default time stamp is enough, since nothing is written.
    load(projectDir, projectName, texts, EdeTimeStamp{}, loaded);
    if (loaded.refused) return {std::move(loaded.refused), 0, {}};
    // What the build refuses (a file that is not XML, an incomplete row) it says itself.
    EdeBuild built = build_ede(loaded.objects, loaded.settings, texts);
    if (built.failure) return {std::move(built.failure), 0, {}};
    // The object count comes from build_ede, while the findings follow the caller's `layout`.
    return {std::nullopt, built.objects, check_ede(loaded.objects, loaded.settings, texts, layout)};
}

EdeExport export_ede(const std::filesystem::path& projectDir, const std::string& projectName,
                     const std::filesystem::path& outFile, const TextTable& texts,
                     const EdeTimeStamp& time) {
    Loaded loaded;
    load(projectDir, projectName, texts, time, loaded);
    if (loaded.refused) return {std::move(loaded.refused), 0, {}};
    EdeBuild built = build_ede(loaded.objects, loaded.settings, texts);
    if (built.failure) return {std::move(built.failure), 0, {}};
    std::vector<Finding> warnings =
        check_ede(loaded.objects, loaded.settings, texts, EdeLayout::Own);
    // The write is atomic: on failure, text 2166 carries the reason and zero objects are reported.
    if (Result written = write_file_atomically(outFile, built.bytes); !written)
        return {make_finding(texts, 2166, Severity::Error, {written.message()}), 0,
                std::move(warnings)};
    return {std::nullopt, built.objects, std::move(warnings)};
}

EdeExport export_ede_official(const std::filesystem::path& projectDir,
                              const std::string& projectName, const std::filesystem::path& outFile,
                              const TextTable& texts, char separator, const EdeTimeStamp& time,
                              const std::filesystem::path& standardDefDir) {
    Loaded loaded;
    load(projectDir, projectName, texts, time, loaded);
    if (loaded.refused) return {std::move(loaded.refused), 0, {}};
    // The state texts must be in `settings` before building and checking, because both take them
    // from there.
    loaded.settings.state_texts = object_state_texts(projectDir, standardDefDir, texts);
    EdeOfficialFiles built = build_ede_official(loaded.objects, loaded.settings, texts, separator);
    if (built.failure) return {std::move(built.failure), 0, {}};
    std::vector<Finding> warnings =
        check_ede(loaded.objects, loaded.settings, texts, EdeLayout::Official);
    const std::string mainName = path_text(outFile.filename());
    // Companion names are derived from the main file's name alone, so all four files share one
    // folder.
    const EdeCompanionNames names = ede_companion_names(mainName);
    const NamedBytes set[] = {{names.objTypes, built.objTypes},
                              {names.units, built.units},
                              {names.stateTexts, built.stateTexts},
                              {mainName, built.main}};
    // A bare name such as "points.csv" has no parent path, so the set is written in ".".
    const std::filesystem::path folder =
        outFile.has_parent_path() ? outFile.parent_path() : std::filesystem::path(".");
    if (Result written = write_files_together(folder, set); !written)
        return {make_finding(texts, 2166, Severity::Error, {written.message()}), 0,
                std::move(warnings)};
    return {std::nullopt, built.objects, std::move(warnings)};
}

} // namespace kestrion
