/*
 * Answers the per-channel lookups of IOLinkChannels, which check any channel number against the
 * vector lengths, and reads a project's stored files without loading them into the editor. Each
 * reader parses one XML file and falls back to an empty list or default counts when the document's
 * checks fail.
 */
#include "iolink/ChannelSet.h"

#include "iolink/ChannelFile.h"

#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

namespace kestrion {

const TIODD* IOLinkChannels::iodd(int channel) const {
    if (channel < 0 || static_cast<std::size_t>(channel) >= IODD_List.size()) return nullptr;
    return IODD_List[static_cast<std::size_t>(channel)].get();
}

const pugi::xml_document* IOLinkChannels::kept_settings(int channel) const {
    // Kept settings count only while no device is read for the channel and the kept file name
    // equals its non-empty IODD_File; picking another file drops them.
    if (iodd(channel) || channel < 0 || static_cast<std::size_t>(channel) >= Kept.size() ||
        static_cast<std::size_t>(channel) >= channels.size())
        return nullptr;
    const KeptSettings& kept = Kept[static_cast<std::size_t>(channel)];
    const std::string& file = channels[static_cast<std::size_t>(channel)].IODD_File;
    return kept.elements && !file.empty() && kept.file == file ? kept.elements.get() : nullptr;
}

int IOLinkChannels::beyond_count() const {
    if (!Beyond) return 0;
    int count = 0;
    for (pugi::xml_node element = Beyond->child("Channel"); element;
         element = element.next_sibling("Channel"))
        ++count;
    return count;
}

IOLinkChannels make_channels(ChannelCounts counts) {
    IOLinkChannels set;
    set.NChannelsA = counts.NChannelsA;
    set.NChannelsB = counts.NChannelsB;
    // IODD_List and Kept get the length of channels, so one channel number indexes all three. With
    // two class-B and six class-A ports, channels 0 and 1 get TypeA false and 2 to 7 true.
    set.channels.resize(static_cast<std::size_t>(counts.total()));
    set.IODD_List.resize(set.channels.size());
    set.Kept.resize(set.channels.size());
    for (int k = 0; k < counts.total(); ++k)
        set.channels[static_cast<std::size_t>(k)].TypeA = k >= counts.NChannelsB;
    return set;
}

std::vector<ConfiguredChannel> configured_channels(const std::filesystem::path& channelFile,
                                                   int first, int last) {
    std::vector<ConfiguredChannel> out;
    ProjectDocument doc;
    read_project_document(channelFile, doc, Max_Channel_File_Size);
    if (doc.missing || !doc.problem) return out;
    int k = 0;
    // k counts every Channel element, skipped ones too, so numbers follow file order: first 2 and
    // last 4 look at elements 2 and 3 only.
    for (pugi::xml_node element = doc.root().child("IO-Link_Channels").child("Channel");
         element && k < last; element = element.next_sibling("Channel"), ++k) {
        if (k < first) continue;
        const pugi::xml_node file = element.child("IODD_File");
        ConfiguredChannel c{k, file.attribute("FileName").value(),
                            file.attribute("Pin4Mode").value()};
        const bool pinInUse =
            c.pin4Mode == "IO-Link" || c.pin4Mode == "DIn" || c.pin4Mode == "DOut";
        // Channels with neither a file nor pin 4 in use are left out, so the numbers in the result
        // may have gaps.
        if (!c.file.empty() || pinInUse) out.push_back(std::move(c));
    }
    return out;
}

ChannelCounts stored_channel_counts(const std::filesystem::path& parGenFile) {
    // Read by name as stored: the parameter loader would replace an unknown name by the
    // first variant of its list, which has fewer ports.
    ProjectDocument doc;
    read_project_document(parGenFile, doc);
    if (doc.missing || !doc.problem) return {};
    const auto variant = child_text(doc.root(), "IOLink_SelectDevice");
    return variant ? Channels_Of_Device(*variant) : ChannelCounts{};
}

} // namespace kestrion
