#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"
#include "params/DeviceVariants.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kestrion {

// The stored settings (Variables, ProcessData, Events) of a channel whose device could not be
// read when the file was loaded, and the device file they belong to.
struct KeptSettings {
    std::string file;
    std::shared_ptr<const pugi::xml_document> elements;
};

// The channels of the IO-Link master as the editor holds them, with the device description
// read for each channel that has one.
struct IOLinkChannels {
    int NChannelsA = 8;
    int NChannelsB = 0;
    std::vector<TChannel_IOLink> channels;
    // Per channel the device read from its IODD copy; null for a channel without one.
    std::vector<std::unique_ptr<TIODD>> IODD_List;

    // Per channel, settings that could not be applied for want of the device. They are
    // written back unchanged while the channel still names that file without a device, so
    // opening a project whose IODD copies are missing and saving it loses nothing.
    std::vector<KeptSettings> Kept;

    // The file's Channel elements beyond the ports of the device variant, as they were read.
    // They are written back after the channels unchanged: a smaller variant hides them from
    // the editor and the device image, but a setting made in the parameters never drops them.
    std::shared_ptr<const pugi::xml_document> Beyond;
    // How many Channel elements Beyond holds.
    int beyond_count() const;

    int Num_Channels() const { return static_cast<int>(channels.size()); }
    const TIODD* iodd(int channel) const;
    // The kept settings that still stand for the channel; nullptr when there are none.
    const pugi::xml_document* kept_settings(int channel) const;
};

// Fresh channels for a device variant: the class-B ports come first.
IOLinkChannels make_channels(ChannelCounts counts);

// A channel of IOLink_SetAccess.xml that holds settings: a device file, or pin 4 in use.
struct ConfiguredChannel {
    int channel = 0; // counted from 0
    std::string file;
    std::string pin4Mode;
};

// The channels `first` to `last` - 1 of the project's IOLink_SetAccess.xml that name a device
// file or use pin 4 ("IO-Link", "DIn" or "DOut"), read as stored; none when the file is
// missing or cannot be read.
std::vector<ConfiguredChannel> configured_channels(const std::filesystem::path& channelFile,
                                                   int first, int last);

// The ports of the variant stored in a project's parameter file. A file that is missing,
// unreadable or names no known variant gives eight class-A ports, so no channel a project
// may have configured is cut off.
ChannelCounts stored_channel_counts(const std::filesystem::path& parGenFile);

} // namespace kestrion
