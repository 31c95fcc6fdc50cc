/*
 * Checks a channel configuration before it is saved, and checks single parameter values against
 * their types in the device description. Check_Configuration walks the channels in order. Digital
 * channels only get the pin checks. IO-Link channels go through device file, time-out, parameter
 * rows, subindex selection, process data, events and pin 2. A Running record carries over from one
 * IO-Link channel to the next, so each channel's items cannot start before the previous channel's
 * ended. ChannelFindings builds every finding; warnings pile up in the output, and the first error
 * stops the walk.
 */
#include "iolink/ChannelCheck.h"

#include "base/StringUtil.h"
#include "iodd/TIODD.h"
#include "table/NumberText.h"
#include "texts/MessageFormat.h"

#include <algorithm>
#include <climits>
#include <string>

namespace kestrion {
namespace {

// A number typed where only an integer is allowed; a text that does not read counts as a
// value beyond every range the check tests.
constexpr long long Not_A_Number = 5'000'000'000LL;

long long integer(std::string_view s) {
    return parse_integer(s).value_or(Not_A_Number);
}

// Both bounds are inclusive: in_range(7, 0, 7) holds, in_range(8, 0, 7) does not.
bool in_range(long long v, long long lo, long long hi) {
    return v >= lo && v <= hi;
}

// Builds the findings of one channel: its number (1-based, first in every message but the
// final byte counts) and where the editor has to look.
struct ChannelFindings {
    const TextTable& texts;
    int channel; // counted from 0

    // The text shows the channel counted from 1 while the page stays 0-based for the editor:
    // channel 2 with args {Index, SubIndex} gives message args {3, Index, SubIndex} and page 2.
    Finding at(int number, Severity severity, IOLinkCheckField field, int row,
               const std::vector<MessageArg>& args) const {
        // The channel's number goes first. A new list rather than an insertion at the front
        // of the given one: moving variants along a vector trips a false uninitialised-value
        // warning of g++ 12 at -O2 and above.
        std::vector<MessageArg> all{static_cast<long long>(channel + 1)};
        all.insert(all.end(), args.begin(), args.end());
        Finding f = make_finding(texts, number, severity, all);
        f.page = channel;
        f.row = row;
        f.column = field;
        return f;
    }
    // Row defaults to 0, which the header gives to the channel's own fields, and args default to
    // none beyond the channel number.
    Finding error(int number, IOLinkCheckField field, int row = 0,
                  const std::vector<MessageArg>& args = {}) const {
        return at(number, Severity::Error, field, row, args);
    }
    Finding warning(int number, IOLinkCheckField field, int row,
                    const std::vector<MessageArg>& args) const {
        return at(number, Severity::Warning, field, row, args);
    }
};

// Pin 2 is read only on channels with TypeA set and ReadPin2 exactly "Y"; every other channel
// skips the pin-2 checks entirely.
bool uses_pin2(const TChannel_IOLink& c) {
    return c.TypeA && c.ReadPin2 == "Y";
}

// Position is tested before bit, so a channel with both wrong reports only the position (1701,
// with the last byte as argument).
std::optional<Finding> check_pin2(const TChannel_IOLink& c, const ChannelFindings& at) {
    if (!uses_pin2(c)) return std::nullopt;
    if (!in_range(integer(c.Pin2_Pos), 0, IOLink_Last_Byte))
        return at.error(1701, IOLink_Field_Pin2_Pos, 0, {IOLink_Last_Byte});
    if (!in_range(integer(c.Pin2_Bit), 0, 7)) return at.error(1702, IOLink_Field_Pin2_Bit);
    return std::nullopt;
}

// Pin 2 comes first when it is used, then pin 4's byte 0..IOLink_Last_Byte and bit 0..7; the first
// failure is returned.
std::optional<Finding> check_digital_pins(const TChannel_IOLink& c, const ChannelFindings& at) {
    if (auto f = check_pin2(c, at)) return f;
    if (!in_range(integer(c.Pin4_Pos), 0, IOLink_Last_Byte))
        return at.error(1703, IOLink_Field_Pin4_Pos, 0, {IOLink_Last_Byte});
    if (!in_range(integer(c.Pin4_Bit), 0, 7)) return at.error(1704, IOLink_Field_Pin4_Bit);
    return std::nullopt;
}

// Enabled parameter rows: the value to write, then where it is written from and read to.
std::optional<Finding> check_parameters(const IOLinkChannels& set, int ch, char separator,
                                        const ChannelFindings& at, std::vector<Finding>& out) {
    const auto& rows = set.channels[ch].Var_List;
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const TVarObjValue& r = rows[k];
        // Disabled rows are not checked at all, not even their places.
        if (!r.Enable) continue;
        const std::vector<MessageArg> names{r.Index, r.SubIndex};
        // Only writable rows need a value: a blank one gives 1282, and any other value is tested
        // by VarInRange against the row's type.
        if (r.Access != "Read Only") {
            if (trim(r.Value).empty()) return at.error(1282, IOLink_Field_Var_Value, k, names);
            if (auto f = VarInRange(set, r.Value, ch, k, separator, at.texts)) return f;
        }
        if (const auto pos = trim(r.Position); !pos.empty()) {
            // A position below 0 is an error and ends the check; 0 to 511 only stores a warning
            // and the loop goes on. For example, 100 gives a 1728 warning, while 600 passes
            // silently.
            const long long p = number_or_minus_one(pos);
            if (p < 0) return at.error(1727, IOLink_Field_Var_Position, k, names);
            if (p < 512) out.push_back(at.warning(1728, IOLink_Field_Var_Position, k, names));
        }
        // A read time, when given, must be 0..65535; a blank field is skipped.
        if (const auto time = trim(r.ReadTime); !time.empty())
            if (!in_range(number_or_minus_one(time), 0, 65535))
                return at.error(1730, IOLink_Field_Var_ReadTime, k, names);
        // The read position follows the same rule as the write position, with its own messages
        // 1735 and 1736.
        if (const auto pos = trim(r.ReadPos); !pos.empty()) {
            const long long p = number_or_minus_one(pos);
            if (p < 0) return at.error(1735, IOLink_Field_Var_ReadPos, k, names);
            if (p < 512) out.push_back(at.warning(1736, IOLink_Field_Var_ReadPos, k, names));
        }
    }
    return std::nullopt;
}

// The items of a variable without subindex access are written together: within a run of
// rows of one index, such items must be all enabled or all not. The finding names the
// first item of the run.
std::optional<Finding> check_subindex_access(const TChannel_IOLink& c, const ChannelFindings& at) {
    const auto& rows = c.Var_List;
    std::size_t start = 0;
    // Splits the rows into runs of consecutive rows sharing an Index, so one index split by
    // another forms separate runs. For example, indexes 40,40,41,40 give the runs [0,2), [2,3) and
    // [3,4).
    while (start < rows.size()) {
        std::size_t end = start + 1;
        while (end < rows.size() && rows[end].Index == rows[start].Index)
            ++end;
        bool anyOn = false, anyOff = false;
        int first = -1;
        for (std::size_t k = start; k < end; ++k) {
            const TVarObjValue& r = rows[k];
            // A row with subindex 0 or an unreadable subindex never counts. Neither does a row
            // without the subindex-access flag present. Only items marked "0" are bound to
            // all-or-none.
            const bool counts = parse_integer(r.SubIndex).value_or(0) != 0 &&
                                r.SubindexAccSupPresent && r.subindexAccessSupported == "0";
            if (!counts) continue;
            if (first < 0) first = static_cast<int>(k);
            (r.Enable ? anyOn : anyOff) = true;
        }
        // Example: items 1 and 2 of index 40 are both marked, with 1 enabled and 2 not; this gives
        // 1293 on the row of item 1, with 40 as argument.
        if (anyOn && anyOff)
            return at.error(1293, IOLink_Field_Var_Enable, first, {rows[start].Index});
        start = end;
    }
    return std::nullopt;
}

// Message numbers and editor fields of one process-data direction, so one check_process_data
// serves input and output alike.
struct Direction {
    int gradient, offset, position, bit, order; // texts
    IOLinkCheckField fGradient, fOffset, fPosition, fBit;
};

constexpr Direction kIn{1283,
                        1284,
                        1286,
                        1287,
                        1705,
                        IOLink_Field_PdIn_Gradient,
                        IOLink_Field_PdIn_Offset,
                        IOLink_Field_PdIn_Position,
                        IOLink_Field_PdIn_Bit};
constexpr Direction kOut{1288,
                         1289,
                         1291,
                         1292,
                         1706,
                         IOLink_Field_PdOut_Gradient,
                         IOLink_Field_PdOut_Offset,
                         IOLink_Field_PdOut_Position,
                         IOLink_Field_PdOut_Bit};

// The items of one direction; `greatestEnd` becomes the byte after the last one they use.
// The items must not start before `expectedFirst`, where the channels before end.
std::optional<Finding> check_process_data(const ProcDataList& items, const Direction& d,
                                          long long expectedFirst, char separator,
                                          const ChannelFindings& at, long long& greatestEnd) {
    // Reset on each call, so the end reflects only the items given here, not any earlier
    // channel's.
    greatestEnd = 0;
    long long smallest = LLONG_MAX;
    int smallestRow = 0;
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        const TProcDataObjValue& p = items[k];
        const std::vector<MessageArg> names{p.variableId, p.SubIndex};
        if (!Text_To_Float(p.gradient, separator).ok)
            return at.error(d.gradient, d.fGradient, k, names);
        if (!in_range(integer(p.offset), -32768, 32767))
            return at.error(d.offset, d.fOffset, k, names);
        const long long position = integer(p.position);
        if (!in_range(position, 0, IOLink_Last_Byte))
            return at.error(d.position, d.fPosition, k,
                            {p.variableId, p.SubIndex, IOLink_Last_Byte});
        if (!in_range(integer(p.bit), 0, 7)) return at.error(d.bit, d.fBit, k, names);
        if (position < smallest) {
            smallest = position;
            smallestRow = k;
        }
        // An item ends at its position plus its bit length rounded up to whole bytes: position 10
        // with BitLength 12 ends at 10 + (12+7)/8 = 12. An unreadable BitLength counts as 0 bytes.
        const long long bits = parse_integer(p.BitLength).value_or(0);
        greatestEnd = std::max(greatestEnd, position + (bits + 7) / 8);
    }
    // Only the item with the smallest position is compared. With no items, smallest stays
    // LLONG_MAX and the order check passes.
    if (smallest < expectedFirst)
        return at.error(d.order, d.fPosition, smallestRow, {expectedFirst});
    return std::nullopt;
}

// Events share the input area: each takes the one byte at its position, so an event at 20 raises
// the input end to at least 21. The end is only raised here, never reset.
std::optional<Finding> check_events(const TChannel_IOLink& c, const ChannelFindings& at,
                                    long long& greatestInEnd) {
    for (int k = 0; k < static_cast<int>(c.Event_List.size()); ++k) {
        const TEventObjValue& e = c.Event_List[k];
        if (!in_range(integer(e.TimeOut), 0, 100'000'000))
            return at.error(1725, IOLink_Field_Event_TimeOut, k, {e.Code_});
        const long long position = integer(e.Position);
        if (!in_range(position, 0, IOLink_Last_Byte))
            return at.error(1726, IOLink_Field_Event_Position, k, {e.Code_, IOLink_Last_Byte});
        greatestInEnd = std::max(greatestInEnd, position + 1);
    }
    return std::nullopt;
}

// Running state over the IO-Link channels: where the next channel's input and output data
// may start, and the end of the input data seen last.
struct Running {
    long long firstIn = 0;
    long long firstOut = 0;
    long long greatestInEnd = 0;
};

std::optional<Finding> check_io_link_channel(const IOLinkChannels& set, int ch, char separator,
                                             const ChannelFindings& at, Running& run,
                                             std::vector<Finding>& out) {
    const TChannel_IOLink& c = set.channels[ch];
    // A channel in IO-Link mode needs a device file named; an empty name stops the check at once.
    if (c.IODD_File.empty()) return at.error(1700, IOLink_Field_IODD_File);
    // An empty time-out is allowed; a text that does not read becomes -1 and fails the 0..65000
    // range.
    if (!c.TimeOut.empty() && !in_range(parse_integer(c.TimeOut).value_or(-1), 0, 65000))
        return at.error(1732, IOLink_Field_TimeOut);
    if (auto f = check_parameters(set, ch, separator, at, out)) return f;
    if (auto f = check_subindex_access(c, at)) return f;
    // A channel without input items keeps the input end of the channel before it.
    if (c.ProcDataIn_List)
        if (auto f = check_process_data(*c.ProcDataIn_List, kIn, run.firstIn, separator, at,
                                        run.greatestInEnd))
            return f;
    // The next channel's outputs must start where this channel's end; a channel without output
    // items leaves firstOut as it was.
    if (c.ProcDataOut_List) {
        long long outEnd = 0;
        if (auto f =
                check_process_data(*c.ProcDataOut_List, kOut, run.firstOut, separator, at, outEnd))
            return f;
        run.firstOut = outEnd;
    }
    // Events run after the input items, so their bytes extend the input end just computed from
    // this channel's items.
    if (auto f = check_events(c, at, run.greatestInEnd)) return f;
    if (auto f = check_pin2(c, at)) return f;
    // Set only after every check has passed: the next IO-Link channel's inputs must begin where
    // this channel's inputs and events end. For example, inputs ending at 12 and an event at 20
    // give firstIn 21.
    run.firstIn = run.greatestInEnd;
    return std::nullopt;
}

// The type a parameter row is checked against once its variable and collection are known.
std::optional<Finding> check_typed_value(const TIODD& iodd, const TVariable& var, bool varRef,
                                         const TVarObjValue& row, std::string_view value,
                                         char separator, const ChannelFindings& at, int k) {
    const std::vector<MessageArg> names{row.Index, row.SubIndex};
    // A variable without a data type, or one whose type does not resolve, is accepted unchecked.
    const TDataType* type = var.DataType ? var.DataType->resolve(iodd, varRef) : nullptr;
    if (type == nullptr) return std::nullopt;
    // An element or item type that refers to a missing collection entry is not tested,
    // as a variable type that does not resolve is not.
    const auto simple_fails = [&](const TSimpleDataType& declared) {
        const TSimpleDataType* s = declared.resolve(iodd, varRef);
        return s != nullptr && !Check_SimpleDataType(*s, value, separator);
    };
    if (type->SimpleDataType) {
        if (!Check_SimpleDataType(*type->SimpleDataType, value, separator))
            return at.error(1278, IOLink_Field_Var_Value, k, names);
        return std::nullopt;
    }
    if (!type->ComplexDataType) return std::nullopt;
    const TComplexDataType& complex = *type->ComplexDataType;
    // The row's subindex picks the array element or record item the value is written to.
    const long long sub = number_or_minus_one(row.SubIndex);
    if (complex.ActualComplexDataType == acdtArrayT) {
        const TSimpleDataType* element = complex.array_element();
        if (element == nullptr) return at.error(1280, IOLink_Field_Var_Value, k, names);
        // Array subindexes run 0..Count-1, so Count 4 allows 0 to 3 and a Count of 0 leaves no
        // valid subindex.
        if (!in_range(sub, 0, static_cast<long long>(complex.Count) - 1))
            return at.error(1279, IOLink_Field_Var_Value, k, names);
        if (simple_fails(*element)) return at.error(1278, IOLink_Field_Var_Value, k, names);
    } else if (complex.ActualComplexDataType == acdtRecordT) {
        // A record is searched for the item whose SubIndex equals the row's: no items at all gives
        // 1280, no matching item 1279. Complex types other than array and record pass.
        if (complex.Arr_RecItem.empty()) return at.error(1280, IOLink_Field_Var_Value, k, names);
        const auto item = std::find_if(complex.Arr_RecItem.begin(), complex.Arr_RecItem.end(),
                                       [&](const TRecordItem& i) { return i.SubIndex == sub; });
        if (item == complex.Arr_RecItem.end())
            return at.error(1279, IOLink_Field_Var_Value, k, names);
        if (simple_fails(item->SimpleTD)) return at.error(1278, IOLink_Field_Var_Value, k, names);
    }
    return std::nullopt;
}

} // namespace

bool Check_SimpleDataType(const TSimpleDataType& aSimpleDT, std::string_view Value,
                          char separator) {
    // A text that is no number fails every integer type, however wide.
    const std::optional<long long> v = parse_integer(Value);
    const int bits = aSimpleDT.BitLength;
    switch (aSimpleDT.ActualSimpleDataType) {
    case asdtBooleanT:
        return v && (*v == 0 || *v == 1);
    // Unsigned: 8 bits allow 0..255. 63 bits or more accept any non-negative value, which keeps
    // the shift inside long long. A bit length of 0 or less allows only 0.
    case asdtUIntegerT:
        if (!v || *v < 0) return false;
        return bits >= 63 || *v <= (bits <= 0 ? 0 : (1LL << bits) - 1);
    // Signed: 8 bits allow -128..127. A length below 1 is treated as 1, giving -1..0. 64 bits or
    // more accept any value that reads.
    case asdtIntegerT: {
        if (!v) return false;
        if (bits >= 64) return true;
        const int b = std::max(bits, 1);
        return in_range(*v, -(1LL << (b - 1)), (1LL << (b - 1)) - 1);
    }
    case asdtFloat32T: {
        // Only the user's own decimal mark: the other one is no decimal mark to them.
        const char other = separator == '.' ? ',' : '.';
        // With separator ',' the text "1.5" is refused even if it would read, while "1,5" is
        // passed on to Text_To_Float.
        return Value.find(other) == std::string_view::npos && Text_To_Float(Value, separator).ok;
    }
    // Any other simple type accepts any text.
    default:
        return true;
    }
}

std::optional<Finding> VarInRange(const IOLinkChannels& set, std::string_view Value, int Ind_Chan,
                                  int Ind_Var, char separator, const TextTable& texts) {
    const ChannelFindings at{texts, Ind_Chan};
    const TVarObjValue& row = set.channels[Ind_Chan].Var_List[Ind_Var];
    const std::vector<MessageArg> names{row.Index, row.SubIndex};
    // Without a device description for the channel, the value cannot be typed and is refused with
    // 1281.
    const TIODD* iodd = set.iodd(Ind_Chan);
    if (iodd == nullptr) return at.error(1281, IOLink_Field_Var_Value, Ind_Var);
    const TVariable* var = iodd->ProfileBody.DeviceFunction.VariableCollection.Get_Variables(
        row.Index, row.SubIndex, *iodd);
    if (var == nullptr) return at.error(1277, IOLink_Field_Var_Value, Ind_Var, names);
    // A standard-variable reference is replaced by the variable it points to, and the flag is
    // passed on for resolving the types.
    const bool varRef = var->VarType == vtStdVarRef;
    if (varRef) {
        var = var->Get_Index_Var_Ref(*iodd);
        if (var == nullptr) return at.error(1277, IOLink_Field_Var_Value, Ind_Var, names);
    }
    return check_typed_value(*iodd, *var, varRef, row, Value, separator, at, Ind_Var);
}

std::vector<Finding> Check_Configuration(const IOLinkChannels& set, char separator,
                                         const TextTable& texts) {
    std::vector<Finding> out;
    Running run;
    // Order matters because Running carries byte positions from each IO-Link channel to the next.
    // Digital channels leave it untouched, and Pin4 modes other than DIn, DOut and IO-Link are not
    // checked.
    for (int ch = 0; ch < set.Num_Channels(); ++ch) {
        const TChannel_IOLink& c = set.channels[ch];
        const ChannelFindings at{texts, ch};
        std::optional<Finding> error;
        if (c.Pin4Mode == "DIn" || c.Pin4Mode == "DOut")
            error = check_digital_pins(c, at);
        else if (c.Pin4Mode == "IO-Link")
            error = check_io_link_channel(set, ch, separator, at, run, out);
        // The first error ends the check after the warnings already collected, so it is always the
        // last finding.
        if (error) {
            out.push_back(std::move(*error));
            return out;
        }
    }
    // The area totals are reached only when no channel failed, and at most one overflow is
    // reported: input first, output only when the input fits. These findings are built without
    // ChannelFindings, so no channel number leads their message.
    if (run.firstIn > IOLink_Last_Byte)
        out.push_back(make_finding(texts, 1707, Severity::Error, {run.firstIn}));
    else if (run.firstOut > IOLink_Last_Byte)
        out.push_back(make_finding(texts, 1708, Severity::Error, {run.firstOut}));
    return out;
}

} // namespace kestrion
