/*
 * These tests check the IO-Link-to-BACnet unit table against both standards' own definitions, read
 * from shared files. The IO-Link side comes from an XML file whose Unit elements point to texts by
 * textId. The BACnet side comes from the same tab-separated list the engineering-unit tests use. A
 * second test checks chosen pairs for their match kind and doubt, including codes with no match.
 */
#include "bacnet/IoLinkUnits.h"
#include "bacnet/EngineeringUnits.h"
#include "SharedFiles.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace kestrion {
namespace {

const std::string Shared = KESTRION_SHARED_DIR;

// Code -> name of the IO-Link standard unit definitions (the text of the unit's textId).
std::map<int, std::string> iolink_units(const std::string& file) {
    // A file that is missing or fails to parse yields an empty map, which makes the test below
    // skip rather than fail.
    pugi::xml_document doc;
    std::map<int, std::string> out;
    if (!doc.load_file(file.c_str())) return out;
    const pugi::xml_node root = doc.document_element();
    // Maps each text id to its text. operator[] below gives an empty name to a Unit whose textId
    // has no text.
    std::map<std::string, std::string> texts;
    for (pugi::xml_node t :
         root.child("ExternalTextCollection").child("PrimaryLanguage").children())
        texts.emplace(t.attribute("id").value(), t.attribute("value").value());
    for (pugi::xml_node u : root.child("UnitCollection").children("Unit"))
        out[u.attribute("code").as_int()] = texts[u.attribute("textId").value()];
    return out;
}

// Reads "code<TAB>name" lines and skips blank, '#' and tab-less lines. A repeated code overwrites
// the earlier name.
std::map<int, std::string> bacnet_units(const std::string& file) {
    std::ifstream in(file);
    std::map<int, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        out[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return out;
}

TEST(IoLinkUnits, EveryEntryNamesBothUnitsAsTheirStandardsDo) {
    const auto iolink = iolink_units(Shared + "/iodd/stddef/IODD-StandardUnitDefinitions1.1.xml");
    const auto bacnet = bacnet_units(Shared + "/data/bacnet-units.tsv");
    // Skips unless the IO-Link file gave units and the BACnet list has exactly Num_Eng_Units
    // distinct codes.
    SKIP_WITHOUT_SHARED_FILES(iolink.empty() || bacnet.size() != Num_Eng_Units,
                              "no unit definitions in " << Shared);
    // Starting at 0 also requires every IO-Link code to be positive.
    int previous = 0;
    for (const IoLinkUnit& u : iolink_unit_table()) {
        SCOPED_TRACE(u.iolink);
        EXPECT_GT(u.iolink, previous); // sorted, each code once
        previous = u.iolink;
        ASSERT_TRUE(iolink.count(u.iolink));
        EXPECT_EQ(iolink.at(u.iolink), u.iolinkName);
        ASSERT_TRUE(bacnet.count(u.bacnet));
        EXPECT_EQ(bacnet.at(u.bacnet), u.bacnetName);
        EXPECT_EQ(Desc_Unit(u.bacnet), u.bacnetName);
        // Every entry in the table must be some kind of match; None is kept for codes absent from
        // it.
        EXPECT_NE(u.match, UnitMatch::None);
        // A doubt is said exactly when the user has to choose.
        EXPECT_EQ(u.match == UnitMatch::Choice, u.doubt != UnitDoubt::None);
        // A negative alternative means there is none. A real one must name a listed BACnet code
        // and is allowed only on Choice entries.
        if (u.alternative >= 0) {
            EXPECT_EQ(u.match, UnitMatch::Choice);
            EXPECT_TRUE(bacnet.count(u.alternative));
        }
        // The lookup must find each entry again by its IO-Link code.
        EXPECT_EQ(bacnet_unit_for(u.iolink).bacnet, u.bacnet);
    }
}

TEST(IoLinkUnits, MappedByMeaningAndDoubtfulPairsFlagged) {
    struct Case {
        int iolink, bacnet;
        UnitMatch match;
        UnitDoubt doubt;
    };
    // Same pairs map directly. Choice pairs carry the doubt the user must settle. The last four
    // have no entry: arc minute, metric ton, a negative code and a far-out code all come back as
    // BACnet 95 with match None.
    const Case cases[] = {
        {1001, 62, UnitMatch::Same, UnitDoubt::None},  // degree Celsius
        {1342, 98, UnitMatch::Same, UnitDoubt::None},  // percent
        {1137, 55, UnitMatch::Same, UnitDoubt::None},  // bar
        {1349, 135, UnitMatch::Same, UnitDoubt::None}, // cubic meter per hour
        {1058, 72, UnitMatch::Same, UnitDoubt::None},  // minute of time, not of arc (1006)
        {1000, 63, UnitMatch::Choice, UnitDoubt::TemperatureOrDifference},
        {1143, 56, UnitMatch::Choice, UnitDoubt::GaugeOrAbsolute},       // psig
        {1616, 54, UnitMatch::Choice, UnitDoubt::GaugeOrAbsolute},       // kPa absolute
        {1590, 135, UnitMatch::Choice, UnitDoubt::NormalOrActualVolume}, // normal m3/h
        {1552, 190, UnitMatch::Choice, UnitDoubt::Conductivity},         // uS/cm
        {1006, 95, UnitMatch::None, UnitDoubt::None},                    // minute of arc
        {1092, 95, UnitMatch::None, UnitDoubt::None},                    // metric ton
        {-1, 95, UnitMatch::None, UnitDoubt::None},
        {999999, 95, UnitMatch::None, UnitDoubt::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iolink);
        const IoLinkUnit u = bacnet_unit_for(c.iolink);
        EXPECT_EQ(u.bacnet, c.bacnet);
        EXPECT_EQ(u.match, c.match);
        EXPECT_EQ(u.doubt, c.doubt);
    }
    // For degree Celsius read as a temperature difference, the offered other choice is 121.
    EXPECT_EQ(bacnet_unit_for(1000).alternative, 121); // delta-kelvin
}

} // namespace
} // namespace kestrion
