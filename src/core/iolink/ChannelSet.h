#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"
#include "params/DeviceVariants.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace kestrion {

// The channels of the IO-Link master as the editor holds them, with the device description
// read for each channel that has one.
struct IOLinkChannels {
    int NChannelsA = 8;
    int NChannelsB = 0;
    std::vector<TChannel_IOLink> channels;
    // Per channel the device read from its IODD copy; null for a channel without one.
    std::vector<std::unique_ptr<TIODD>> IODD_List;

    int Num_Channels() const { return static_cast<int>(channels.size()); }
    const TIODD* iodd(int channel) const;
};

// Fresh channels for a device variant: the class-B ports come first.
IOLinkChannels make_channels(ChannelCounts counts);

// The ports of the variant stored in a project's parameter file. A file that is missing,
// unreadable or names no known variant gives eight class-A ports, so no channel a project
// may have configured is cut off.
ChannelCounts stored_channel_counts(const std::filesystem::path& parGenFile);

} // namespace kestrion
