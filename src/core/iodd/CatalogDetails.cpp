/*
 * Reads what the catalog shows of one device description file and finds the files that travel with
 * it. Paths are relative to the catalog folder with "/" between folders. confined refuses absolute
 * paths and any path with "..". FolderFiles lists the plain files of the description's folder
 * once, so that pictures and language files can be matched against that list by name.
 * read_catalog_details parses the file with the device reader and fills in versions, variants with
 * pictures, process-data layouts and languages. catalog_companion_files applies the same matching
 * to the names pictures_named_by collects and to the files language_files finds.
 */
#include "iodd/CatalogDetails.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/IoddPackage.h"
#include "iodd/IoddReader.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <set>

namespace kestrion {

namespace fs = std::filesystem;

namespace {

// "a/b/c.xml" -> "a/b/"; "c.xml" -> "".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes the last name and drops its last extension: "a/dev.xml" gives "dev", "x.tar.gz" gives
// "x.tar", and ".hidden" keeps its leading dot whole.
std::string stem_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Whether a relative name stays inside the catalog folder.
bool confined(const std::string& file) {
    // A leading "\" is refused as text, because outside Windows it is no root and the path checks
    // below would let it through.
    if (file.empty() || file.front() == '/' || file.front() == '\\') return false;
    const fs::path path = text_path(file);
    // A root name catches drive forms such as "C:" on Windows.
    if (path.has_root_name() || path.has_root_directory()) return false;
    // Any ".." component is refused, even one that would lead back inside, as in "a/../b.xml".
    return std::none_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; });
}

// The plain files of one folder of the catalog, by name.
class FolderFiles {
public:
    // An error opening or stepping through the folder ends the listing quietly with what was
    // gathered, and entries whose type cannot be read are skipped. The names are sorted so that
    // find can binary-search them.
    FolderFiles(const fs::path& folder, std::string dir) : dir_(std::move(dir)) {
        std::error_code ec;
        for (fs::directory_iterator it(folder / text_path(dir_), ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError)) names_.push_back(path_text(it->path().filename()));
        }
        std::sort(names_.begin(), names_.end());
    }
    const std::vector<std::string>& names() const { return names_; }
    // The file a description names, exactly, else without regard to case; relative to the
    // catalog folder. Empty when it is not there or is no plain name.
    std::string find(std::string_view named) const {
        // The name is trimmed and refused when empty, when unsafe_entry_name reports anything, or
        // when it holds a separator, so a description can only reach files in its own folder.
        const std::string wanted(trim(named));
        if (wanted.empty() || !unsafe_entry_name(wanted).empty() ||
            wanted.find_first_of("/\\") != std::string::npos)
            return {};
        if (std::binary_search(names_.begin(), names_.end(), wanted)) return dir_ + wanted;
        // This is a linear pass over the sorted names, so of names that differ only in case, the
        // first in byte order is taken.
        for (const std::string& n : names_)
            if (iequals(n, wanted)) return dir_ + n;
        return {};
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::vector<std::string> names_;
};

// Language files beside `file`: NAME-xx.xml with an ExternalTextDocument inside, with the
// code from the name.
std::vector<std::pair<std::string, std::string>>
language_files(const fs::path& folder, const FolderFiles& files, const std::string& file) {
    std::vector<std::pair<std::string, std::string>> found;
    // The prefix is lower-cased: for "dir/Dev.xml" it is "dev-".
    const std::string prefix = ascii_lower(stem_of(file) + "-");
    for (const std::string& n : files.names()) {
        const std::string low = ascii_lower(n);
        // At least one character of code is needed: "dev-.xml" is skipped, while "DEV-de.xml"
        // gives the code "de", always lower-case.
        if (!low.starts_with(prefix) || !low.ends_with(".xml") || low.size() <= prefix.size() + 4)
            continue;
        auto bytes = read_file(folder / text_path(files.dir() + n));
        // The file is read whole; an unreadable file or one with another top element is skipped.
        if (!bytes || !xml_top_element_is(*bytes, "ExternalTextDocument")) continue;
        found.emplace_back(files.dir() + n,
                           low.substr(prefix.size(), low.size() - prefix.size() - 4));
    }
    return found;
}

} // namespace

std::vector<std::string> pictures_named_by(std::string_view bytes) {
    std::set<std::string> names;
    pugi::xml_document doc;
    // Text that does not parse gives an empty list rather than an error.
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return {};
    struct Walker : pugi::xml_tree_walker {
        std::set<std::string>* names = nullptr;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) return true;
            for (const char* attribute : {"deviceSymbol", "deviceIcon", "connectionSymbol"})
                if (const pugi::xml_attribute a = node.attribute(attribute))
                    names->insert(a.value());
            // A VendorLogo without a name attribute inserts "", which is removed below together
            // with any empty attribute values.
            if (std::string_view(node.name()) == "VendorLogo")
                names->insert(node.attribute("name").value());
            return true;
        }
    } walker;
    walker.names = &names;
    doc.traverse(walker);
    // The set has already removed duplicates and sorted the names, so the result is unique and
    // ordered.
    names.erase(std::string());
    return {names.begin(), names.end()};
}

std::vector<std::string> catalog_companion_files(const fs::path& folder, const std::string& file,
                                                 std::string_view bytes) {
    std::set<std::string> found;
    // `bytes` are the caller's copy of the description; only the folder listing and the language
    // files are read here.
    if (!confined(file)) return {};
    const FolderFiles files(folder, folder_of(file));
    for (const std::string& picture : pictures_named_by(bytes))
        if (std::string at = files.find(picture); !at.empty()) found.insert(std::move(at));
    for (auto& [language, code] : language_files(folder, files, file))
        found.insert(std::move(language));
    // A picture name that matches the description's own file would list it as its own companion;
    // it is removed.
    found.erase(file);
    return {found.begin(), found.end()};
}

Expected<CatalogDetails> read_catalog_details(const fs::path& folder, const std::string& file,
                                              const std::string& textLanguage) {
    const Where where{file, {}, {}};
    // An unconfined name is refused before anything is read.
    if (!confined(file)) return Result::refused("not a file of the IODD catalog", where);
    auto bytes = read_file(folder / text_path(file));
    if (!bytes) return bytes.result();
    pugi::xml_document doc;
    // Parse errors are tagged with the file so the message names it.
    if (Result parsed = iodd_detail::parse_in_place(doc, *bytes); !parsed)
        return std::move(parsed).in_file(file);
    const pugi::xml_node root = iodd_detail::top_element(doc);
    if (std::string_view(root.name()) != "IODevice")
        return Result::unusable("not an IODD device description", where);
    TIODD model;
    model.Text_Language = textLanguage;
    iodd_detail::IoddReader reader(model);
    reader.read_device(root, true);
    // Process data is read only when the device part succeeded and the collection exists;
    // otherwise the layouts stay empty.
    if (const pugi::xml_node collection =
            root.child("ProfileBody").child("DeviceFunction").child("ProcessDataCollection");
        collection && !reader.failed())
        reader.read_process_data(collection);
    // Any failure of the reader refuses the whole file with the reader's message.
    if (reader.failed()) return Result::unusable(reader.failure(), where);
    model.build_indexes();
    // The Shown_Text calls below run after the indexes are built and the language file beside has
    // been read, so they can take texts from that file.
    model.Read_Language_File_Beside(folder / text_path(file));

    CatalogDetails details;
    const pugi::xml_node info = root.child("DocumentInfo");
    details.DocumentVersion = trim(info.attribute("version").value());
    details.ReleaseDate = trim(info.attribute("releaseDate").value());
    details.IoddVersion = trim(root.child("ProfileHeader").child("ProfileRevision").text().get());

    const FolderFiles files(folder, folder_of(file));
    const TDeviceIdentity& identity = model.ProfileBody.DeviceIdentity;
    // details.Picture takes the first non-empty variant picture: if variant 1 has neither symbol
    // nor icon but variant 2 has a symbol, variant 2's symbol is shown. The vendor logo is used
    // only when no variant has a picture.
    for (const TDeviceVariant& v : identity.DeviceVariant_List) {
        CatalogDetails::Variant& shown = details.Variants.emplace_back();
        shown.ProductId = v.FProductId;
        shown.Name = model.Shown_Text(false, v.FName);
        shown.Description = model.Shown_Text(false, v.FDescription);
        shown.Picture = files.find(v.FDeviceSymbol);
        if (shown.Picture.empty()) shown.Picture = files.find(v.FDeviceIcon);
        if (details.Picture.empty()) details.Picture = shown.Picture;
    }
    if (details.Picture.empty()) details.Picture = files.find(identity.FVendorLogo);

    for (const TProcessData& pd :
         model.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List) {
        CatalogDetails::Layout& size = details.ProcessData.emplace_back();
        // A layout without an input or output part keeps 0 bits for it.
        if (pd.ProcessDataIn) size.InBits = pd.ProcessDataIn->BitLength;
        if (pd.ProcessDataOut) size.OutBits = pd.ProcessDataOut->BitLength;
        if (pd.Condition) {
            size.Condition = pd.Condition->VariableId;
            // A condition on variable "V_Mode", subindex 2 and value 1 reads "V_Mode [2] = 1";
            // with subindex 0 it reads "V_Mode = 1".
            if (pd.Condition->SubIndex != 0)
                size.Condition += " [" + std::to_string(pd.Condition->SubIndex) + "]";
            size.Condition += " = " + std::to_string(pd.Condition->Value);
        }
    }

    // Codes are trimmed, empty ones are skipped, and duplicates are found without regard to case,
    // keeping the first spelling: "en" followed by "EN" keeps "en". The calling order gives the
    // primary language first, then the file's Language elements, then the language files.
    const auto add_language = [&](std::string code) {
        code = std::string(trim(code));
        if (code.empty()) return;
        const bool known = std::any_of(details.Languages.begin(), details.Languages.end(),
                                       [&](const std::string& l) { return iequals(l, code); });
        if (!known) details.Languages.push_back(std::move(code));
    };
    const pugi::xml_node texts = root.child("ExternalTextCollection");
    add_language(texts.child("PrimaryLanguage").attribute("xml:lang").value());
    for (const pugi::xml_node language : texts.children("Language"))
        add_language(language.attribute("xml:lang").value());
    for (auto& [languageFile, code] : language_files(folder, files, file))
        add_language(std::move(code));
    return details;
}

} // namespace kestrion
