#include "image/Compile.h"

#include "base/PathText.h"
#include "image/IoLinkArea.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelSet.h"
#include "platform/DecimalSeparator.h"
#include "texts/MessageFormat.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kestrion {
namespace {

constexpr int kTextPortsBeyondVariant = 2254;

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
    // The channel editor keeps the channels of ports that a smaller device variant lacks, and
    // does not show them; they are compiled as the file holds them, which the user is told.
    const int ports = stored_channel_counts(files.File_ParGen).total();
    const auto beyond = std::count_if(iolink->ports.begin(), iolink->ports.end(),
                                      [ports](const IoLinkPort& p) { return p.port > ports; });
    if (beyond > 0)
        image.notices.push_back(
            make_finding(texts, kTextPortsBeyondVariant, Severity::Warning,
                         {static_cast<long long>(beyond), static_cast<long long>(ports)}));
    return image;
}

Result Write_Bin_Files(const std::filesystem::path& binFolder, const CompiledImage& image) {
    if (Result r = write_bank2(binFolder, image.bank2); !r) return r;
    Result r = write_bank1(binFolder, image.bank1);
    if (r) return r;
    // The new bank 2 must not stay beside the bank 1 of an earlier compile.
    const std::filesystem::path bank2 = binFolder / "bank2.bin";
    std::error_code ec;
    std::filesystem::remove(bank2, ec);
    const std::string what = ec ? "; bank2.bin of this compile could not be removed either (" +
                                      ec.message() + "): the two banks in " + path_text(binFolder) +
                                      " do not belong together"
                                : "; bank2.bin of this compile was removed again";
    return Result::write_failed(r.reason() + what, r.where());
}

} // namespace kestrion
