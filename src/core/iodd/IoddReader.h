#pragma once
// The section readers behind TIODD::Decode_IODD. Internal to iodd/.
#include "iodd/IoddXml.h"
#include "iodd/TIODD.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kestrion::iodd_detail {

// IO-Link addresses array elements and record items by a one-byte subindex.
inline constexpr int Max_Array_Count = 255;
inline constexpr std::size_t Max_Record_Items = 255;

// What one file may make the model build. A model entry takes far more memory than the
// few bytes of an empty element, so a file within the size limit could otherwise ask for
// gigabytes. The bounds stand far above any real device (the largest known have some
// hundred variables, texts and menu entries, and a handful of process-data layouts).
inline constexpr std::size_t Max_Variables = 65536; // the index is 16 bits
inline constexpr std::size_t Max_Data_Types = 65536;
inline constexpr std::size_t Max_Events = 65536; // event codes are 16 bits
inline constexpr std::size_t Max_Process_Data = 1024;
// The names a language file of `file` takes beside it, "<name>-de.xml" and "<name>-DE.xml"
// for code "de": device language files in packages and those of the standard definitions.
std::vector<std::filesystem::path> language_file_names(const std::filesystem::path& file,
                                                       const std::string& code);

inline constexpr std::size_t Max_Menus = 65536;
inline constexpr std::size_t Max_Device_Variants = 4096;
// In the whole file, all records and menus together.
inline constexpr std::size_t Max_All_Record_Items = 262144;
inline constexpr std::size_t Max_All_Menu_Entries = 262144;
inline constexpr std::size_t Max_All_Permitted_Values = 1u << 20;
inline constexpr std::size_t Max_Texts = 1u << 20;        // of one language
inline constexpr std::size_t Max_Text_Reserve = 4u << 20; // characters reserved ahead

// Text from the file as a reason shows it: on one line (control characters become
// blanks) and cut short when it is long.
std::string shown(std::string_view fileText);

// Why a file is refused that holds more than `limit` entries of a kind ("device variants").
std::string too_many(std::size_t limit, const std::string& what);
inline constexpr std::string_view No_Primary_Language =
    "The text collection has no primary language (PrimaryLanguage element).";

// Fills one TIODD from parsed documents. The readers take what they find and leave
// defaults for the rest; the first fact that makes the model unusable is kept in
// failure() and ends the read.
class IoddReader {
public:
    explicit IoddReader(TIODD& model) : m_(model) {}

    // Device file: `root` is its IODevice element.
    void read_device(pugi::xml_node root, bool simple);
    // A language file (ExternalTextDocument) of the device: its Language element in the
    // user's language, into Shown_ExtTextCol.
    void read_language_document(pugi::xml_node root);
    // Device file, header and physical layer only: the device's timing.
    void read_timing(pugi::xml_node root);
    // Standard-definitions file: `root` is its top element, whatever its name.
    void read_standard_definitions(pugi::xml_node root);

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // Data types (IoddTypeReader.cpp).
    // `scope`: an ancestor below which no element declares a namespace prefix (see
    // ns_attribute); empty when not known.
    bool read_datatype(pugi::xml_node node, TDataType& type, pugi::xml_node scope = {});
    void read_datatype_collection(pugi::xml_node collection, TDataTypeCollection& into);

    // Device function (IoddFunctionReader.cpp).
    bool read_variable(pugi::xml_node node, TVariable& variable, pugi::xml_node scope = {});
    void read_variable_collection(pugi::xml_node collection, TVariableCollection& into);
    void read_process_data(pugi::xml_node collection);
    TEventRef read_event(pugi::xml_node node);
    void read_menus(pugi::xml_node userInterface);
    void read_process_data_refs(pugi::xml_node userInterface);
    void standard_language(const std::filesystem::path& standardFile);

private:
    // The children a Variable is read from; the first of each name counts.
    struct VariableChildren {
        pugi::xml_node name, description, type, ref;
    };

    void fail(std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
    }
    // Fails when `count` entries of a kind would pass `limit`; true when they fit.
    bool fits(std::size_t count, std::size_t limit, const std::string& what);
    void document_info(pugi::xml_node root);
    void profile_header(pugi::xml_node root);
    void standard_definitions();
    void device_identity(pugi::xml_node body);
    void device_function(pugi::xml_node function);
    void read_texts(pugi::xml_node collection, TExtTextCol& into, bool onlyTextElements);
    void read_text_entries(pugi::xml_node language, TExtTextCol& into, bool onlyTextElements);
    // The Language element of the text collection in the user's language, when there is one.
    void read_shown_language(pugi::xml_node collection);
    void physical_layer(pugi::xml_node root);

    void decode_simple(pugi::xml_node node, TActualSimpleDataType kind, TSimpleDataType& into);
    void read_single_value(pugi::xml_node node, TActualSimpleDataType kind,
                           std::vector<TSingleValue>& into);
    // The count and bitLength attributes come from the caller, which has read them with
    // the type's other attributes (nullptr when missing).
    void read_array(pugi::xml_node node, TComplexDataType& array, const char* count);
    // `within`: the element whose namespace scope holds for the record (see ns_attribute).
    void read_record(pugi::xml_node node, TComplexDataType& record, const char* bitLength,
                     pugi::xml_node within);
    // Fails when a record of `items` items, or the file's records together, pass the bounds.
    bool record_fits(const TComplexDataType& record, std::size_t items);
    // False when the item has no usable type and is dropped.
    bool read_record_item(pugi::xml_node node, TRecordItem& item, pugi::xml_node within);
    bool read_plain_variable(pugi::xml_node node, TVariable& v, pugi::xml_node scope);
    // Finds the children and reads the RecordItemInfo entries; false when there are too many.
    bool read_variable_children(pugi::xml_node node, TVariable& v, VariableChildren& found);
    TProcessDataInOut read_process_data_part(pugi::xml_node node);

    // The xsi type of a node as written ("" when missing); `within` as for ns_attribute.
    const char* xsi_type(pugi::xml_node node, pugi::xml_node scope = {},
                         pugi::xml_node* within = nullptr);

    TIODD& m_;
    std::string failure_;
    iodd_xml::PrefixScopes scopes_;
    // Entries built so far, for the bounds that hold for the whole file.
    std::size_t recordItems_ = 0;
    std::size_t menuEntries_ = 0;
    std::size_t permittedValues_ = 0;
};

// The simple kind an xsi type names (blanks and case aside); asdtNONE for any other.
TActualSimpleDataType simple_kind(const char* kind);

// Parses bytes in place into `doc`; Malformed, with the byte offset, when they are not
// well-formed XML.
Result parse_in_place(pugi::xml_document& doc, std::string& bytes);

// The document's first element, or an empty handle.
pugi::xml_node top_element(const pugi::xml_document& doc);

} // namespace kestrion::iodd_detail
