#include "image/CompileCheck.h"

#include "image/BankTwo.h"
#include "image/IoLinkArea.h"
#include "image/ParamBlock.h"
#include "texts/MessageFormat.h"

namespace kestrion {
namespace {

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
    if (cell && area == CompileArea::Objects && (cell->page == 0 || cell->page == 1)) {
        const int text = 2330 + cell->page;
        f.text_number = text;
        f.message = texts[2132] + std::to_string(cell->row + 1) +
                    format_message(texts[text], {refusal.reason()});
    } else if (cell && area == CompileArea::IOLink) {
        f = make_finding(texts, 2332, Severity::Error,
                         {static_cast<long long>(cell->page) + 1, refusal.reason()});
    } else {
        return make_finding(texts, 1483, Severity::Error, {refusal.message()});
    }
    f.page = cell->page;
    f.row = cell->row;
    f.column = cell->column;
    return f;
}

std::optional<Finding> Check_Object_Compile(const RuleTable& read, const RuleTable& write,
                                            bool descLength, const TextTable& texts) {
    return refusal_of(compile_object_tables(read, write, descLength, texts), CompileArea::Objects,
                      texts);
}

std::optional<Finding> Check_IOLink_Compile(std::string_view channelFileXml, const IoddOpener& open,
                                            char decimalSeparator, const TextTable& texts) {
    return refusal_of(parse_iolink_area(channelFileXml, open, decimalSeparator),
                      CompileArea::IOLink, texts);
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
    const auto parGen = read_ParGen_image(files.File_ParGen);
    const bool longDescriptions = parGen && parGen->long_descriptions;
    return refusal_of(read_object_area(files.File_BACnet_Slave_SetAccess, longDescriptions, texts),
                      CompileArea::Objects, texts);
}

std::optional<Finding> Check_Distribution_Compile_Files(const ProjectFiles& files,
                                                        const TextTable& texts) {
    const auto parGen = read_ParGen_image(files.File_ParGen);
    if (!parGen || !bbmd_enabled(parGen->block)) return std::nullopt;
    return refusal_of(read_distribution_area(files.File_BACnet_BDT), CompileArea::Other, texts);
}

} // namespace kestrion
