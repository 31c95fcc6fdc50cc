/*
 * Turns a project folder into a zip archive and back. Export puts a manifest at the root and each
 * project file under a folder named after the project, then reopens the result and checks it with
 * the same ZipEntryCheck the import uses. Reading validates entries, manifest and paths in memory
 * and writes nothing. Import reads first, then unpacks into a random scratch folder inside the
 * projects folder and renames it to the target only at the end.
 */
#include "project/ProjectArchive.h"

#include "base/ModelIdentity.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/ZipArchive.h"
#include "workspace/Projects.h"
#include "workspace/WorkspacePaths.h"
#include "xml/XmlText.h"

#include <cstdio>
#include <limits>
#include <random>
#include <set>

namespace kestrion {

namespace fs = std::filesystem;

namespace {

// read_project_archive accepts only this root name with a valid Project child; Program_Version is
// stored but never checked.
std::string manifest_xml(const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Kestrion_Archive");
    append_text(root, "Program_Version", Program_Version);
    append_text(root, "Project", name);
    return xml_bytes(doc);
}

// Two random draws, each printed as eight hex digits, make a 16-character suffix; the 17th byte
// holds the terminator.
std::string random_suffix() {
    std::random_device rd;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", rd(), rd());
    return text;
}

} // namespace

Result export_project_archive(const fs::path& projectDir, const fs::path& file,
                              const ZipLimits& limits) {
    // The folder's own name, also for "." or a path ending in a separator.
    std::error_code ec;
    // A path like "projects/Plant/" normalizes to one with an empty filename, so the parent gives
    // "Plant"; "." becomes the current folder's name the same way.
    fs::path folder = fs::absolute(projectDir, ec).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    const std::string name = path_text(folder.filename());
    if (!is_valid_project_name(name))
        return Result::refused("\"" + name + "\" is not a project name",
                               {path_text(projectDir), {}, {}});
    // One entry fewer than the import takes: the manifest is an entry too.
    ZipLimits room = limits;
    // A limit of 1000 leaves 999 entries for project files, and a limit of 0 stays 0 instead of
    // wrapping around.
    room.MaxEntries = limits.MaxEntries > 0 ? limits.MaxEntries - 1 : 0;
    auto project = read_project_folder(projectDir, room);
    if (!project) return project.result();
    std::vector<ZipWriteEntry> entries;
    entries.reserve(project->files.size() + 1);
    // The manifest sits at the archive's root, outside the project folder, which is how the reader
    // finds it.
    entries.emplace_back(std::string(Archive_Manifest), manifest_xml(name));
    for (auto& [path, content] : project->files) {
        // One file that failed to read refuses the whole export before the zip is written.
        if (!content.problem) return Result(content.problem).in_file(path_text(projectDir));
        const bool compress = content.bytes.size() <= limits.RatioFloor;
        // A file "cfg/a.xml" of project "Plant" becomes the entry "Plant/cfg/a.xml".
        entries.emplace_back(name + "/" + path, std::move(content.bytes), compress);
    }
    if (Result written = write_zip(file, entries); !written) return written;
    // Files of rows much alike can pack to less than a hundredth of their size together,
    // which the import takes for a zip bomb: such an archive is written again with every
    // entry stored as it is, so that what is exported always imports.
    auto bytes = read_file(file, std::numeric_limits<std::uintmax_t>::max());
    // An archive that cannot be read back counts as failing the check, which leads to the
    // uncompressed rewrite below.
    auto written = bytes ? ZipReader::open(std::move(*bytes)) : Expected<ZipReader>(bytes.result());
    if (written && ZipEntryCheck(limits, "archive").check(written->entries())) return {};
    for (ZipWriteEntry& e : entries)
        e.compress = false;
    // The rewrite is not checked again; stored entries cannot exceed the packing ratio.
    return write_zip(file, entries);
}

Expected<ProjectArchive> read_project_archive(std::string bytes, const ZipLimits& limits) {
    auto opened = ZipReader::open(std::move(bytes));
    if (!opened) return opened.result();
    const ZipReader& zip = *opened;
    ZipEntryCheck check(limits, "archive");
    // All entries are checked against the limits before any is read.
    if (Result checked = check.check(zip.entries()); !checked) return checked;

    const ZipEntry* manifest = nullptr;
    for (const ZipEntry& e : zip.entries())
        if (!e.directory && entry_path(e) == Archive_Manifest) manifest = &e;
    if (!manifest)
        return Result::refused("not a project archive: it holds no " +
                               std::string(Archive_Manifest));
    auto manifestBytes = zip.read(*manifest);
    if (!manifestBytes) return manifestBytes.result();
    pugi::xml_document doc;
    if (Result loaded = load_xml(doc, *manifestBytes); !loaded)
        return std::move(loaded).in_file(std::string(Archive_Manifest));
    const pugi::xml_node root = first_element(doc);
    ProjectArchive archive;
    archive.name = child_text(root, "Project").value_or("");
    archive.version = child_text(root, "Program_Version").value_or("");
    if (std::string_view(root.name()) != "Kestrion_Archive" || !is_valid_project_name(archive.name))
        return Result::refused("not a project archive: its manifest names no project",
                               {std::string(Archive_Manifest), {}, {}});

    const std::string folder = archive.name + "/";
    for (const ZipEntry& e : zip.entries()) {
        if (&e == manifest) continue;
        const std::string path = entry_path(e);
        if (path == archive.name && e.directory) continue;
        // With project "Plant", both "Other/a.xml" and "PlantX/a.xml" are refused, because the
        // slash is part of the prefix.
        if (!path.starts_with(folder))
            return Result::refused("the entry \"" + e.name +
                                   "\" lies outside the project folder \"" + archive.name + "\"");
        if (e.directory) continue;
        auto content = zip.read(e);
        if (!content) return Result(content.result()).in_file(e.name);
        // Files are keyed by their path inside the project folder, so "Plant/cfg/a.xml" is stored
        // as "cfg/a.xml".
        archive.project.files[path.substr(folder.size())].bytes = std::move(*content);
    }
    // A file whose name is also a folder of another file cannot be unpacked (on Windows not
    // even when the two differ in case).
    std::set<std::string> names;
    for (const auto& [path, file] : archive.project.files)
        names.insert(ascii_lower(path));
    // Each prefix of a path up to a slash is looked up case-blind: a file "cfg" next to
    // "CFG/a.xml" is refused.
    for (const auto& [path, file] : archive.project.files)
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            if (names.contains(ascii_lower(path.substr(0, slash))))
                return Result::refused("the entry \"" + folder + path.substr(0, slash) +
                                       "\" is both a file and a folder");
    return archive;
}

Expected<ArchiveImport> import_project_archive(std::string bytes, const fs::path& projectsDir,
                                               const std::string& name, const ZipLimits& limits) {
    auto archive = read_project_archive(std::move(bytes), limits);
    if (!archive) return archive.result();
    ArchiveImport report;
    // An empty `name` falls back to the name in the manifest, and either one must pass the same
    // check.
    report.name = name.empty() ? archive->name : name;
    if (!is_valid_project_name(report.name))
        return Result::refused("\"" + report.name + "\" is not a valid project name");
    const fs::path target = projectsDir / text_path(report.name);
    std::error_code ec;
    // symlink_status looks at the path itself, so a link there, even a dangling one, makes the
    // name taken.
    const auto taken = [&] { return fs::exists(fs::symlink_status(target, ec)); };
    if (taken()) {
        // An existing name is reported as an outcome, not an error, and nothing has been written
        // yet.
        report.outcome = ArchiveImport::Outcome::NameExists;
        return report;
    }

    const fs::path scratch =
        projectsDir / text_path(std::string(kImportScratchPrefix) + random_suffix());
    const auto cleanup = [&] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    };
    // Every failure after the scratch folder exists removes that folder before returning the
    // reason.
    const auto fail = [&](Result why) {
        cleanup();
        return why;
    };
    fs::create_directories(scratch, ec);
    if (ec) return fail(Result::write_failed(ec.message(), {path_text(scratch), {}, {}}));
    for (const auto& [path, file] : archive->project.files) {
        const fs::path to = scratch / text_path(path);
        fs::create_directories(to.parent_path(), ec);
        if (ec)
            return fail(Result::write_failed(ec.message(), {path_text(to.parent_path()), {}, {}}));
        if (Result written = write_file_atomically(to, file.bytes, LinkPolicy::Replace); !written)
            return fail(written);
    }
    // A new project has its bin folder; an archive may hold it already.
    if (!fs::exists(fs::symlink_status(scratch / "bin", ec)))
        fs::create_directory(scratch / "bin", ec);
    if (ec) return fail(Result::write_failed(ec.message(), {path_text(scratch / "bin"), {}, {}}));
    // The name may have been taken meanwhile; a rename would then replace an empty folder.
    if (taken()) {
        report.outcome = ArchiveImport::Outcome::NameExists;
        cleanup();
        return report;
    }
    // Only this rename makes the project visible under its name; until then everything lives in
    // the scratch folder.
    fs::rename(scratch, target, ec);
    if (ec) return fail(Result::write_failed(ec.message(), {path_text(target), {}, {}}));
    report.folder = target;
    return report;
}

} // namespace kestrion
