/*
 * Turns an internal-array user into the place where the channel editor or the object dialog should
 * open. For an IO-Link user, the part of the key after the channel is split back into the
 * identifiers it holds, and the channel's lookup methods turn those into an item index; process
 * data in uses the user's row instead. The result is a Finding whose page, row and column carry
 * the channel, the item and the field. An object's place comes from its kind and row alone.
 */
#include "gui/array/ArrayUserPlace.h"

#include "bacnet/ObjectTable.h"
#include "base/StringUtil.h"
#include "iolink/ChannelCheck.h"

#include <climits>
#include <string_view>

namespace kestrion::gui {
namespace {

// The parts of a key after "io:C<channel>:<what>:", split at its last colon: variable and
// subindex of a process-data item, index and subindex of a parameter.
std::pair<std::string_view, std::string_view> last_split(std::string_view rest) {
    // "x:y:z" gives {"x:y", "z"}; with no colon, the whole text is the first part and the second
    // is empty.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return {rest, {}};
    return {rest.substr(0, colon), rest.substr(colon + 1)};
}

// What follows "io:C<channel>:" in the user's key.
std::string_view key_tail(const ArrayUser& user) {
    // "io:C2:out:7:0" gives "out:7:0", and a key with fewer than two colons gives an empty view.
    const std::string_view key = user.key;
    const std::size_t first = key.find(':');
    const std::size_t second = first == std::string_view::npos ? first : key.find(':', first + 1);
    return second == std::string_view::npos ? std::string_view() : key.substr(second + 1);
}

// The result is an empty view when the prefix is missing.
std::string_view after(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? text.substr(prefix.size()) : std::string_view();
}

} // namespace

std::optional<Finding> channel_editor_place(const ArrayUser& user, const IOLinkChannels& channels) {
    // Channel numbers count from 1 and must not exceed the channels the editor has.
    if (user.is_object() || user.channel < 1 || user.channel > channels.Num_Channels())
        return std::nullopt;
    const TChannel_IOLink& c = channels.channels[static_cast<std::size_t>(user.channel - 1)];
    const std::string_view tail = key_tail(user);
    // item stays -1 when nothing sets it, and the place is still returned with that row.
    int item = -1;
    IOLinkCheckField field = IOLink_Field_Pin2_Pos;
    switch (user.kind) {
    case ArrayUserKind::Pin2:
        field = IOLink_Field_Pin2_Pos;
        item = 0;
        break;
    case ArrayUserKind::Pin4:
        field = IOLink_Field_Pin4_Pos;
        item = 0;
        break;
    case ArrayUserKind::ProcessIn:
        field = IOLink_Field_PdIn_Position;
        // Process data in is matched by position, and only when that row exists in the channel's
        // list.
        if (c.ProcDataIn_List && user.row < c.ProcDataIn_List->size())
            item = static_cast<int>(user.row);
        break;
    case ArrayUserKind::ProcessOut: {
        field = IOLink_Field_PdOut_Position;
        const auto [id, sub] = last_split(after(tail, "out:"));
        item = c.PD_Get_Index(false, id, sub);
        break;
    }
    case ArrayUserKind::ParameterWrite:
    case ArrayUserKind::ParameterRead: {
        const bool read = user.kind == ArrayUserKind::ParameterRead;
        field = read ? IOLink_Field_Var_ReadPos : IOLink_Field_Var_Position;
        std::string_view rest = after(tail, "par:");
        const std::string_view suffix = read ? ":read" : ":write";
        // The trailing ":read" or ":write" is dropped so that only index and subindex remain to
        // split.
        if (rest.ends_with(suffix)) rest.remove_suffix(suffix.size());
        const auto [index, sub] = last_split(rest);
        item = c.Get_Index(index, sub);
        break;
    }
    case ArrayUserKind::Event: {
        field = IOLink_Field_Event_Position;
        const auto code = parse_integer(after(tail, "event:"));
        // A code outside the int range is left unmatched rather than narrowed.
        if (code && *code >= INT_MIN && *code <= INT_MAX)
            item = c.Event_Get_Index(static_cast<int>(*code));
        break;
    }
    case ArrayUserKind::ReadObject:
    case ArrayUserKind::WriteObject:
        return std::nullopt;
    }
    Finding place;
    place.page = user.channel - 1;
    place.row = item;
    place.column = field;
    return place;
}

// An object's row counts from 1, so row 1 becomes dialog row 0. Write objects go to table 1, and
// all others to table 0.
ObjectPlace object_dialog_place(const ArrayUser& user) {
    return {user.kind == ArrayUserKind::WriteObject ? 1 : 0, static_cast<int>(user.row) - 1,
            Col_Position};
}

} // namespace kestrion::gui
