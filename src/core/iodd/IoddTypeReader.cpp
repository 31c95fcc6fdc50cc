// Data types: collection entries, the types of variables and process data, record items,
// array element types and permitted values.
#include "iodd/IoddReader.h"
#include "iodd/IoddXml.h"

#include <utility>

namespace kestrion::iodd_detail {

using namespace iodd_xml;

// Compares the text against each kind in the table with loose_is, so "uintegerT" gives
// asdtUIntegerT, while "ArrayT", "RecordT" or the empty text of a missing attribute give asdtNONE
// and send read_datatype down its complex path.
TActualSimpleDataType simple_kind(const char* kind) {
    static constexpr std::pair<std::string_view, TActualSimpleDataType> kinds[] = {
        {"BOOLEANT", asdtBooleanT}, {"UINTEGERT", asdtUIntegerT},
        {"INTEGERT", asdtIntegerT}, {"FLOAT32T", asdtFloat32T},
        {"STRINGT", asdtStringT},   {"OCTETSTRINGT", asdtOctetStringT},
        {"TIMET", asdtTimeT},       {"TIMESPANT", asdtTimeSpanT}};
    for (const auto& [name, value] : kinds)
        if (loose_is(kind, name)) return value;
    return asdtNONE;
}

// Looks the type attribute up through scopes_ and hands back the attribute's value text; when
// `within` is given it receives the element whose namespace scope held, which read_datatype passes
// on to read_record so that the item types resolve their prefixes the same way.
const char* IoddReader::xsi_type(pugi::xml_node node, pugi::xml_node scope,
                                 pugi::xml_node* within) {
    return ns_attribute(scopes_, node, "type", Xsi_Namespace, "xsi", scope, within).value();
}

// The entries are counted before anything is built, so the reserve never asks for more than
// Max_Data_Types; with 60000 types held and 10000 more in the element, the total of 70000 fails
// and nothing is added. DatatypeRef entries are counted too, so the bound is an upper estimate.
void IoddReader::read_datatype_collection(pugi::xml_node collection, TDataTypeCollection& into) {
    const std::size_t count = element_count(collection);
    if (!fits(into.ListDataType.size() + count, Max_Data_Types, "data types")) return;
    into.ListDataType.reserve(into.ListDataType.size() + count);
    for (pugi::xml_node child = collection.first_child(); child; child = child.next_sibling()) {
        if (!is_entry(child)) continue;
        TDataType type;
        // A DatatypeRef here reports no success: it declares nothing.
        if (read_datatype(child, type)) into.ListDataType.push_back(std::move(type));
        // fail keeps only the first reason, so reading on after a failure would only build entries
        // that are thrown away.
        if (failed()) return;
    }
}

// Only a Datatype element reports success; the ref fields are cleared first so that a type reused
// after a DatatypeRef does not keep its reference.
bool IoddReader::read_datatype(pugi::xml_node node, TDataType& type, pugi::xml_node scope) {
    // The reference is still written into `type`, so a caller that reads one Variable's type gets
    // the id even though the return value is false.
    if (loose_is(node.name(), "DATATYPEREF")) {
        type.IsDataTypeRef = true;
        type.Ref_DataTypeId = text_of(node, "datatypeId");
        return false;
    }
    if (!loose_is(node.name(), "DATATYPE")) return false;
    type.IsDataTypeRef = false;
    type.Ref_DataTypeId.clear();
    pugi::xml_node within;
    const char* kind = xsi_type(node, scope, &within);
    if (const TActualSimpleDataType simple = simple_kind(kind); simple != asdtNONE) {
        type.IsSimpleDataType = true;
        decode_simple(node, simple, type.SimpleDataType.emplace());
        return true;
    }
    type.IsSimpleDataType = false;
    TComplexDataType& complex = type.ComplexDataType.emplace();
    static constexpr std::array<std::string_view, 4> names = {"id", "subindexAccessSupported",
                                                              "count", "bitLength"};
    // attribute_values fetches all four in one call; each one stays null when its attribute is
    // missing.
    const auto [id, access, count, bitLength] = attribute_values(node, names);
    if (id) complex.Id = id;
    if (access) {
        // The Present flag tells a missing attribute apart from one that reads false.
        complex.SubIndexAccessSupPresent = true;
        complex.SubIndexAccessSup = is_name(access, "true");
    }
    // A Datatype of any other complex kind is kept with only its id and access flag, since neither
    // reader runs.
    if (loose_is(kind, "ARRAYT"))
        read_array(node, complex, count);
    else if (loose_is(kind, "RECORDT"))
        read_record(node, complex, bitLength, within);
    return true;
}

void IoddReader::read_array(pugi::xml_node node, TComplexDataType& array, const char* countText) {
    array.ActualComplexDataType = acdtArrayT;
    // Later steps build one row per element: an absurd count must not reach them.
    long long count = 0;
    // A number too long to convert is too large all the same.
    if (countText && !to_integer(countText, count) && is_integer_text(countText))
        count = std::numeric_limits<long long>::max();
    // For example, "255" passes and "256" or "-1" fails; because of this check, the cast below
    // always sees a value from 0 to 255.
    if (count < 0 || count > Max_Array_Count)
        return fail("The array data type \"" + shown(array.Id) + "\" has " +
                    shown(countText ? countText : "") +
                    " elements; an IO-Link array holds at most " + std::to_string(Max_Array_Count) +
                    ".");
    array.Count = static_cast<std::int32_t>(count);
    const pugi::xml_node element = node.child("SimpleDatatype");
    if (!element) return;
    // An element type given by DatatypeRef, or of a kind that is not simple, is not kept.
    if (const TActualSimpleDataType simple = simple_kind(xsi_type(element)); simple != asdtNONE)
        decode_simple(element, simple, array.Arr_RecItem.emplace_back().SimpleTD);
}

namespace {

// The attributes of a record item: subindex (1 when missing or not a number) and bit
// offset, the first of each name counting. True when the item declares a namespace prefix.
bool read_record_item_attributes(pugi::xml_node node, TRecordItem& item) {
    // SubIndex is set to 1 before the loop, so a missing or unconvertible subindex keeps 1.
    // std::exchange marks the first attribute of a name as seen: with subindex="3" subindex="5"
    // the item gets 3.
    item.SubIndex = 1;
    bool subindexSeen = false, offsetSeen = false, declares = false;
    for_each_attribute(node, [&](const char* name, pugi::xml_attribute a) {
        if (is_name(name, "subindex") && !std::exchange(subindexSeen, true))
            to_integer(a.value(), item.SubIndex);
        else if (is_name(name, "bitOffset") && !std::exchange(offsetSeen, true))
            to_integer(a.value(), item.BitOffset);
        else if (is_declaration(name))
            declares = true;
    });
    // The caller uses this flag to decide whether the record's namespace scope still holds for the
    // item's type.
    return declares;
}

// The children a record item is read from, found in one pass; the first of each name counts.
struct RecordItemChildren {
    pugi::xml_node simple, ref, name, description;
};

// One walk over the children replaces four separate lookups; a later child with a name already
// found is ignored.
RecordItemChildren record_item_children(pugi::xml_node node) {
    RecordItemChildren found;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        const char* n = c.name();
        if (is_name(n, "SimpleDatatype")) {
            if (!found.simple) found.simple = c;
        } else if (is_name(n, "Name")) {
            if (!found.name) found.name = c;
        } else if (is_name(n, "Description")) {
            if (!found.description) found.description = c;
        } else if (is_name(n, "DatatypeRef")) {
            if (!found.ref) found.ref = c;
        }
    }
    return found;
}

} // namespace

// Two bounds apply here: at most 255 items in one record, and a running total across the file. The
// total grows before the items are read, so items that are later dropped still count and the total
// stays an upper limit.
bool IoddReader::record_fits(const TComplexDataType& record, std::size_t items) {
    if (items > Max_Record_Items) {
        fail("The record data type \"" + shown(record.Id) + "\" has " + std::to_string(items) +
             " items; an IO-Link record holds at most " + std::to_string(Max_Record_Items) + ".");
        return false;
    }
    recordItems_ += items;
    return fits(recordItems_, Max_All_Record_Items, "record items");
}

void IoddReader::read_record(pugi::xml_node node, TComplexDataType& record, const char* bitLength,
                             pugi::xml_node within) {
    record.ActualComplexDataType = acdtRecordT;
    // BitLength keeps its default when the attribute is missing.
    if (bitLength) to_integer(bitLength, record.BitLength);
    const std::size_t count = element_count(node);
    // Checking before the reserve keeps it at 255 items or fewer.
    if (!record_fits(record, count)) return;
    record.Arr_RecItem.reserve(count);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!is_entry(child)) continue;
        // Built in place, and taken back when the item has no usable type.
        if (!read_record_item(child, record.Arr_RecItem.emplace_back(), within))
            record.Arr_RecItem.pop_back();
    }
}

bool IoddReader::read_record_item(pugi::xml_node node, TRecordItem& item, pugi::xml_node within) {
    const bool declares = read_record_item_attributes(node, item);
    const RecordItemChildren children = record_item_children(node);
    if (children.simple) {
        // Unless the item declares a prefix, the record's own scope is the item type's.
        const TActualSimpleDataType kind =
            simple_kind(xsi_type(children.simple, declares ? pugi::xml_node() : within));
        // A nested type that is not simple, for example ArrayT, drops the item.
        if (kind == asdtNONE) return false;
        decode_simple(children.simple, kind, item.SimpleTD);
    } else if (children.ref) {
        // Only the referenced id is stored here.
        item.SimpleTD.IsSimpleDataRef = true;
        read_text(children.ref, "datatypeId", item.SimpleTD.DataTypeId);
    } else {
        // An item that has neither a SimpleDatatype nor a DatatypeRef child is dropped.
        return false;
    }
    if (children.name) read_text(children.name, "textId", item.Name);
    if (children.description) read_text(children.description, "textId", item.Description);
    return true;
}

void IoddReader::decode_simple(pugi::xml_node node, TActualSimpleDataType kind,
                               TSimpleDataType& t) {
    static constexpr std::array<std::string_view, 4> names = {"id", "bitLength", "fixedLength",
                                                              "encoding"};
    const auto [id, bitLength, fixedLength, encoding] = attribute_values(node, names);
    if (id) t.Id = id;
    t.ActualSimpleDataType = kind;
    // Only boolean, integer and float kinds read SingleValue and ValueRange children. String,
    // octet-string and time kinds ignore their children.
    bool permitted = false;
    switch (kind) {
    case asdtBooleanT:
    case asdtFloat32T:
        permitted = true;
        break;
    case asdtUIntegerT:
    case asdtIntegerT:
        if (bitLength) to_integer(bitLength, t.BitLength);
        permitted = true;
        break;
    case asdtStringT:
    case asdtOctetStringT: {
        // The file counts bytes; the model holds bits. A count whose bits do not fit
        // 32 bits does not convert.
        std::uint32_t bytes = 0;
        if (fixedLength) to_integer(fixedLength, bytes);
        // For example, fixedLength 16 gives 128 bits. From 536870912 bytes upward the bits would
        // pass 32 bits, so FixedLength keeps its earlier value.
        if (bytes <= UINT32_MAX / 8) t.FixedLength = bytes * 8;
        // Encodig is kept only for StringT; an OctetStringT ignores the attribute.
        if (kind == asdtStringT && encoding) t.Encodig = encoding;
        break;
    }
    case asdtTimeT:
    case asdtTimeSpanT:
    case asdtNONE:
        break;
    }
    if (!permitted) return;
    // The file-wide total grows by every entry child before any is read, so one oversized type
    // fails the whole read before its values are built.
    permittedValues_ += element_count(node);
    if (!fits(permittedValues_, Max_All_Permitted_Values, "permitted values")) return;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (is_entry(child)) read_single_value(child, kind, t.SingleValueRange);
}

void IoddReader::read_single_value(pugi::xml_node node, TActualSimpleDataType kind,
                                   std::vector<TSingleValue>& into) {
    const bool integer = kind == asdtUIntegerT || kind == asdtIntegerT;
    const char* name = node.name();
    if (loose_is(name, "SINGLEVALUE")) {
        if (kind == asdtBooleanT) {
            into.push_back(TBooleanValueT{flag(node, "value"), {}});
        } else if (integer) {
            TIntegerValueRangeT v;
            to_integer(node.attribute("value").value(), v.Value);
            into.push_back(std::move(v));
        } else {
            // The first field is 1 for a single value and 0 for a range, with the unused bounds or
            // value left at zero.
            into.push_back(
                TFloat32ValueRangeT{1, to_float(node.attribute("value").value()), 0, 0, {}});
        }
    } else if (loose_is(name, "VALUERANGE")) {
        // Boolean ranges are skipped and nothing is pushed; the early return also keeps the Name
        // step below from labelling an earlier entry.
        if (kind == asdtBooleanT) return;
        if (integer) {
            TIntegerValueRangeT v;
            v.ValueType = 0;
            // The mutable captures `lower` and `upper` keep the first lowerValue and upperValue,
            // so a repeated attribute is ignored, as with record items.
            for_each_attribute(node, [&, lower = false, upper = false](
                                         const char* attribute, pugi::xml_attribute a) mutable {
                if (is_name(attribute, "lowerValue") && !std::exchange(lower, true))
                    to_integer(a.value(), v.LowerValue);
                else if (is_name(attribute, "upperValue") && !std::exchange(upper, true))
                    to_integer(a.value(), v.UpperValue);
            });
            into.push_back(std::move(v));
        } else {
            into.push_back(TFloat32ValueRangeT{0,
                                               0,
                                               to_float(node.attribute("lowerValue").value()),
                                               to_float(node.attribute("upperValue").value()),
                                               {}});
        }
    } else {
        // Any other child adds nothing and returns early, so into.back() below always refers to
        // the value pushed by this call.
        return;
    }
    // std::visit writes the label's textId into whichever alternative was just pushed. A Name
    // without a textId leaves the name empty.
    if (const pugi::xml_node label = node.child("Name"))
        if (const pugi::xml_attribute id = label.attribute("textId"))
            std::visit([&](auto& v) { v.Name = id.value(); }, into.back());
}

} // namespace kestrion::iodd_detail
