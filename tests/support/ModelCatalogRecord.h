/*
 * Builds the expected CatalogRecord for one device description by reading the whole XML into a
 * TIODD and taking each field from that model. Any failing stage stops with only File and Problem
 * set: the XML parse, a root element other than IODevice, or the reader. Names fall back from the
 * device name to the first variant's name, then to the file's last path part. With find_icon
 * given, the icon is the first variant icon it resolves.
 */
#pragma once
// A catalog entry as the device model's quick read gives it (the whole identity and text
// tables read into a TIODD): what read_catalog_record, which reads only what an entry
// shows, must agree with field by field, refusals included.
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/CatalogIndex.h"
#include "iodd/IoddReader.h"

namespace kestrion::test {

inline CatalogRecord
model_catalog_record(std::string bytes, std::string file,
                     const std::function<std::string(const std::string&)>& find_icon = {},
                     const std::string& textLanguage = {},
                     const std::filesystem::path& folder = {}) {
    CatalogRecord record;
    record.File = std::move(file);
    TIODD model;
    model.Text_Language = textLanguage;
    pugi::xml_document doc;
    if (Result parsed = iodd_detail::parse_in_place(doc, bytes); !parsed) {
        record.Problem = parsed.message();
        return record;
    }
    const pugi::xml_node root = iodd_detail::top_element(doc);
    if (std::string_view(root.name()) != "IODevice") {
        record.Problem = "not an IODD device description";
        return record;
    }
    iodd_detail::IoddReader reader(model);
    reader.read_device(root, true);
    if (reader.failed()) {
        record.Problem = reader.failure();
        return record;
    }
    model.build_indexes();
    if (!folder.empty()) model.Read_Language_File_Beside(folder / text_path(record.File));
    const pugi::xml_node info = root.child("DocumentInfo");
    record.DocumentVersion = info.attribute("version").value();
    // Release date and profile revision are trimmed, while the document version is kept exactly as
    // written.
    record.ReleaseDate = trim(info.attribute("releaseDate").value());
    record.IoddVersion = trim(root.child("ProfileHeader").child("ProfileRevision").text().get());
    const TDeviceIdentity& identity = model.ProfileBody.DeviceIdentity;
    record.VendorId = identity.FVendorId;
    record.DeviceId = identity.FDeviceId;
    record.Vendor = model.Shown_Text(false, identity.FVendorName);
    record.DeviceName = model.Shown_Text(false, identity.FDeviceName);
    for (const TDeviceVariant& v : identity.DeviceVariant_List)
        record.Variants.push_back({model.Shown_Text(false, v.FName), v.FProductId});
    // A blank device name falls back to the first variant's name; a name of " " with a variant "A"
    // gives "A".
    if (trim(record.DeviceName).empty() && !record.Variants.empty())
        record.DeviceName = record.Variants.front().Name;
    // If the name is still blank, the file name after the last slash is used, so "dir/dev.xml"
    // gives "dev.xml".
    if (trim(record.DeviceName).empty()) {
        const std::size_t slash = record.File.rfind('/');
        record.DeviceName =
            slash == std::string::npos ? record.File : record.File.substr(slash + 1);
    }
    if (find_icon) {
        const std::size_t slash = record.File.rfind('/');
        // The folder part keeps its trailing slash, so place + icon needs no separator; an entry
        // with no slash looks up the icon name alone.
        const std::string place =
            slash == std::string::npos ? "" : record.File.substr(0, slash + 1);
        for (const TDeviceVariant& v : identity.DeviceVariant_List) {
            const std::string icon = std::string(trim(v.FDeviceIcon));
            // Icons containing ".." or starting with a slash are skipped, so only names under the
            // entry's folder are looked up.
            if (icon.empty() || icon.find("..") != std::string::npos || icon.front() == '/')
                continue;
            // An empty result means not found, and the next variant is tried; the first icon found
            // wins.
            if (std::string found = find_icon(place + icon); !found.empty()) {
                record.Icon = std::move(found);
                break;
            }
        }
    }
    return record;
}

} // namespace kestrion::test
