/*
 * Reads IODD device description XML into a TIODD model. Each public TIODD entry parses the bytes
 * and hands the top element to an IoddReader, which fills the model section by section and stops
 * when something fails. decode fills a fresh model and swaps it in only on success; on failure it
 * clears the target, keeping StandardDef_Path and Text_Language. A full read also loads, through a
 * cache, the standard definitions matching the profile revision and their language file. Shown
 * texts come from the device's own Language element or from a "<name>-<code>.xml" file beside it.
 */
#include "iodd/IoddReader.h"

#include "base/PathText.h"
#include "iodd/IoddXml.h"
#include "iodd/StandardDefCache.h"
#include "platform/FileRead.h"
#include "texts/IoddLanguageCode.h"
#include "xml/XmlText.h"

#include <algorithm>

namespace kestrion {

using namespace iodd_xml;
using iodd_detail::IoddReader;

namespace {

// Revision "1.1" selects the first file; every other revision, or none, selects the second.
constexpr const char* kStdDef11 = "IODD-StandardDefinitions1.1.xml";
constexpr const char* kStdDef101 = "IODD-StandardDefinitions1.0.1.xml";

// A missing child reads as an empty string.
std::string header_text(pugi::xml_node header, const char* name) {
    return child_text(header, name).value_or(std::string());
}

} // namespace

namespace iodd_detail {

Result parse_in_place(pugi::xml_document& doc, std::string& bytes) {
    // Strict, without comments or blank text; nothing is loaded from outside the buffer.
    if (Result loaded = load_xml_in_place(doc, bytes); !loaded) return loaded;
    return {};
}

pugi::xml_node top_element(const pugi::xml_document& doc) {
    return first_element(doc);
}

// Builds a one-line excerpt for messages. Bytes below 0x20, DEL, and C1 controls encoded as C2
// 80..9F each become a single space. The output stops once it reaches 100 bytes.
std::string shown(std::string_view fileText) {
    constexpr std::size_t Longest = 100;
    std::string out;
    std::size_t i = 0;
    for (; i < fileText.size() && out.size() < Longest; ++i) {
        const auto c = static_cast<unsigned char>(fileText[i]);
        const auto next = i + 1 < fileText.size() ? static_cast<unsigned char>(fileText[i + 1]) : 0;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += ' '; // a control character of the second block (NEL and its kin)
            ++i;
        } else {
            out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        }
    }
    // When text was cut off, trailing continuation bytes and then a lead byte are removed, so no
    // partial UTF-8 sequence precedes the "...".
    if (i < fileText.size()) {
        // Cut at a character boundary.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out;
}

std::string too_many(std::size_t limit, const std::string& what) {
    return "The file has more than " + std::to_string(limit) + " " + what +
           "; no device description has that many.";
}

bool IoddReader::fits(std::size_t count, std::size_t limit, const std::string& what) {
    // A count equal to the limit still fits; above it, the read fails with too_many's message.
    if (count <= limit) return true;
    fail(too_many(limit, what));
    return false;
}

void IoddReader::read_device(pugi::xml_node root, bool simple) {
    // The header is a handful of elements and says which revision the file follows,
    // which a quick look wants to show as well.
    profile_header(root);
    // A simple read skips document info, standard definitions, the device function and the
    // physical layer. It still reads the header, the identity and the primary texts.
    if (!simple) {
        document_info(root);
        standard_definitions();
        if (failed()) return;
    }
    if (const pugi::xml_node body = root.child("ProfileBody")) {
        device_identity(body);
        if (!simple)
            if (const pugi::xml_node function = body.child("DeviceFunction"))
                device_function(function);
        if (failed()) return;
    }
    if (const pugi::xml_node texts = root.child("ExternalTextCollection")) {
        read_texts(texts, m_.ExtTextCol, false);
        // The shown language is chosen only after the primary texts were read without failure.
        if (!failed()) read_shown_language(texts);
    }
    if (!simple && !failed()) physical_layer(root);
}

void IoddReader::read_timing(pugi::xml_node root) {
    // Only the header, which selects nothing here, and the physical layer are read. A missing
    // physical layer fails the read.
    profile_header(root);
    physical_layer(root);
}

void IoddReader::document_info(pugi::xml_node root) {
    const pugi::xml_node info = root.child("DocumentInfo");
    read_text(info, "version", m_.DocumentInfo.FVersion);
    read_text(info, "releaseDate", m_.DocumentInfo.FReleaseDate);
    read_text(info, "copyright", m_.DocumentInfo.FCopyright);
}

void IoddReader::profile_header(pugi::xml_node root) {
    const pugi::xml_node header = root.child("ProfileHeader");
    if (!header) return;
    TProfileHeader& h = m_.ProfileHeader;
    h.FProfileIdentification = header_text(header, "ProfileIdentification");
    // Any text other than exactly "1.1", including a missing header text, counts as revision
    // 1.0.1.
    h.FProfileRevision = header_text(header, "ProfileRevision") == "1.1" ? prPR11 : prPR10;
    h.FProfileName = header_text(header, "ProfileName");
    h.FProfileSource = header_text(header, "ProfileSource");
    h.FProfileClassID = header_text(header, "ProfileClassID");
    // ISO15745Reference is optional; without it those three fields stay as they were.
    if (const pugi::xml_node iso = header.child("ISO15745Reference")) {
        h.FISO15745Part = header_text(iso, "ISO15745Part");
        h.FISO15745Edition = header_text(iso, "ISO15745Edition");
        h.FProfileTechnology = header_text(iso, "ProfileTechnology");
    }
}

namespace {

// Reads one standard-definitions file into `into`. Missing or Unreadable when the file
// cannot be had, Malformed or Unusable when what it holds cannot serve.
Result load_standard_definitions(const std::filesystem::path& file, StandardDefinitions& into) {
    auto bytes = read_file(file);
    if (!bytes) return bytes.result();
    pugi::xml_document doc;
    if (Result parsed = parse_in_place(doc, *bytes); !parsed)
        return std::move(parsed).in_file(path_text(file));
    // A separate reader fills a scratch model, and only its standard collections are moved out, so
    // the device model is not touched.
    TIODD scratch;
    IoddReader standard(scratch);
    standard.read_standard_definitions(top_element(doc));
    if (standard.failed()) return Result::unusable(standard.failure(), {path_text(file), {}, {}});
    scratch.build_indexes();
    into.texts = std::move(scratch.SD_ExtTextCol);
    into.types = std::move(scratch.SD_DataTypeCollection);
    into.variables = std::move(scratch.SD_VariableCollection);
    into.events = std::move(scratch.SD_EventCollection);
    return {};
}

// Reads the texts in `language` of a language file of the standard definitions into
// `into.texts`, as a device's language file is read.
Result load_standard_language(const std::filesystem::path& file, const std::string& language,
                              StandardDefinitions& into) {
    auto bytes = read_file(file);
    if (!bytes) return bytes.result();
    TIODD scratch;
    // The scratch's language selects which Language element Read_Language_Document takes; its
    // shown texts become the standard texts.
    scratch.Text_Language = language;
    if (Result read = scratch.Read_Language_Document(*bytes); !read)
        return std::move(read).in_file(path_text(file));
    into.texts = std::move(scratch.Shown_ExtTextCol);
    return {};
}

// "not well-formed XML: ... (at byte 12)": a failure's reason with its place in the file.
std::string reason_with_offset(const Result& r) {
    // Without an offset, the reason is returned unchanged.
    if (!r.where().offset) return r.reason();
    return r.reason() + " (at byte " + std::to_string(*r.where().offset) + ")";
}

} // namespace

void IoddReader::standard_definitions() {
    const char* name = m_.ProfileHeader.FProfileRevision == prPR11 ? kStdDef11 : kStdDef101;
    const std::filesystem::path file = m_.StandardDef_Path / name;
    Result problem;
    // The loader is handed to cached_standard_definitions together with `problem`, which holds the
    // failure when no definitions come back.
    const auto definitions = cached_standard_definitions(
        file, [&](StandardDefinitions& into) { return load_standard_definitions(file, into); },
        problem);
    if (!definitions) {
        // A file that is not there, or that the system will not let us read, leaves the
        // standard references finding nothing; the caller learns why from the model.
        if (problem.kind() == Result::Kind::Missing || problem.kind() == Result::Kind::Unreadable) {
            m_.StandardDef_Problem = std::move(problem);
            return;
        }
        // One that was read and cannot serve would silently drop what the device refers to.
        return fail(std::string("The standard definitions file ") + name +
                    " cannot be used: " + reason_with_offset(problem));
    }
    // Copies: a model owns its collections. The events themselves are shared.
    m_.SD_ExtTextCol = definitions->texts;
    // The types, variables and events are assigned the same way as the texts.
    m_.SD_DataTypeCollection = definitions->types;
    m_.SD_VariableCollection = definitions->variables;
    m_.SD_EventCollection = definitions->events;
    // This runs only once definitions are present.
    standard_language(file);
}

void IoddReader::standard_language(const std::filesystem::path& file) {
    // Nothing is loaded when no language is asked for or when it equals the standard file's
    // primary language.
    if (m_.Text_Language.empty() ||
        same_language(m_.SD_ExtTextCol.FLang_Code_Primary, m_.Text_Language))
        return;
    // Named as device language files are. One that is missing or cannot serve leaves the
    // standard texts in the primary language.
    for (const std::filesystem::path& language : language_file_names(file, m_.Text_Language)) {
        // The lowercase-code name is tried before the uppercase one; the first that loads wins,
        // and each path is cached on its own.
        Result problem;
        const auto texts = cached_standard_definitions(
            language,
            [&](StandardDefinitions& into) {
                return load_standard_language(language, m_.Text_Language, into);
            },
            problem);
        if (texts) {
            m_.SD_Shown_ExtTextCol = texts->texts;
            return;
        }
    }
}

void IoddReader::read_standard_definitions(pugi::xml_node root) {
    if (std::string_view(root.name()) != "IODDStandardDefinitions")
        return fail("The standard definitions file has no IODDStandardDefinitions element.");
    if (const pugi::xml_node texts = root.child("ExternalTextCollection"))
        read_texts(texts, m_.SD_ExtTextCol, true);
    m_.SD_DataTypeCollection.ListDataType.clear();
    read_datatype_collection(root.child("DatatypeCollection"), m_.SD_DataTypeCollection);
    read_variable_collection(root.child("VariableCollection"), m_.SD_VariableCollection);
    const pugi::xml_node events = root.child("EventCollection");
    // Too many events fail the read before any is read.
    if (!fits(element_count(events), Max_Events, "events")) return;
    for (pugi::xml_node child : events.children()) {
        // Standard references inside the standard file point nowhere; they are dropped.
        if (!is_entry(child) || !loose_is(child.name(), "EVENT")) continue;
        if (TEventRef event = read_event(child)) m_.SD_EventCollection.Event_List.push_back(event);
    }
}

// Without a DeviceIdentity element the identity stays empty.
void IoddReader::device_identity(pugi::xml_node body) {
    const pugi::xml_node identity = body.child("DeviceIdentity");
    if (!identity) return;
    TDeviceIdentity& d = m_.ProfileBody.DeviceIdentity;
    read_text(identity, "vendorId", d.FVendorId);
    read_text(identity, "vendorName", d.FVendorName);
    read_text(identity, "deviceId", d.FDeviceId);
    d.FVendorText = text_id(identity, "VendorText");
    d.FVendorUrl = text_id(identity, "VendorUrl");
    d.FVendorLogo = text_of(identity.child("VendorLogo"), "name");
    d.FDeviceName = text_id(identity, "DeviceName");
    d.FDeviceFamily = text_id(identity, "DeviceFamily");
    const pugi::xml_node variants = identity.child("DeviceVariantCollection");
    // More variants than the limit fail the read, and no variant is added.
    if (!fits(element_count(variants), Max_Device_Variants, "device variants")) return;
    for (pugi::xml_node v : variants.children("DeviceVariant")) {
        TDeviceVariant& variant = d.DeviceVariant_List.emplace_back();
        read_text(v, "productId", variant.FProductId);
        read_text(v, "deviceSymbol", variant.FDeviceSymbol);
        read_text(v, "deviceIcon", variant.FDeviceIcon);
        // IODD 1.0.1 names the variant's texts ProductName and ProductText.
        variant.FName = text_id(v, v.child("Name") ? "Name" : "ProductName");
        variant.FDescription = text_id(v, v.child("Description") ? "Description" : "ProductText");
    }
}

void IoddReader::device_function(pugi::xml_node function) {
    TDeviceFunction& f = m_.ProfileBody.DeviceFunction;
    if (const pugi::xml_node features = function.child("Features")) {
        f.Features.FBlockParameter = flag(features, "blockParameter");
        f.Features.FDataStorage = flag(features, "dataStorage");
        if (const pugi::xml_node locks = features.child("SupportedAccessLocks")) {
            f.Features.FSAL_LocalUserInterface = flag(locks, "localUserInterface");
            f.Features.FSAL_DataStorage = flag(locks, "dataStorage");
            f.Features.FSAL_Parameter = flag(locks, "parameter");
            f.Features.FSAL_LocalParameterization = flag(locks, "localParameterization");
        }
    }
    read_datatype_collection(function.child("DatatypeCollection"), f.DataTypeCollection);
    read_variable_collection(function.child("VariableCollection"), f.VariableCollection);
    read_process_data(function.child("ProcessDataCollection"));
    const pugi::xml_node events = function.child("EventCollection");
    if (!fits(element_count(events), Max_Events, "events")) return;
    for (pugi::xml_node child : events.children()) {
        if (!is_entry(child)) continue;
        TEventRef event = read_event(child);
        if (!event) continue;
        // Elements named STDEVENTREF go to the standard-reference list, and every other entry goes
        // to the event list.
        auto& list = loose_is(child.name(), "STDEVENTREF") ? f.EventCollection.StdEventRef_List
                                                           : f.EventCollection.Event_List;
        list.push_back(std::move(event));
    }
    // The user interface is read only when nothing before it failed.
    if (failed()) return;
    read_process_data_refs(function.child("UserInterface"));
    read_menus(function.child("UserInterface"));
}

void IoddReader::read_texts(pugi::xml_node collection, TExtTextCol& into, bool onlyTextElements) {
    const pugi::xml_node primary = collection.child("PrimaryLanguage");
    // A text collection without PrimaryLanguage fails the read.
    if (!primary) return fail(std::string(No_Primary_Language));
    // The xml prefix is bound to the XML namespace by definition; no declaration to check.
    into.FLang_Code_Primary = primary.attribute("xml:lang").value();
    read_text_entries(primary, into, onlyTextElements);
}

void IoddReader::read_text_entries(pugi::xml_node language, TExtTextCol& into,
                                   bool onlyTextElements) {
    // Existing texts are erased first, so each call replaces the collection rather than adding to
    // it.
    into.Erase_All();
    const std::size_t count = element_count(language);
    if (!fits(count, Max_Texts, "texts in one language")) return;
    // Texts of real devices average under 48 characters; the guess spares regrowth, and is
    // capped so that a file of empty elements does not reserve for texts it lacks.
    into.reserve(count, std::min<std::size_t>(count * 48, Max_Text_Reserve));
    for (pugi::xml_node text = language.first_child(); text; text = text.next_sibling()) {
        if (!is_entry(text)) continue;
        if (onlyTextElements && !is_name(text.name(), "Text")) continue;
        const char* id = nullptr;
        const char* value = nullptr;
        for (pugi::xml_attribute a = text.first_attribute(); a; a = a.next_attribute()) {
            // The first id and the first value attribute are kept. One that is missing is added as
            // an empty string, so the text still counts.
            const char* name = a.name();
            if (!id && is_name(name, "id"))
                id = a.value();
            else if (!value && is_name(name, "value"))
                value = a.value();
        }
        into.Add(id ? id : "", value ? value : "");
    }
}

void IoddReader::read_shown_language(pugi::xml_node collection) {
    // The list starts with the primary code, followed by every Language code in document order,
    // whether chosen or not.
    m_.Text_Languages.assign(1, m_.ExtTextCol.FLang_Code_Primary);
    pugi::xml_node chosen;
    for (pugi::xml_node language = collection.child("Language"); language;
         language = language.next_sibling("Language")) {
        const char* code = language.attribute("xml:lang").value();
        m_.Text_Languages.emplace_back(code);
        // The first Language that matches the asked-for language is the one chosen.
        if (!chosen && same_language(code, m_.Text_Language)) chosen = language;
    }
    // The primary language is read already; a device that repeats it as another changes
    // nothing shown.
    if (!chosen || same_language(m_.ExtTextCol.FLang_Code_Primary, m_.Text_Language)) return;
    // This fills the shown texts, while the primary texts stay in ExtTextCol.
    read_text_entries(chosen, m_.Shown_ExtTextCol, false);
}

void IoddReader::read_language_document(pugi::xml_node root) {
    if (std::string_view(root.name()) != "ExternalTextDocument")
        return fail("The file is not a language file of a device: its top element is " +
                    shown(root.name()) + ", not ExternalTextDocument.");
    for (pugi::xml_node language = root.child("Language"); language;
         language = language.next_sibling("Language")) {
        const char* code = language.attribute("xml:lang").value();
        // Only the first matching Language is read. Its code is recorded only if reading it did
        // not fail.
        if (!same_language(code, m_.Text_Language)) continue;
        read_text_entries(language, m_.Shown_ExtTextCol, false);
        if (!failed()) m_.Text_Languages.emplace_back(code);
        return;
    }
    // A file with no matching language fails, even if it holds other languages.
    fail("The language file has no texts in the language \"" + shown(m_.Text_Language) + "\".");
}

void IoddReader::physical_layer(pugi::xml_node root) {
    const pugi::xml_node layer =
        root.child("CommNetworkProfile").child("TransportLayers").child("PhysicalLayer");
    if (!layer)
        return fail("The file describes no physical layer "
                    "(CommNetworkProfile/TransportLayers/PhysicalLayer is missing).");
    TPhysicalLayer& p = m_.PhysicalLayer;
    read_text(layer, "bitrate", p.fBitRate);
    // Both attribute names are read into the same field, baudrate after bitrate.
    read_text(layer, "baudrate", p.fBitRate);
    read_text(layer, "minCycleTime", p.fMinCycleTime);
    if (const pugi::xml_attribute sio = layer.attribute("sioSupported"))
        p.fSIOSupported = ascii_lower(trim(sio.value())) == "true";
    read_text(layer, "mSequenceCapability", p.fMSequenceCapability);
}

} // namespace iodd_detail

namespace {

// Empties the model; where the standard definitions live is the caller's setting.
void clear_model(TIODD& model) {
    std::filesystem::path keep = std::move(model.StandardDef_Path);
    std::string language = std::move(model.Text_Language);
    model = TIODD();
    model.StandardDef_Path = std::move(keep);
    model.Text_Language = std::move(language);
}

// How much of a device file is read.
enum class Depth { Full, Simple, Timing };

// Reads into a fresh model and hands it over only when the whole read worked, so that a
// failed read never leaves half a device in use.
Result decode(TIODD& target, std::string& bytes, Depth depth, const std::filesystem::path& file) {
    // The fresh model carries over the caller's two settings, so standard definitions and
    // languages resolve as the target would.
    TIODD fresh;
    fresh.StandardDef_Path = target.StandardDef_Path;
    fresh.Text_Language = target.Text_Language;
    const Where where{path_text(file), {}, {}};
    // Any failure clears the target, so the previous device is dropped rather than kept.
    const auto failed = [&](Result why) {
        clear_model(target);
        return std::move(why).in_file(path_text(file));
    };
    {
        pugi::xml_document doc;
        if (Result parsed = iodd_detail::parse_in_place(doc, bytes); !parsed)
            return failed(std::move(parsed));
        const pugi::xml_node root = iodd_detail::top_element(doc);
        // The top element must be exactly "IODevice", with no prefix.
        if (std::string_view(root.name()) != "IODevice")
            return failed(Result::unusable(
                std::string("The file is not an IODD device description: its top element is ") +
                    iodd_detail::shown(root.name()) + ", not IODevice.",
                where));
        fresh.IODD_FileName = file;
        IoddReader reader(fresh);
        if (depth == Depth::Timing)
            reader.read_timing(root);
        else
            reader.read_device(root, depth == Depth::Simple);
        if (reader.failed()) return failed(Result::unusable(reader.failure(), where));
    } // the document goes here: the model keeps no XML
    // Indexes are built only after the XML document is gone, and only on success.
    fresh.build_indexes();
    target = std::move(fresh);
    return {};
}

// "cannot be read: Permission denied": a refused read in the words the user is shown.
Result refused_read(const Result& read) {
    // The kind and place are kept; only the reason is reworded.
    return Result::failure(read.kind(), "cannot be read: " + read.reason(), read.where());
}

Result decode_file(TIODD& target, const std::filesystem::path& file, Depth depth) {
    // Refuses folders, FIFOs and devices before opening them, and files past the limit
    // unread.
    auto bytes = read_file(file, Max_File_Size);
    if (!bytes) {
        // A refused read also empties the model.
        clear_model(target);
        return refused_read(bytes.result());
    }
    return decode(target, *bytes, depth, file);
}

} // namespace

Result TIODD::Decode_IODD(const std::filesystem::path& file, bool Simple_Decode) {
    Result read = decode_file(*this, file, Simple_Decode ? Depth::Simple : Depth::Full);
    // A language file beside the device is looked for only after a successful read.
    if (read) Read_Language_File_Beside(file);
    return read;
}

std::vector<std::filesystem::path>
iodd_detail::language_file_names(const std::filesystem::path& file, const std::string& code) {
    // Yields "<stem>-<code>.xml" and then the same with the code in uppercase: "dir/Dev.xml" with
    // "de" gives "dir/Dev-de.xml" and "dir/Dev-DE.xml". A code that is already uppercase gives the
    // same path twice.
    std::string upper = code;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::vector<std::filesystem::path> names;
    for (const std::string& each : {code, upper}) {
        std::string suffix = "-";
        suffix.append(each).append(".xml");
        std::filesystem::path name = file.parent_path() / file.stem();
        name += text_path(suffix);
        names.push_back(std::move(name));
    }
    return names;
}

void TIODD::Read_Language_File_Beside(const std::filesystem::path& iodd_file) {
    // Nothing is done when no language is asked for, when the device's own Language element
    // already filled the shown texts, or when the primary language is the one asked for.
    if (Text_Language.empty() || Shown_ExtTextCol.size() > 0 ||
        same_language(ExtTextCol.FLang_Code_Primary, Text_Language))
        return;
    // Packages name them after the device file: "<name>-de.xml", the code in either case.
    for (const std::filesystem::path& candidate :
         iodd_detail::language_file_names(iodd_file, Text_Language)) {
        std::error_code ec;
        // A name that is not a regular file is passed over.
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        auto bytes = read_file(candidate, Max_File_Size);
        // The first candidate that reads and holds the language wins; failures are ignored.
        if (bytes && Read_Language_Document(*bytes)) return;
    }
}

Result TIODD::Read_Language_Document(std::string_view bytes) {
    if (bytes.size() > Max_File_Size)
        return Result::unreadable("cannot be read: larger than " + size_text(Max_File_Size));
    // parse_in_place takes a mutable string, so the view is copied.
    std::string copy(bytes);
    pugi::xml_document doc;
    if (Result parsed = iodd_detail::parse_in_place(doc, copy); !parsed) return parsed;
    // The read goes through a scratch model, so a failure leaves this model's shown texts
    // untouched.
    TIODD scratch;
    scratch.Text_Language = Text_Language;
    IoddReader reader(scratch);
    reader.read_language_document(iodd_detail::top_element(doc));
    if (reader.failed()) return Result::unusable(reader.failure());
    // The shown texts are replaced, and the codes read are appended to Text_Languages.
    Shown_ExtTextCol = std::move(scratch.Shown_ExtTextCol);
    Text_Languages.insert(Text_Languages.end(), scratch.Text_Languages.begin(),
                          scratch.Text_Languages.end());
    return {};
}

Result TIODD::Decode_IODD_Timing(const std::filesystem::path& file) {
    // No language file is looked for after a timing read.
    return decode_file(*this, file, Depth::Timing);
}

Result TIODD::Decode_IODD_Bytes(std::string_view bytes, bool Simple_Decode,
                                const std::filesystem::path& file) {
    // The size is checked before copying; a file that is too large empties the model.
    if (bytes.size() > Max_File_Size) {
        clear_model(*this);
        return Result::unreadable("cannot be read: larger than " + size_text(Max_File_Size),
                                  {path_text(file), {}, {}});
    }
    std::string copy(bytes);
    // `file` only names the model and its failures. No language file beside it is looked for.
    return decode(*this, copy, Simple_Decode ? Depth::Simple : Depth::Full, file);
}

Result TIODD::Read_StandardDef_Bytes(std::string_view bytes) {
    std::string copy(bytes);
    pugi::xml_document doc;
    if (Result parsed = iodd_detail::parse_in_place(doc, copy); !parsed) return parsed;
    // This reads straight into this model rather than a fresh one, so a failed read can leave its
    // standard collections partly filled.
    IoddReader reader(*this);
    reader.read_standard_definitions(iodd_detail::top_element(doc));
    if (reader.failed()) return Result::unusable(reader.failure());
    build_indexes();
    return {};
}

} // namespace kestrion
