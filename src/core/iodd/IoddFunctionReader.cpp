// The device function beyond its data types: variables, process data, events and menus.
#include "iodd/IoddReader.h"
#include "iodd/IoddXml.h"

#include <utility>

namespace kestrion::iodd_detail {

using namespace iodd_xml;

void IoddReader::read_variable_collection(pugi::xml_node collection, TVariableCollection& into) {
    const std::size_t count = element_count(collection);
    // The limit counts what both lists already hold plus every entry of this collection. A second
    // collection read into the same TVariableCollection therefore counts against the same
    // Max_Variables. When the total would not fit, no entry of this collection is read.
    if (!fits(into.Var_List.size() + into.StdVar_List.size() + count, Max_Variables, "variables"))
        return;
    into.Var_List.reserve(into.Var_List.size() + count);
    for (pugi::xml_node child = collection.first_child(); child; child = child.next_sibling()) {
        if (!is_entry(child)) continue;
        // Read in place: a variable is large, and nearly every entry is one.
        const bool standard = !loose_is(child.name(), "VARIABLE");
        auto& list = standard ? into.StdVar_List : into.Var_List;
        // The entry is emplaced first and filled in place. read_variable returns false for a name
        // it does not take, or when reading the children stops.
        const bool ok = read_variable(child, list.emplace_back(), collection);
        // Once the whole read has failed, the half-read entry is dropped and the loop ends;
        // pop_back returns void, so it can be returned here.
        if (failed()) return list.pop_back();
        // An entry that is no variable is dropped, but the other entries are still read.
        if (!ok) list.pop_back();
    }
}

namespace {

void read_record_item_info(pugi::xml_node info, TRecordItemInfo& item) {
    read_integer(info, "subindex", item.Subindex);
    read_text(info, "defaultValue", item.DefaultValue);
    item.ModifiesOtherVariables = flag(info, "modifiesOtherVariables");
    item.ExcludedFromDataStorage = flag(info, "excludedFromDataStorage");
}

// The attributes of a Variable, in one pass; the first attribute of a name counts, as a
// search by name would find it. True when the variable declares a namespace prefix.
bool read_variable_attributes(pugi::xml_node node, TVariable& v) {
    // One slot per attribute name, in the order of the tests below: 0 id, 1 accessRights, 2 index,
    // 3 defaultValue, 4 dynamic, 5 modifiesOtherVariables, 6 excludedFromDataStorage.
    bool seen[7] = {};
    bool declares = false;
    // std::exchange sets the slot and returns its old value, so first(k) is true only on the first
    // call for k.
    const auto first = [&](int k) { return !std::exchange(seen[k], true); };
    for_each_attribute(node, [&](const char* name, pugi::xml_attribute a) {
        const char* text = a.value();
        if (is_name(name, "id")) {
            if (first(0)) v.Id = text;
        } else if (is_name(name, "accessRights")) {
            // Any text other than "rw" or "ro" gives write-only, for example "wo" or a misspelt
            // value.
            if (first(1))
                v.AccessRights = is_name(text, "rw") ? arRW : is_name(text, "ro") ? arRO : arWO;
        } else if (is_name(name, "index")) {
            if (first(2)) to_integer(text, v.Index);
        } else if (is_name(name, "defaultValue")) {
            if (first(3)) v.DefaultValue = text;
        } else if (is_name(name, "dynamic")) {
            // A text that is_name does not match with "true", such as "1", gives false. The same
            // holds for the two flags below.
            if (first(4)) v.Dynamic_V = is_name(text, "true");
        } else if (is_name(name, "modifiesOtherVariables")) {
            if (first(5)) v.ModifiesOtherVariables = is_name(text, "true");
        } else if (is_name(name, "excludedFromDataStorage")) {
            if (first(6)) v.ExcludedFromDataStorage = is_name(text, "true");
        } else if (is_declaration(name)) {
            // Seen at any position among the attributes; read_plain_variable then stops passing
            // the collection's scope to the type.
            declares = true;
        }
    });
    return declares;
}

// A reference to a standard variable: its type, index and texts are the standard
// variable's, so only what the device may restrict is read. Its children are not read.
void read_std_variable_ref(pugi::xml_node node, TVariable& v) {
    // Only the id, default value, fixed-length restriction and storage flag are read here;
    // everything else of the variable keeps its defaults.
    v.VarType = vtStdVarRef;
    v.Id = text_of(node, "id");
    read_text(node, "defaultValue", v.DefaultValue);
    read_integer(node, "fixedLengthRestriction", v.FixedLengthRestriction);
    v.ExcludedFromDataStorage = flag(node, "excludedFromDataStorage");
}

} // namespace

bool IoddReader::read_variable(pugi::xml_node node, TVariable& v, pugi::xml_node scope) {
    if (loose_is(node.name(), "VARIABLE")) return read_plain_variable(node, v, scope);
    if (loose_is(node.name(), "STDVARIABLEREF")) {
        read_std_variable_ref(node, v);
        return true;
    }
    // Any other element name is no variable, and the caller drops the entry.
    return false;
}

bool IoddReader::read_plain_variable(pugi::xml_node node, TVariable& v, pugi::xml_node scope) {
    v.VarType = vtVariable;
    // The attributes are read before the children, so the failure message for too many record
    // items can already name the variable's Id.
    const bool declares = read_variable_attributes(node, v);
    VariableChildren children;
    // False only when the record items exceed the limit; fail() has then marked the whole read
    // failed, which read_variable_collection checks.
    if (!read_variable_children(node, v, children)) return false;
    // Only the textId is stored, not the text it refers to; the same holds for the Description.
    if (children.name) read_text(children.name, "textId", v.Name);
    if (children.description) read_text(children.description, "textId", v.Description);
    // Unless the variable declares a prefix, its collection's scope is its type's.
    if (children.type)
        read_datatype(children.type, v.DataType.emplace(), declares ? pugi::xml_node() : scope);
    // When both are given, the reference wins.
    if (children.ref) read_datatype(children.ref, v.DataType.emplace());
    // True even when neither Datatype nor DatatypeRef is present; DataType then stays empty.
    return true;
}

bool IoddReader::read_variable_children(pugi::xml_node node, TVariable& v,
                                        VariableChildren& found) {
    // One pass over the children; the first of each name counts, every RecordItemInfo is
    // read on the way.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Later children of a name already found are ignored. Every RecordItemInfo is kept, in
        // file order.
        const char* n = c.name();
        if (is_name(n, "Datatype")) {
            if (!found.type) found.type = c;
        } else if (is_name(n, "Name")) {
            if (!found.name) found.name = c;
        } else if (is_name(n, "Description")) {
            if (!found.description) found.description = c;
        } else if (is_name(n, "DatatypeRef")) {
            if (!found.ref) found.ref = c;
        } else if (is_name(n, "RecordItemInfo")) {
            // The check comes before the read, so a variable may hold exactly Max_Record_Items
            // items; one more fails the whole read.
            if (v.RecordItemInfoList.size() == Max_Record_Items) {
                fail("The variable \"" + shown(v.Id) + "\" describes more than " +
                     std::to_string(Max_Record_Items) +
                     " record items; an IO-Link record holds at most " +
                     std::to_string(Max_Record_Items) + ".");
                return false;
            }
            read_record_item_info(c, v.RecordItemInfoList.emplace_back());
        }
    }
    return true;
}

TProcessDataInOut IoddReader::read_process_data_part(pugi::xml_node node) {
    TProcessDataInOut part;
    read_text(node, "id", part.Id);
    read_integer(node, "bitLength", part.BitLength);
    part.Name = text_id(node, "Name");
    // node.child gives the first child of that name. Both reads go into the same DataType, and the
    // reference is read second.
    if (const pugi::xml_node type = node.child("Datatype")) read_datatype(type, part.DataType);
    // A reference marks the same type as a reference, after any inline declaration.
    if (const pugi::xml_node ref = node.child("DatatypeRef")) read_datatype(ref, part.DataType);
    return part;
}

void IoddReader::read_process_data(pugi::xml_node collection) {
    auto& list = m_.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List;
    const std::size_t count = element_count(collection);
    // When the layouts exceed the limit, the collection is skipped and the list stays empty.
    if (!fits(count, Max_Process_Data, "process-data layouts")) return;
    list.reserve(count);
    for (pugi::xml_node child = collection.first_child(); child; child = child.next_sibling()) {
        if (!is_entry(child)) continue;
        TProcessData& pd = list.emplace_back();
        read_text(child, "id", pd.Id);
        // The Condition is optional and is made only when the element is present.
        if (const pugi::xml_node condition = child.child("Condition")) {
            TCondition& c = pd.Condition.emplace();
            read_text(condition, "variableId", c.VariableId);
            read_integer(condition, "subindex", c.SubIndex);
            read_integer(condition, "value", c.Value);
        }
        if (const pugi::xml_node in = child.child("ProcessDataIn"))
            pd.ProcessDataIn = read_process_data_part(in);
        if (const pugi::xml_node out = child.child("ProcessDataOut"))
            pd.ProcessDataOut = read_process_data_part(out);
        // Checked after each layout, so the read stops at the layout during which it failed, and
        // that layout stays in the list.
        if (failed()) return;
    }
}

TEventRef IoddReader::read_event(pugi::xml_node node) {
    // The code stays -1 unless read_integer stores one. A missing or negative code yields no
    // event, while 0 is accepted.
    std::int32_t code = -1;
    read_integer(node, "code", code);
    if (code < 0) return nullptr;
    if (loose_is(node.name(), "EVENT")) {
        // A new event owned by the returned shared pointer, filled from this element alone.
        auto event = std::make_shared<TEventData>();
        event->Code_ = code;
        read_text(node, "type", event->EventType);
        event->Name = text_id(node, "Name");
        event->Description = text_id(node, "Description");
        return event;
    }
    // The standard event itself, shared with the standard definitions.
    if (loose_is(node.name(), "STDEVENTREF")) return m_.Get_Event_SD_Ref(code);
    // Any other element name gives nullptr, as a missing code does.
    return nullptr;
}

namespace {

// A menu entry's attributes, copied as written into the entry; the first of each name
// counts.
void read_menu_ref(pugi::xml_node entry, std::vector<TMenuRef>& into, bool variable) {
    // The first six names line up, in order, with the fields that fill sets; index 6, subindex, is
    // used only for record item references.
    static constexpr std::array<std::string_view, 7> names = {
        "variableId",    "gradient", "offset", "unitCode", "accessRightRestriction",
        "displayFormat", "subindex"};
    // values[k] tests false when the attribute is absent, and that field then keeps its default.
    const auto values = attribute_values(entry, names);
    // A generic lambda, so the same filling serves both reference kinds.
    const auto fill = [&](auto& ref) {
        std::string* fields[] = {&ref.VariableId,
                                 &ref.Gradient,
                                 &ref.Offset,
                                 &ref.UnitCode,
                                 &ref.AccessRightRestriction,
                                 &ref.DisplayFormat};
        for (std::size_t k = 0; k < std::size(fields); ++k)
            if (values[k]) *fields[k] = values[k];
    };
    if (variable) {
        // The alternative was just emplaced, so std::get finds it; the same holds for the record
        // item branch.
        fill(std::get<TMenuVariableRef>(into.emplace_back(std::in_place_type<TMenuVariableRef>)));
    } else {
        auto& ref =
            std::get<TMenuRecordItemRef>(into.emplace_back(std::in_place_type<TMenuRecordItemRef>));
        fill(ref);
        // The subindex is kept as the written text.
        if (values[6]) ref.SubIndex = values[6];
    }
}

} // namespace

void IoddReader::read_process_data_refs(pugi::xml_node userInterface) {
    auto& refs = m_.ProfileBody.DeviceFunction.UserInterface.ProcessDataRef_List;
    const pugi::xml_node collection = userInterface.child("ProcessDataRefCollection");
    // One count across every ProcessDataRef. It is separate from menuEntries_, though it uses the
    // same limit.
    std::size_t infos = 0;
    for (pugi::xml_node child = collection.first_child(); child; child = child.next_sibling()) {
        // Only ProcessDataRef elements are read; other children of the collection are skipped.
        if (!is_entry(child) || !is_name(child.name(), "ProcessDataRef")) continue;
        TProcessDataRef& ref = refs.emplace_back();
        read_text(child, "processDataId", ref.ProcessDataId);
        for (pugi::xml_node entry = child.first_child(); entry; entry = entry.next_sibling()) {
            const char* name = entry.name();
            const bool record = is_name(name, "ProcessDataRecordItemInfo");
            if (!record && !is_name(name, "ProcessDataInfo")) continue;
            // The entry is counted before the check, so the first entry beyond the limit ends the
            // read. References and infos read so far are kept.
            if (!fits(++infos, Max_All_Menu_Entries, "process-data display entries")) return;
            static constexpr std::array<std::string_view, 5> names = {
                "subindex", "gradient", "offset", "unitCode", "displayFormat"};
            const auto values = attribute_values(entry, names);
            TProcessDataItemInfo& info = ref.Info_List.emplace_back();
            std::string* fields[] = {&info.SubIndex, &info.Gradient, &info.Offset, &info.UnitCode,
                                     &info.DisplayFormat};
            // A ProcessDataInfo starts at k = 1 and so never sets SubIndex; only a
            // ProcessDataRecordItemInfo does, because names[0] is "subindex".
            for (std::size_t k = record ? 0 : 1; k < std::size(fields); ++k)
                if (values[k]) *fields[k] = values[k];
        }
    }
}

void IoddReader::read_menus(pugi::xml_node userInterface) {
    auto& menus = m_.ProfileBody.DeviceFunction.UserInterface.MenuCollection.Menu_List;
    const pugi::xml_node collection = userInterface.child("MenuCollection");
    const std::size_t count = element_count(collection);
    // When the menus exceed the limit, none is read.
    if (!fits(count, Max_Menus, "menus")) return;
    menus.reserve(count);
    for (pugi::xml_node child = collection.first_child(); child; child = child.next_sibling()) {
        if (!is_entry(child)) continue;
        TMenu& menu = menus.emplace_back();
        read_text(child, "id", menu.Id);
        const std::size_t entries = element_count(child);
        // menuEntries_ is reader state, so the limit applies to the total over all menus read. The
        // count is taken before the entries are read, so a menu that passes the limit is already
        // in the list when reading stops.
        menuEntries_ += entries;
        if (!fits(menuEntries_, Max_All_Menu_Entries, "menu entries")) return;
        menu.MenuVariableRef_List.reserve(entries);
        for (pugi::xml_node entry = child.first_child(); entry; entry = entry.next_sibling()) {
            const char* name = entry.name();
            if (is_name(name, "VariableRef")) {
                read_menu_ref(entry, menu.MenuVariableRef_List, true);
            } else if (is_name(name, "RecordItemRef")) {
                read_menu_ref(entry, menu.MenuVariableRef_List, false);
            } else if (is_name(name, "Name")) {
                // Each Name child overwrites the last, so the last one counts here, unlike the
                // first-of-each rule used for variables.
                menu.Name = text_of(entry, "textId");
            }
        }
    }
}

} // namespace kestrion::iodd_detail
