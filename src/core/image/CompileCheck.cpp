/*
 * Turns the compile's refusals into check findings. Each Check_ function runs the compile of one
 * area, from the editor's data or from the project files, and keeps nothing of its output but the
 * failure. refusal_of maps a failed Expected to a finding through compile_refusal_finding, which
 * picks the text and the cell from the area and from the Result's cell.
 */
#include "image/CompileCheck.h"

#include "bacnet/ObjectTableCheck.h"
#include "image/BankTwo.h"
#include "image/IoLinkArea.h"
#include "image/ParamBlock.h"
#include "texts/MessageFormat.h"

#include <algorithm>

namespace kestrion {
namespace {

// Empty when the area compiled; the compiled value itself is dropped.
template <typename T>
std::optional<Finding> refusal_of(const Expected<T>& compiled, CompileArea area,
                                  const TextTable& texts) {
    if (compiled) return std::nullopt;
    return compile_refusal_finding(compiled.result(), area, texts);
}

} // namespace

Finding compile_refusal_finding(const Result& refusal, CompileArea area, const TextTable& texts) {
    const auto& cell = refusal.cell();
    Finding f;
    // Only object pages 0 and 1 get the row text: page 0 gives text 2330 and page 1 gives 2331;
    // any other page falls through to the general finding.
    if (cell && area == CompileArea::Objects && (cell->page == 0 || cell->page == 1)) {
        const int text = 2330 + cell->page;
        f.text_number = text;
        // The row is shown counting from 1, so a cell in row 0 reads as row 1.
        f.message = texts[2132] + std::to_string(cell->row + 1) +
                    format_message(texts[text], {refusal.reason()});
    } else if (cell && area == CompileArea::IOLink) {
        // page + 1 names the channel: a refusal at page 2 reads as channel 3.
        f = make_finding(texts, 2332, Severity::Error,
                         {static_cast<long long>(cell->page) + 1, refusal.reason()});
    } else {
        // No cell, or an area with no cell text: the whole message, and no position.
        return make_finding(texts, 1483, Severity::Error, {refusal.message()});
    }
    f.page = cell->page;
    f.row = cell->row;
    f.column = cell->column;
    return f;
}

std::optional<Finding> Check_Object_Compile(const RuleTable& read, const RuleTable& write,
                                            bool descLength, const TextTable& texts) {
    // The compile repeats the object check: a failure there is the check's own finding.
    if (auto failure = Controllo_dati(read, write, descLength, texts)) return failure;
    return refusal_of(compile_object_tables(read, write, descLength, texts), CompileArea::Objects,
                      texts);
}

std::optional<Finding> Check_IOLink_Compile(const IOLinkChannels& set, const TextTable& texts) {
    for (int k = 0; k < std::min(set.Num_Channels(), IoLink_Ports); ++k) {
        const TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
        // Only ports in IO-Link mode with a device file named reach the compile's list counting.
        if (c.Pin4Mode != "IO-Link" || c.IODD_File.empty()) continue;
        CountedLists lists;
        // Settings kept from the file are counted as the compile counts them; otherwise the
        // editor's own lists are counted, enabled parameters only, noting the row of the first one
        // past the limit.
        if (const pugi::xml_document* kept = set.kept_settings(k)) {
            lists = counted_lists(*kept);
        } else {
            for (std::size_t row = 0; row < c.Var_List.size(); ++row)
                if (c.Var_List[row].Enable && ++lists.parameters == Max_Counted_Entries + 1)
                    lists.first_uncounted_parameter = row;
            lists.process_in = c.ProcDataIn_List ? c.ProcDataIn_List->size() : 0;
            lists.process_out = c.ProcDataOut_List ? c.ProcDataOut_List->size() : 0;
        }
        if (Result refused = check_counted_lists(k + 1, lists); !refused)
            return compile_refusal_finding(refused, CompileArea::IOLink, texts);
    }
    return std::nullopt;
}

std::optional<Finding> Check_ParGen_Compile(const ProjectFiles& files, const TextTable& texts) {
    return refusal_of(read_ParGen_image(files.File_ParGen), CompileArea::Other, texts);
}

std::optional<Finding> Check_IOLink_Compile_Files(const ProjectFiles& files,
                                                  const std::filesystem::path& projectDir,
                                                  char decimalSeparator, const TextTable& texts) {
    return refusal_of(read_iolink_area(files.File_IOLink_SetAccess,
                                       project_iodd_timing_opener(projectDir), decimalSeparator),
                      CompileArea::IOLink, texts);
}

std::optional<Finding> Check_Object_Compile_Files(const ProjectFiles& files,
                                                  const TextTable& texts) {
    // A ParGen.xml that does not read counts as short descriptions here; its own failure is
    // Check_ParGen_Compile's to report.
    const auto parGen = read_ParGen_image(files.File_ParGen);
    const bool longDescriptions = parGen && parGen->long_descriptions;
    return refusal_of(read_object_area(files.File_BACnet_Slave_SetAccess, longDescriptions, texts),
                      CompileArea::Objects, texts);
}

std::optional<Finding> Check_Distribution_Compile_Files(const ProjectFiles& files,
                                                        const TextTable& texts) {
    const auto parGen = read_ParGen_image(files.File_ParGen);
    // Without a readable ParGen.xml with BBMD on, the distribution file is not read at all.
    if (!parGen || !bbmd_enabled(parGen->block)) return std::nullopt;
    return refusal_of(read_distribution_area(files.File_BACnet_BDT), CompileArea::Other, texts);
}

} // namespace kestrion
