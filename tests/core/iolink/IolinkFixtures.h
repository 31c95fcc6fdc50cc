#pragma once
// Small device descriptions written in the tests themselves, read with the small standard
// definitions of tests/data/iodd/stddef.
#include "iodd/TIODD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kestrion::test {

inline const std::filesystem::path IoddData = std::filesystem::path(KESTRION_TEST_DATA) / "iodd";
inline const std::filesystem::path StdDef = IoddData / "stddef";

// A revision 1.1 device around `function` (the DeviceFunction's content) and `texts`
// (Text elements of the primary language).
inline std::string device_xml(const std::string& function, const std::string& texts = "") {
    return R"(<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
           R"(<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>)" +
           function +
           "</DeviceFunction></ProfileBody>"
           R"(<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/>)"
           "</TransportLayers></CommNetworkProfile>"
           R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en">)" +
           texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// One layout whose input part has the type `datatype` (a Datatype element).
inline std::string input_layout(const std::string& datatype, const char* bitLength = "8") {
    return std::string(
               R"(<ProcessDataCollection><ProcessData id="P"><ProcessDataIn id="PI" bitLength=")") +
           bitLength + R"(">)" + datatype +
           "</ProcessDataIn></ProcessData></ProcessDataCollection>";
}

inline std::unique_ptr<TIODD> decode_device(const std::string& bytes) {
    auto d = std::make_unique<TIODD>();
    d->StandardDef_Path = StdDef;
    const Result r = d->Decode_IODD_Bytes(bytes, false);
    EXPECT_TRUE(r.ok()) << r.message();
    return d;
}

} // namespace kestrion::test
