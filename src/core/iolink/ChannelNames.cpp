/*
 * Builds each device's rows and process-data items afresh and copies only their Name and VarType
 * onto the stored ones; places and settings stay as stored.
 */
#include "iolink/ChannelNames.h"

#include "iolink/ChannelItems.h"
#include "iolink/ProcessDataItems.h"

#include <algorithm>

namespace kestrion {

namespace {

// Stops at the shorter list: 5 stored rows against 3 built ones name rows 0 to 2 only.
template <class Row> void copy_names(std::vector<Row>& rows, const std::vector<Row>& named) {
    const std::size_t n = std::min(rows.size(), named.size());
    for (std::size_t k = 0; k < n; ++k) {
        rows[k].Name = named[k].Name;
        rows[k].VarType = named[k].VarType;
    }
}

void name_process_data(std::optional<ProcDataList>& list, const TIODD& iodd, int condition,
                       bool input) {
    // An absent list stays absent, so naming never creates process data.
    if (!list) return;
    copy_names(*list, process_data_items(iodd, condition, input, 0, ItemNames::Stored).items);
}

} // namespace

void Add_Name_to_Configuration(IOLinkChannels& set) {
    for (int k = 0; k < set.Num_Channels(); ++k) {
        const TIODD* iodd = set.iodd(k);
        TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
        if (!iodd || c.IODD_File.empty()) continue;
        copy_names(c.Var_List, variable_rows(*iodd, true));
        name_process_data(c.ProcDataIn_List, *iodd, c.ProcDataCondition, true);
        name_process_data(c.ProcDataOut_List, *iodd, c.ProcDataCondition, false);
    }
}

} // namespace kestrion
