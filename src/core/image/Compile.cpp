#include "image/Compile.h"

#include "base/PathText.h"
#include "image/BankFile.h"
#include "image/IoLinkArea.h"
#include "iolink/ChannelFile.h"
#include "platform/DecimalSeparator.h"
#include "texts/MessageFormat.h"

#include <system_error>
#include <utility>

namespace kestrion {
namespace {

Finding notice_finding(const IoLinkNotice& n, const TextTable& texts) {
    using K = IoLinkNotice::Kind;
    switch (n.kind) {
    case K::DeviceNotRead:
        return make_finding(texts, 1480, Severity::Warning,
                            {static_cast<long long>(n.port), n.file, n.reason});
    case K::DeviceNotUsable:
        return make_finding(texts, 1481, Severity::Warning,
                            {static_cast<long long>(n.port), n.file, n.reason});
    case K::ChannelsIgnored:
        break;
    }
    return make_finding(texts, 1482, Severity::Warning, {static_cast<long long>(n.port)});
}

} // namespace

Expected<CompiledImage> Compile_Configuration(const ProjectFiles& files,
                                              const std::filesystem::path& projectDir,
                                              const std::filesystem::path& standardDefDir) {
    static const TextTable builtIn;
    return Compile_Configuration(files, projectDir, standardDefDir, builtIn,
                                 Get_Decimal_Separator());
}

Expected<CompiledImage> Compile_Configuration(const ProjectFiles& files,
                                              const std::filesystem::path& projectDir,
                                              const std::filesystem::path& /*standardDefDir*/,
                                              const TextTable& texts, char decimalSeparator) {
    // Every file is read before anything is laid out: the first that stops the compile is
    // reported and no bank is made.
    auto parGen = read_ParGen_image(files.File_ParGen);
    if (!parGen) return parGen.result();
    auto bank2 = compile_bank2_bacnet(files, *parGen);
    if (!bank2) return bank2.result();
    // The device copies give their timing only: their header and physical layer, which refer
    // to no standard definition.
    auto iolink = read_iolink_area(files.File_IOLink_SetAccess,
                                   project_iodd_timing_opener(projectDir), decimalSeparator);
    if (!iolink) return iolink.result();

    CompiledImage image{parGen->block, std::move(*bank2), {}};
    append_iolink_area(image.bank2, *iolink);
    complete_param_block(image.bank1, image.bank2.summary);
    for (const IoLinkNotice& n : iolink->notices)
        image.notices.push_back(notice_finding(n, texts));
    return image;
}

Result Write_Bin_Files(const std::filesystem::path& binFolder, const CompiledImage& image) {
    return write_bank_pair(binFolder, image.bank1, image.bank2.bytes);
}

} // namespace kestrion
