/*
 * Generates one device description as a single XML string: identity, a variable collection of
 * simple, record and array parameters, one process-data input record and output array, and an
 * event list. Every name and description goes through the `text` helper, which gathers Text
 * elements separately while returning the attribute that refers to them; the gathered texts are
 * appended as the last section once everything else is built. synthetic_parameter_rows derives a
 * row count from the same shape without generating anything.
 */
#pragma once
// Device descriptions larger than any real one, written for benchmarks: many parameters,
// a third of them records and a third arrays, a record of process-data input, an array of
// process-data output and a long event list, every name and description a text of its own.
#include <string>

namespace kestrion::bench {

// Sizes of the generated device; with the defaults the 1500 variables split into 500 simple, 500
// record and 500 array parameters.
struct SyntheticDeviceShape {
    int variables = 1500;   // a third simple, a third records, a third arrays
    int recordItems = 4;    // items of each record variable
    int arrayCount = 4;     // elements of each array variable
    int processDataIn = 32; // record items of the input, a byte each
    int processDataOut = 8; // array elements of the output, a byte each
    int events = 40;
};

// Parameter rows a channel gets from the device: one per variable and one per record
// item or array element.
inline int synthetic_parameter_rows(const SyntheticDeviceShape& shape) {
    // With the defaults: 1500 + 500 × 4 + 500 × 4 = 5500 rows.
    const int third = shape.variables / 3;
    return shape.variables + third * shape.recordItems + third * shape.arrayCount;
}

inline std::string synthetic_device_xml(const std::string& deviceName,
                                        const SyntheticDeviceShape& shape = {}) {
    std::string xml;
    // Reserves a rough 600 bytes per variable up front, 900,000 for the default 1500, so the
    // appends rarely reallocate.
    xml.reserve(static_cast<std::size_t>(shape.variables) * 600);
    std::string texts;
    // Appends a Text element to `texts` and returns the textId attribute that refers to it, so
    // each call both defines and references a text; ids are built from the variable, item or event
    // number, which keeps them distinct.
    const auto text = [&texts](const std::string& id, const std::string& value) {
        texts += "<Text id=\"" + id + "\" value=\"" + value + "\"/>";
        return "textId=\"" + id + "\"";
    };
    xml += "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<IODevice xmlns=\"http://www.io-link.com/IODD/2010/10\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<DocumentInfo version=\"V1.0\" releaseDate=\"2026-01-01\" copyright=\"bench\"/>"
           "<ProfileHeader><ProfileIdentification>IO Device Profile</ProfileIdentification>"
           "<ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>"
           "<DeviceIdentity vendorId=\"888\" vendorName=\"Bench Instruments\" deviceId=\"4711\">"
           "<VendorText " +
           text("TI_VendorText", "Synthetic devices for timing") + "/><DeviceName " +
           text("TI_DeviceName", deviceName) +
           "/><DeviceVariantCollection><DeviceVariant productId=\"B-1\"><Name " +
           text("TI_Variant", deviceName + " standard") +
           "/></DeviceVariant></DeviceVariantCollection></DeviceIdentity><DeviceFunction>"
           "<VariableCollection>";
    const int third = shape.variables / 3;
    for (int v = 0; v < shape.variables; ++v) {
        const std::string n = std::to_string(v);
        // Kind by position: 0 simple, 1 record, 2 array; integer division puts any remainder in
        // the arrays, so 1000 variables give 333, 333 and 334.
        const int kind = v < third ? 0 : v < 2 * third ? 1 : 2;
        // Indexes run from 100, up to 1599 for the defaults.
        xml += "<Variable id=\"V_P" + n + "\" index=\"" + std::to_string(100 + v) +
               "\" accessRights=\"rw\">";
        if (kind == 0) {
            xml += "<Datatype xsi:type=\"UIntegerT\" bitLength=\"16\"/>";
        } else if (kind == 1) {
            // A record's length is 8 bits per item: four items make 32.
            xml += "<Datatype xsi:type=\"RecordT\" bitLength=\"" +
                   std::to_string(8 * shape.recordItems) + "\" subindexAccessSupported=\"true\">";
            for (int i = 0; i < shape.recordItems; ++i) {
                const std::string item = std::to_string(i + 1);
                // Items are laid out from the top: with four items, item 1 sits at bit 24 and item
                // 4 at bit 0.
                xml += "<RecordItem subindex=\"" + item + "\" bitOffset=\"" +
                       std::to_string(8 * (shape.recordItems - 1 - i)) +
                       "\"><SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\"/><Name " +
                       text("TN_R" + n + "_" + item, "Item " + item + " of record " + n) +
                       "/></RecordItem>";
            }
            xml += "</Datatype>";
        } else {
            // Array elements get no texts of their own; only the variable's name and description
            // do.
            xml += "<Datatype xsi:type=\"ArrayT\" count=\"" + std::to_string(shape.arrayCount) +
                   "\" subindexAccessSupported=\"true\"><SimpleDatatype xsi:type=\"UIntegerT\" "
                   "bitLength=\"8\"/></Datatype>";
        }
        xml += "<Name " + text("TN_V" + n, "Parameter " + n) + "/><Description " +
               text("TD_V" + n, "What parameter " + n + " sets on the synthetic device") +
               "/></Variable>";
    }
    // Input length is a byte per item, 256 bits for 32 items, and the record's datatype carries
    // the same length.
    xml += "</VariableCollection><ProcessDataCollection><ProcessData id=\"P_Data\">"
           "<ProcessDataIn id=\"PI_Data\" bitLength=\"" +
           std::to_string(8 * shape.processDataIn) +
           "\"><Datatype xsi:type=\"RecordT\" bitLength=\"" +
           std::to_string(8 * shape.processDataIn) + "\">";
    for (int i = 0; i < shape.processDataIn; ++i) {
        const std::string item = std::to_string(i + 1);
        xml += "<RecordItem subindex=\"" + item + "\" bitOffset=\"" +
               std::to_string(8 * (shape.processDataIn - 1 - i)) +
               "\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name " +
               text("TN_PI" + item, "Input " + item) + "/></RecordItem>";
    }
    // The output is an array of one-byte elements, 64 bits for the default 8.
    xml += "</Datatype><Name " + text("TN_PI", "Inputs") +
           "/></ProcessDataIn><ProcessDataOut id=\"PO_Data\" bitLength=\"" +
           std::to_string(8 * shape.processDataOut) + "\"><Datatype xsi:type=\"ArrayT\" count=\"" +
           std::to_string(shape.processDataOut) +
           "\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/></Datatype><Name " +
           text("TN_PO", "Outputs") +
           "/></ProcessDataOut></ProcessData></ProcessDataCollection><EventCollection>";
    for (int e = 0; e < shape.events; ++e) {
        // to_string writes the code in decimal, so the first event's code and text ids read 20480.
        const std::string code = std::to_string(0x5000 + e);
        xml += "<Event code=\"" + code + "\" type=\"Warning\"><Name " +
               text("TN_E" + code, "Event " + code) + "/><Description " +
               text("TD_E" + code, "Raised when condition " + code + " holds") + "/></Event>";
    }
    // Texts are appended only here, after every `text` call above has run, so the collection holds
    // all of them.
    xml += "</EventCollection></DeviceFunction></ProfileBody><CommNetworkProfile>"
           "<TransportLayers><PhysicalLayer bitrate=\"COM3\" minCycleTime=\"1000\" "
           "sioSupported=\"true\" mSequenceCapability=\"27\"/></TransportLayers>"
           "</CommNetworkProfile><ExternalTextCollection><PrimaryLanguage xml:lang=\"en\">" +
           texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
    return xml;
}

} // namespace kestrion::bench
