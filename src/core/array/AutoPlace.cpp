/*
 * Rewrites the array places of a project's IO-Link items so they lie packed from the start of each
 * area, and carries along the BACnet objects that sat over them. plan reads the model and fails on
 * its first problem. Planner then places each port in turn (process data, status byte, pins,
 * events), and places the parameters last from byte 512 or above. fits and move_objects may refuse
 * the plan. Place changes are written into the in-memory documents, and only a document that
 * changed is serialized into the plan. apply_auto_place writes those bytes, apply_place_moves
 * copies the moves into a loaded channel set, and place_lines describes them.
 */
#include "array/AutoPlace.h"

#include "array/ArrayWords.h"
#include "base/StringUtil.h"
#include "platform/AtomicFile.h"
#include "texts/MessageFormat.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kestrion {
namespace {

constexpr int kTextMove = 2212;
constexpr int kTextStays = 2213;
constexpr int kTextNotPossible = 2217;
constexpr int kTextTooFull = 2218;
constexpr int kTextObjectOutside = 2219;

// Parameters keep clear of the process data: the IO-Link check warns of a parameter place
// below this byte.
constexpr std::int64_t kParameterStart = 512;
// 1440 bytes are 11520 bits; each per-bit owner table has this many entries.
constexpr std::int64_t kAreaBits = 8 * Array_Area_Bytes;

// Rounds a bit up to the start of a byte: 13 gives 16, and 16 stays 16.
std::int64_t byte_start(std::int64_t bit) {
    return (bit + 7) / 8 * 8;
}

bool enabled(pugi::xml_node e) {
    return std::string_view(e.attribute("Enable").value()) == "True";
}

// A place as the compile reads an attribute the model holds no user for (a disabled event).
std::int64_t stored_bit(pugi::xml_node e, const char* position, const char* bit) {
    // An unparsable or out-of-range position or bit counts as 0. Position "3" with Bit "9" gives
    // 24.
    const auto p = parse_integer(e.attribute(position).value());
    const auto b = parse_integer(e.attribute(bit).value());
    return 8 * (p && *p >= 0 && *p < kAreaBits ? *p : 0) + (b && *b >= 0 && *b < 8 ? *b : 0);
}

void set_attribute(pugi::xml_node e, const char* name, const std::string& value) {
    pugi::xml_attribute a = e.attribute(name);
    // Adds the attribute when the element does not have it yet.
    if (!a) a = e.append_attribute(name);
    a.set_value(value.c_str());
}

// Whether the compile keeps the lists of an IO-Link port: its device copy is found, or is
// there but cannot be used (the lists the user set still stand).
bool lists_kept(pugi::xml_node file, const IoddOpener& open) {
    const std::string name = file.attribute("FileName").value();
    // With no FileName the port's lists are never kept.
    if (name.empty()) return false;
    Result why;
    if (open(name, why)) return true;
    // A failed open still keeps the lists, unless its reason is ok, Missing or Refused.
    return !(why.ok() || why.kind() == Result::Kind::Missing ||
             why.kind() == Result::Kind::Refused);
}

class Planner {
public:
    // Users are found by (kind, channel, row). If two users share a key, emplace keeps the first
    // one's index.
    Planner(const ArrayModel& model, ArrayDocuments& docs, const TextTable& texts, PlacePlan& plan)
        : model_(model), docs_(docs), texts_(texts), words_(texts), plan_(plan),
          newFirst_(model.users.size(), -1) {
        for (std::size_t i = 0; i < model.users.size(); ++i) {
            const ArrayUser& u = model.users[i];
            users_.emplace(std::make_tuple(u.kind, u.channel, u.row), i);
        }
    }

    void place_ports(const IoddOpener& open) {
        const pugi::xml_node root = docs_.channels.root();
        int port = 0;
        // Ports are numbered from 1 per Channel element, and only the first model_.channels count.
        // A channel without IODD_File, or with another Pin4Mode, still uses up its number.
        for (pugi::xml_node c = root.child("IO-Link_Channels").child("Channel");
             c && port < model_.channels; c = c.next_sibling("Channel")) {
            ++port;
            const pugi::xml_node file = c.child("IODD_File");
            if (!file) continue;
            const std::string_view mode = file.attribute("Pin4Mode").value();
            if (mode != "IO-Link" && mode != "DIn" && mode != "DOut") continue;
            const bool lists = mode == "IO-Link" && lists_kept(file, open);
            place_port(port, c, file, lists);
            if (lists) listed_.push_back({port, c});
        }
        // Parameters last, above the data of every port.
        paramIn_ = std::max(kParameterStart * 8, byte_start(in_));
        paramOut_ = std::max(kParameterStart * 8, byte_start(out_));
        for (const auto& [p, c] : listed_)
            place_parameters(p, c);
    }

    bool fits() {
        // The bytes needed run to the end of the data or of the parameters, whichever is later.
        // Input ending at bit 11504 needs 1438 bytes and fits; one byte more is refused.
        const std::int64_t needIn = std::max(byte_start(in_), paramInEnd_) / 8;
        const std::int64_t needOut = std::max(byte_start(out_), paramOutEnd_) / 8;
        if (needIn <= IoLink_Last_Byte && needOut <= IoLink_Last_Byte) return true;
        refuse(format_message(texts_[kTextTooFull], {needIn, needOut, IoLink_Last_Byte}));
        return false;
    }

    // Every object over an IO-Link place moves with it; false when one would leave its area.
    bool move_objects() {
        // The rows of each table in document order, so an object's row (from 1) indexes them.
        std::vector<pugi::xml_node> rows[2];
        const pugi::xml_node root = docs_.objects.root();
        for (const bool write : {false, true})
            for (pugi::xml_node r =
                     root.child(write ? "BACnet_in_Write" : "BACnet_in_Read").child("row");
                 r; r = r.next_sibling("row"))
                rows[write].push_back(r);
        // For each bit of each area, the index of the first non-object user covering it; where
        // users overlap, the earlier one in the model owns the bit. Read objects look in the input
        // table, write objects in the output table.
        std::vector<std::int64_t> owner[2];
        for (std::size_t i = 0; i < model_.users.size(); ++i) {
            const ArrayUser& u = model_.users[i];
            if (u.is_object()) continue;
            auto& bits = owner[u.area == ArrayArea::Output];
            if (bits.empty()) bits.assign(static_cast<std::size_t>(kAreaBits), -1);
            const std::int64_t from = std::clamp<std::int64_t>(u.first_bit, 0, kAreaBits);
            const std::int64_t to = std::clamp<std::int64_t>(u.first_bit + u.bits, 0, kAreaBits);
            for (std::int64_t b = from; b < to; ++b)
                if (bits[static_cast<std::size_t>(b)] < 0)
                    bits[static_cast<std::size_t>(b)] = static_cast<std::int64_t>(i);
        }
        for (const ArrayUser& u : model_.users) {
            if (!u.is_object()) continue;
            const bool write = u.kind == ArrayUserKind::WriteObject;
            if (u.row == 0 || u.row > rows[write].size()) continue;
            const pugi::xml_node row = rows[write][u.row - 1];
            const std::int64_t anchor = anchor_of(u, owner[write]);
            if (anchor < 0) {
                plan_.notes.push_back(format_message(texts_[kTextStays],
                                                     {u.words, u.first_bit / 8, u.first_bit % 8}));
                continue;
            }
            const ArrayUser& item = model_.users[static_cast<std::size_t>(anchor)];
            const std::int64_t to = newFirst_[static_cast<std::size_t>(anchor)];
            // Skips objects whose anchor was not placed or did not move.
            if (to < 0 || to == item.first_bit) continue;
            const bool binary =
                ascii_upper(row.attribute("Data_Type").value()).starts_with("BINARY ");
            // A binary object moves by the same number of bits as its anchor, and a byte object by
            // whole bytes, keeping its bit. With the anchor moving from bit 20 to 34, a binary
            // object at 21 goes to 35, and a byte object at 16 goes to 16 + 8 × (4 − 2) = 32.
            const std::int64_t first = binary ? u.first_bit + (to - item.first_bit)
                                              : u.first_bit + 8 * (to / 8 - item.first_bit / 8);
            const std::int64_t last =
                binary ? first : first + std::max<std::int64_t>(u.bits, 8) - 1;
            if (first < 0 || last / 8 > Object_Last_Byte) {
                refuse(format_message(texts_[kTextObjectOutside],
                                      {u.words, (first < 0 ? first - 7 : first) / 8}));
                return false;
            }
            if (first == u.first_bit) continue;
            PlaceMove& m = move(u, first);
            set_attribute(row, "Position", m.position);
            if (binary)
                set_attribute(row, "Bit", m.bit);
            else
                m.bit = row.attribute("Bit").value(); // a byte object keeps its start bit
            plan_.objects_move = true;
        }
        return true;
    }

private:
    // The port's data from the first free bytes: process data in, the status byte, the
    // events; process data out, then pin 4's output byte.
    void place_port(int port, pugi::xml_node channel, pugi::xml_node file, bool lists) {
        const pugi::xml_node processData = channel.child("ProcessData");
        // The status byte follows the process data in: pin 2 takes its bit 0, an input pin 4 takes
        // its bit 1, and the events start at the next byte.
        if (lists) pack_process_data(port, processData.child("ProcessDataIn"), false, in_);
        const std::int64_t status = byte_start(in_);
        in_ = status + 8;
        place_pin(port, file, 2, status);
        if (const ArrayUser* pin4 = user(ArrayUserKind::Pin4, port, 0);
            pin4 && pin4->area == ArrayArea::Input)
            place_pin(port, file, 4, status + 1);
        if (lists) place_events(port, channel.child("Events"));

        if (lists) pack_process_data(port, processData.child("ProcessDataOut"), true, out_);
        if (const ArrayUser* pin4 = user(ArrayUserKind::Pin4, port, 0);
            pin4 && pin4->area == ArrayArea::Output) {
            // An output pin 4 gets a whole byte of its own after the process data out.
            const std::int64_t at = byte_start(out_);
            place_pin(port, file, 4, at);
            out_ = at + 8;
        }
    }

    void place_pin(int port, pugi::xml_node file, int pin, std::int64_t bit) {
        const ArrayUserKind kind = pin == 2 ? ArrayUserKind::Pin2 : ArrayUserKind::Pin4;
        const auto found = users_.find({kind, port, 0});
        // Only a pin the compile gives a place has one to move: pin 2 read on a class-A port,
        // pin 4 as a digital input or output.
        if (found == users_.end()) return;
        // Pin places are stored on the IODD_File element.
        place(found->second, file, pin == 2 ? "Pin2Pos" : "Pin4Pos",
              pin == 2 ? "Pin2Bit" : "Pin4Bit", bit);
    }

    // One-bit items share a byte when one follows another; any other starts a byte.
    void pack_process_data(int port, pugi::xml_node list, bool out, std::int64_t& cursor) {
        const ArrayUserKind kind = out ? ArrayUserKind::ProcessOut : ArrayUserKind::ProcessIn;
        bool lastWasBit = false;
        std::size_t element = 0;
        for (pugi::xml_node e = list.child("PD_Record"); e;
             e = e.next_sibling("PD_Record"), ++element) {
            const auto found = users_.find({kind, port, element});
            if (found == users_.end()) continue;
            const std::int64_t bits = model_.users[found->second].bits;
            const bool oneBit = bits == 1;
            // Only a one-bit item directly after another one-bit item, with the cursor inside a
            // byte, avoids rounding up. Items of 1, 1 and 8 bits from bit 0 land at 0, 1 and 8.
            if (!(oneBit && lastWasBit && cursor % 8 != 0)) cursor = byte_start(cursor);
            place(found->second, e, "Position", "Bit", cursor);
            // A negative size advances the cursor by nothing.
            cursor += std::max<std::int64_t>(bits, 0);
            lastWasBit = oneBit;
        }
    }

    // One bit per event from the byte after the status byte, the enabled ones first; the
    // disabled ones are placed too, since the IO-Link check counts every event's place.
    void place_events(int port, pugi::xml_node list) {
        // With the status byte at byte 5, three events go to bits 48, 49 and 50, and in_ then
        // moves on to 56.
        std::int64_t bit = byte_start(in_);
        for (const bool on : {true, false}) {
            std::size_t element = 0;
            for (pugi::xml_node e = list.child("Event"); e;
                 e = e.next_sibling("Event"), ++element) {
                if (enabled(e) != on) continue;
                if (const auto found = users_.find({ArrayUserKind::Event, port, element});
                    found != users_.end()) {
                    place(found->second, e, "Position", "Bit", bit++);
                    continue;
                }
                // A disabled event has no user in the model, so a temporary one with its stored
                // place and words lets the move be listed. It has no newFirst_ entry, so no object
                // can be anchored to it.
                ArrayUser ghost;
                ghost.kind = ArrayUserKind::Event;
                ghost.channel = port;
                ghost.row = element;
                ghost.first_bit = stored_bit(e, "Position", "Bit");
                ghost.words =
                    words_.event(port, e.attribute("Code").value(), e.attribute("Name").value());
                set_place(ghost, e, "Position", "Bit", bit++);
            }
        }
        in_ = byte_start(bit);
    }

    void place_parameters(int port, pugi::xml_node channel) {
        std::size_t element = 0;
        for (pugi::xml_node e = channel.child("Variables").child("Variable"); e;
             e = e.next_sibling("Variable"), ++element) {
            // For each Variable the write place is taken from paramOut_ before the read place is
            // taken from paramIn_.
            for (const bool read : {false, true}) {
                const auto found = users_.find(
                    {read ? ArrayUserKind::ParameterRead : ArrayUserKind::ParameterWrite, port,
                     element});
                if (found == users_.end()) continue;
                std::int64_t& cursor = read ? paramIn_ : paramOut_;
                place(found->second, e, read ? "ReadPos" : "Position", read ? "ReadBit" : "Bit",
                      cursor);
                // Each place takes whole bytes and at least one: 12 bits use 16, and 0 bits use 8.
                cursor += 8 * std::max<std::int64_t>(1, (model_.users[found->second].bits + 7) / 8);
                (read ? paramInEnd_ : paramOutEnd_) = cursor;
            }
        }
    }

    const ArrayUser* user(ArrayUserKind kind, int channel, std::size_t row) const {
        const auto found = users_.find({kind, channel, row});
        return found == users_.end() ? nullptr : &model_.users[found->second];
    }

    void place(std::size_t i, pugi::xml_node e, const char* position, const char* bit,
               std::int64_t to) {
        // Recorded even when the place is unchanged, so move_objects can tell an anchor that
        // stayed.
        newFirst_[i] = to;
        set_place(model_.users[i], e, position, bit, to);
    }

    // Stores the place when its texts change, and lists the move.
    void set_place(const ArrayUser& u, pugi::xml_node e, const char* position, const char* bit,
                   std::int64_t to) {
        const std::string p = std::to_string(to / 8), b = std::to_string(to % 8);
        // The comparison is on text, so an unchanged place lists no move, and a place such as "05"
        // that means the same number is still rewritten.
        if (p == e.attribute(position).value() && b == e.attribute(bit).value()) return;
        set_attribute(e, position, p);
        set_attribute(e, bit, b);
        move(u, to);
        plan_.channels_move = true;
    }

    PlaceMove& move(const ArrayUser& u, std::int64_t to) {
        PlaceMove& m = plan_.moves.emplace_back();
        m.kind = u.kind;
        m.area = u.area;
        m.channel = u.channel;
        m.row = u.row;
        // from_bit is the model's place, which is also the place a temporary event user was given.
        m.from_bit = u.first_bit;
        m.to_bit = to;
        m.position = std::to_string(to / 8);
        m.bit = std::to_string(to % 8);
        m.words = u.words;
        return m;
    }

    // The IO-Link place under the object's first bit, or under the first of its bits that
    // has one; -1 when none.
    static std::int64_t anchor_of(const ArrayUser& object, const std::vector<std::int64_t>& owner) {
        if (owner.empty()) return -1;
        const std::int64_t from = std::clamp<std::int64_t>(object.first_bit, 0, kAreaBits);
        const std::int64_t to = std::clamp<std::int64_t>(
            object.first_bit + std::max<std::int64_t>(object.bits, 1), 0, kAreaBits);
        for (std::int64_t b = from; b < to; ++b)
            if (owner[static_cast<std::size_t>(b)] >= 0) return owner[static_cast<std::size_t>(b)];
        return -1;
    }

    void refuse(const std::string& why) {
        // Each refusal replaces any earlier one; the callers stop at the first.
        plan_.refusal = Result::refused(format_message(texts_[kTextNotPossible], {why}));
    }

    const ArrayModel& model_;
    ArrayDocuments& docs_;
    const TextTable& texts_;
    const ArrayWords words_;
    PlacePlan& plan_;
    std::map<std::tuple<ArrayUserKind, int, std::size_t>, std::size_t> users_;
    std::vector<std::int64_t> newFirst_; // per user, its new first bit; -1 when not placed
    // The port number and Channel element of each port whose lists are kept, for the parameter
    // pass.
    std::vector<std::pair<int, pugi::xml_node>> listed_;
    std::int64_t in_ = 0, out_ = 0;                 // next free bit of each area
    std::int64_t paramIn_ = 0, paramOut_ = 0;       // next free bit for parameter places
    std::int64_t paramInEnd_ = 0, paramOutEnd_ = 0; // after the last one placed
};

PlacePlan plan(ArrayDocuments& docs, const IoddOpener& open, const TextTable& texts) {
    PlacePlan result;
    const ArrayModel model = build_array_model(docs, open, texts);
    // Any model problem refuses the plan and reports only the first problem.
    if (!model.problems.empty()) {
        result.refusal = Result::refused(
            format_message(texts[kTextNotPossible], {model.problems.front().message()}));
        return result;
    }
    Planner planner(model, docs, texts, result);
    planner.place_ports(open);
    if (!planner.fits() || !planner.move_objects()) {
        // On refusal the plan is left with only its refusal. docs may already have been changed,
        // but they are not serialized.
        result.moves.clear();
        result.notes.clear();
        result.channels_move = result.objects_move = false;
        return result;
    }
    // Only a document with a changed place is serialized, and its flag tells apply_auto_place to
    // write it.
    if (result.channels_move) result.channels = xml_bytes(docs.channels.doc);
    if (result.objects_move) result.objects = xml_bytes(docs.objects.doc);
    return result;
}

} // namespace

PlacePlan plan_auto_place(const ArrayProjectBytes& bytes, const IoddOpener& open,
                          const TextTable& texts) {
    ArrayDocuments docs;
    parse_array_documents(bytes, docs);
    return plan(docs, open, texts);
}

PlacePlan plan_auto_place(const std::filesystem::path& projectDir, const TextTable& texts) {
    ArrayDocuments docs;
    read_array_documents(project_files(projectDir), docs);
    // This overload takes its device copies from the project folder.
    return plan(docs, project_iodd_presence_opener(projectDir), texts);
}

Result apply_auto_place(const std::filesystem::path& projectDir, const PlacePlan& plan) {
    if (plan.refused()) return plan.refusal;
    const ProjectFiles files = project_files(projectDir);
    std::vector<NamedBytes> out;
    if (plan.channels_move)
        out.push_back({files.File_IOLink_SetAccess.filename().string(), plan.channels});
    if (plan.objects_move)
        out.push_back({files.File_BACnet_Slave_SetAccess.filename().string(), plan.objects});
    // A plan with nothing to move writes nothing and returns the default Result.
    if (out.empty()) return {};
    return write_files_together(projectDir, out);
}

void apply_place_moves(IOLinkChannels& set, const std::vector<PlaceMove>& moves) {
    for (const PlaceMove& m : moves) {
        // Objects and channels outside 1 to Num_Channels are skipped.
        if (m.is_object() || m.channel < 1 || m.channel > set.Num_Channels()) continue;
        TChannel_IOLink& c = set.channels[static_cast<std::size_t>(m.channel - 1)];
        // row is an index from 0 into the list; an index past the end gives no target, and the
        // move is ignored.
        const auto at = [&](auto& list) { return m.row < list.size() ? &list[m.row] : nullptr; };
        std::string* position = nullptr;
        std::string* bit = nullptr;
        switch (m.kind) {
        case ArrayUserKind::ProcessIn:
        case ArrayUserKind::ProcessOut: {
            auto& list =
                m.kind == ArrayUserKind::ProcessIn ? c.ProcDataIn_List : c.ProcDataOut_List;
            // A process-data move takes effect only when its list is present.
            if (auto* item = list ? at(*list) : nullptr) {
                position = &item->position;
                bit = &item->bit;
            }
            break;
        }
        case ArrayUserKind::Pin2:
            position = &c.Pin2_Pos;
            bit = &c.Pin2_Bit;
            break;
        case ArrayUserKind::Pin4:
            position = &c.Pin4_Pos;
            bit = &c.Pin4_Bit;
            break;
        case ArrayUserKind::Event:
            if (auto* event = at(c.Event_List)) {
                position = &event->Position;
                bit = &event->Bit;
            }
            break;
        case ArrayUserKind::ParameterWrite:
        case ArrayUserKind::ParameterRead:
            if (auto* row = at(c.Var_List)) {
                const bool read = m.kind == ArrayUserKind::ParameterRead;
                position = read ? &row->ReadPos : &row->Position;
                bit = read ? &row->ReadBit : &row->Bit;
            }
            break;
        case ArrayUserKind::ReadObject:
        case ArrayUserKind::WriteObject:
            break;
        }
        // Moves whose element could not be found change nothing.
        if (!position) continue;
        *position = m.position;
        *bit = m.bit;
    }
}

std::vector<std::string> place_lines(const PlacePlan& plan, const TextTable& texts) {
    std::vector<std::string> lines;
    for (const PlaceMove& m : plan.moves)
        lines.push_back(format_message(texts[kTextMove], {m.words, m.from_bit / 8, m.from_bit % 8,
                                                          m.to_bit / 8, m.to_bit % 8}));
    lines.insert(lines.end(), plan.notes.begin(), plan.notes.end());
    return lines;
}

} // namespace kestrion
