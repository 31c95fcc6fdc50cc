#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"

#include <vector>

namespace kestrion {

// The parameter rows of a device: its standard-variable references first (those whose
// standard variable exists), then its own variables, each as a whole-variable row followed
// by one row per array element (subindex 0 to Count - 1) or record item. `named` also
// fills Name and VarType, which only the saved file needs.
std::vector<TVarObjValue> variable_rows(const TIODD& iodd, bool named);

// Replaces the channel's parameter rows by those of the device, all disabled and unplaced.
void Create_List_Variables(TChannel_IOLink& channel, const TIODD& iodd);

// Appends the device's events (standard references first, then its own), one input bit
// each from byte `Data`, eight to a byte; returns the first byte after them.
long long Create_List_Event(TChannel_IOLink& channel, const TIODD& iodd, long long Data);

} // namespace kestrion
