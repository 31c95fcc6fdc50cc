#pragma once
#include "array/ArrayModel.h"
#include "base/Result.h"
#include "iolink/ChannelSet.h"
#include "texts/TextTable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrion {

// One place that auto-place changes: an IO-Link place (process data, a pin, an event, a
// parameter's write or read place) or a BACnet object that moves with the item under it.
struct PlaceMove {
    ArrayUserKind kind = ArrayUserKind::ProcessIn;
    ArrayArea area = ArrayArea::Input;
    int channel = 0;     // 1 to 8 for the IO-Link side, 0 for objects
    std::size_t row = 0; // as ArrayUser::row: the element among its siblings, or the table row
    std::int64_t from_bit = 0, to_bit = 0; // 8 x position + bit, as the compile reads them
    std::string position, bit;             // the texts stored from now on
    std::string words;                     // who moves, as the map names it

    bool is_object() const {
        return kind == ArrayUserKind::ReadObject || kind == ArrayUserKind::WriteObject;
    }
};

// What auto-place would do to a project: the moves, and the two files with them made.
struct PlacePlan {
    Result refusal; // Refused, with the reason in words, when the result would not fit
    std::vector<PlaceMove> moves;
    // Objects over no IO-Link place: they stay where they are, and the user hears of it.
    std::vector<std::string> notes;
    bool channels_move = false; // an IO-Link place changes
    bool objects_move = false;  // an object changes place
    std::string channels;       // IOLink_SetAccess.xml with the new places, when they change
    std::string objects;        // BACnet_Slave_SetAccess.xml likewise

    bool refused() const { return !refusal.ok(); }
};

// Packs the places of every configured port of the device variant without gaps, port by
// port, the way a device inserted into a channel is placed: the process data in from the
// first free input byte, then the port's status byte (pin 2 at bit 0, pin 4 as an input at
// bit 1), then its events one bit each (the enabled ones first); the process data out from
// the first free output byte, then for pin 4 as an output its own output byte. Items of
// of one bit share a byte when one follows another, as a record's booleans do; any other
// item starts on a new byte. The places of the enabled parameters follow, from byte
// 512 (or the first free byte, when the data reach further) upward, one byte-aligned run
// each: write places in the output area, read places in the input area.
//
// What the compile does not take stays as it is: disabled ports, the lists of a port
// without its device copy, disabled parameters, the pin 2 of a class-B port, channels
// beyond the device variant. Every BACnet object over an IO-Link place moves with it by the
// same distance (a binary object bit by bit, any other by whole bytes), so it reads or
// writes the same item as before; an object over several follows the one under its first
// bit.
//
// Refused, with nothing to write, when a file the compile refuses leaves a side out of the
// map, when the data would not fit (the byte after the last one used in an area must stay
// at 1438 or below, and a parameter's place at 1438), or when an object would leave its
// area. Words come from `texts`.
PlacePlan plan_auto_place(const ArrayProjectBytes& bytes, const IoddOpener& open,
                          const TextTable& texts);
// The same over a project folder, looking for the device copies as the compile does.
PlacePlan plan_auto_place(const std::filesystem::path& projectDir, const TextTable& texts);

// Writes the plan's two files into the project folder together: either both are replaced
// or neither is. Nothing to write for a refused plan or one without moves.
Result apply_auto_place(const std::filesystem::path& projectDir, const PlacePlan& plan);

// The plan's IO-Link moves made in the channels an editor holds, which wrote the bytes the
// plan was made from (their rows are the elements of that file).
void apply_place_moves(IOLinkChannels& set, const std::vector<PlaceMove>& moves);

// One line per move ("channel 1 process data in "T": byte 0 bit 0 -> byte 4 bit 0"), then
// one per note.
std::vector<std::string> place_lines(const PlacePlan& plan, const TextTable& texts);

} // namespace kestrion
