// kestrion-cli catalog [SEARCH...] [--json]: the workspace's IODD catalog, refreshed through
// its kept index, filtered as the catalog window's search field does.
// kestrion-cli catalog add FILE...: adds packages, IODD files and folders of them.
#include "base/PathText.h"
#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "iodd/CatalogIndex.h"
#include "iodd/CatalogSearch.h"
#include "iodd/IoddPackage.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {

namespace {

// A value on one line of tab-separated output whatever the file holds.
std::string cell(std::string text) {
    // Every control character, including tab and newline, becomes a space, so one record stays on
    // one line with its columns apart: "A\tB\n" gives "A B ".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// Neither problem stops the command or changes its exit status; they only go to stderr.
void report_index_problems(const CatalogListing& listing) {
    if (!listing.IndexProblem.ok())
        std::cerr << "kestrion-cli: " << cell(listing.IndexProblem.message())
                  << "; it was rebuilt\n";
    if (!listing.WriteProblem.ok())
        std::cerr << "kestrion-cli: the catalog index could not be written: "
                  << cell(listing.WriteProblem.message()) << "\n";
}

int list_catalog(const std::filesystem::path& folder, const std::string& language,
                 const std::string& query, bool json) {
    CatalogListing listing = refresh_catalog(folder, {}, language);
    report_index_problems(listing);
    // older holds one flag per record, in the same order as Records, so each index from found is
    // valid in both.
    const std::vector<bool> older = superseded_records(listing.Records);
    const CatalogSearch search(listing.Records);
    // found holds indices into listing.Records, not copies of the records.
    const std::vector<std::size_t> found = search.find(query);
    if (json) {
        JsonWriter j;
        j.begin_array();
        for (const std::size_t i : found) {
            const CatalogRecord& r = listing.Records[i];
            j.begin_object();
            j.field("file", r.File).field("vendor", r.Vendor).field("device", r.DeviceName);
            j.field("vendor_id", r.VendorId).field("device_id", r.DeviceId);
            j.field("iodd_version", r.IoddVersion).field("release_date", r.ReleaseDate);
            j.field("document_version", r.DocumentVersion).field("icon", r.Icon);
            j.key("variants").begin_array();
            for (const CatalogVariant& v : r.Variants)
                j.begin_object()
                    .field("name", v.Name)
                    .field("product_id", v.ProductId)
                    .end_object();
            j.end_array();
            j.field("superseded", static_cast<bool>(older[i]));
            // problem is written as JSON null when there is none, and as its text otherwise.
            j.key("problem");
            if (r.Problem.empty())
                j.null();
            else
                j.value(r.Problem);
            j.end_object();
        }
        j.end_array();
        // The JSON goes out as one line on stdout, and the exit is Exit_Ok even when index
        // problems were reported.
        std::cout << j.str() << "\n";
        return Exit_Ok;
    }
    for (const std::size_t i : found) {
        const CatalogRecord& r = listing.Records[i];
        // The columns are vendor, device, IODD version, release date and file, with a sixth
        // tab-separated marker only for a superseded record.
        std::cout << cell(r.Vendor) << '\t' << cell(r.DeviceName) << '\t' << cell(r.IoddVersion)
                  << '\t' << cell(r.ReleaseDate) << '\t' << cell(r.File)
                  << (older[i] ? "\t(older release)" : "") << "\n";
    }
    return Exit_Ok;
}

int add_files(const std::filesystem::path& folder, const std::string& language,
              const std::vector<std::string>& files) {
    CatalogListing listing = refresh_catalog(folder, {}, language);
    report_index_problems(listing);
    // The records are moved out of the listing, and this one list is passed to each add in turn.
    std::vector<CatalogRecord> existing = std::move(listing.Records);
    int status = Exit_Ok;
    // A refused file sets Exit_Findings but does not stop the loop, so the files after it are
    // still added.
    for (const std::string& file : files) {
        auto report = add_to_catalog_from(folder, text_path(file), existing);
        if (!report) {
            std::cerr << "kestrion-cli: " << cell(file)
                      << " refused: " << cell(report.result().reason()) << "\n";
            status = Exit_Findings;
            continue;
        }
        for (const CatalogRecord& r : report->Added)
            std::cout << "added " << cell(r.File) << "\n";
        // Duplicates go to stdout and leave the status unchanged, while each skipped entry sets
        // Exit_Findings.
        for (const auto& d : report->Duplicates)
            std::cout << "already in the catalog: " << cell(d.Source) << " (as " << cell(d.Existing)
                      << ")\n";
        for (const auto& s : report->Skipped) {
            std::cerr << "kestrion-cli: " << cell(s.Source) << " skipped: " << cell(s.Reason)
                      << "\n";
            status = Exit_Findings;
        }
    }
    // The index takes in what was added, so the next listing reads nothing again.
    report_index_problems(refresh_catalog(folder, {}, language));
    return status;
}

} // namespace

int run_catalog(const CliContext& ctx) {
    const std::filesystem::path folder = workspace_paths(ctx.workspace).Path_IODD_Catalog;
    // Names as the catalog window lists them, and one kept index for both.
    const std::string language = workspace_text_language(ctx.workspace);
    // add counts only as the first argument, so `catalog foo add` searches for "foo add".
    if (!ctx.args.empty() && ctx.args.front() == "add") {
        if (ctx.args.size() == 1) {
            std::cerr << "kestrion-cli: catalog add needs at least one file or folder\n";
            return Exit_Usage;
        }
        return add_files(folder, language, {ctx.args.begin() + 1, ctx.args.end()});
    }
    bool json = false;
    std::string query;
    // --json may stand anywhere, and the other words are joined by single spaces: `catalog temp
    // --json sensor` searches "temp sensor" as JSON.
    for (const std::string& arg : ctx.args) {
        if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "kestrion-cli: catalog [SEARCH] [--json] | catalog add FILE...\n";
            return Exit_Usage;
        } else {
            query += (query.empty() ? "" : " ") + arg;
        }
    }
    // With no search words the query is empty and is passed to find unchanged.
    return list_catalog(folder, language, query, json);
}

} // namespace kestrion::cli
