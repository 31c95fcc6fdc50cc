#pragma once
#include "iolink/ChannelSet.h"

namespace kestrion {

// Gives the rows and process-data items of every channel with a device the names and type
// names of what they stand for, as the saved file carries them for people and other tools.
// Rows are matched by position: they were built from the same device in the same order.
void Add_Name_to_Configuration(IOLinkChannels& set);

} // namespace kestrion
