/*
 * Checks check_ede, which reads the object file's read and write tables together with the
 * EdeSettings and a layout. It returns warnings for what an importer would trip over: names equal
 * once cut to 16 characters (32 with desc32), repeated keynames, empty names, characters outside
 * the code page, an object named like the device, and a device instance outside 0 to 4194302. The
 * helpers build minimal object files, and each finding is reduced to a Seen of text number, page
 * and row for comparison.
 */
#include "bacnet/EdeCheck.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// Every row has the same unit, position, bit and length, so rows differ only in type and mnemonic.
std::string row(const std::string& type, const std::string& mnemonic) {
    return "<row Data_Type=\"" + type +
           "\" Eng_Unit=\"95\" Position=\"0\" Bit=\"0\" Length=\"1\" "
           "Mnemonic=\"" +
           mnemonic + "\"/>";
}

// With no write rows, the write table is present but empty.
std::string objects(const std::string& read, const std::string& write = "") {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
           write + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// A finding as the table below writes it: number, page, row (-1: none).
struct Seen {
    // Page 0 is the read table and page 1 the write table, as the "same name in both tables" case
    // shows; rows are zero-based.
    int number, page, row;
    bool operator==(const Seen&) const = default;
};

// Lets gtest print a Seen in failure output instead of its raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.number << ", " << s.page << ", " << s.row << "}";
}

} // namespace

TEST(EdeCheck, FindsWhatAnImporterWouldStumbleOver) {
    struct Case {
        const char* what;
        EdeLayout layout;
        std::string device = "1001";
        bool desc32 = false;
        std::string xml;
        std::vector<Seen> expected;
    };
    const EdeLayout own = EdeLayout::Own, official = EdeLayout::Official;
    // "Flow temperature supply" and "Flow temperature return" both cut to the 16 characters "Flow
    // temperature", so the second row is flagged, but not at 32. The own layout also flags the
    // repeated keyname (2334), which the official layout makes unique. "Δp" and "Ωp" each become
    // "?p", giving 2336 for both and then a clash on the second. An unreadable or incomplete file
    // gives no findings, not even for the bad instance.
    const Case cases[] = {
        {"a sound file",
         own,
         "1001",
         false,
         objects(row("Analog Input", "t1") + row("Analog Input", "t2"), row("Binary Out", "b")),
         {}},
        {"names equal after the cut to 16",
         own,
         "1001",
         false,
         objects(row("Analog Input", "Flow temperature supply") +
                 row("Analog Value", "Flow temperature return")),
         {{2333, 0, 1}}},
        {"the cut to 32 keeps them apart",
         own,
         "1001",
         true,
         objects(row("Analog Input", "Flow temperature supply") +
                 row("Analog Value", "Flow temperature return")),
         {}},
        {"same name in both tables",
         official,
         "1001",
         false,
         objects(row("Analog Input", "x"), row("Analog Out", "x")),
         {{2333, 1, 0}}},
        {"same keyname: two types, same mnemonic and instance",
         own,
         "1001",
         false,
         objects(row("Analog Input", "a") + row("Analog Value", "a")),
         {{2333, 0, 1}, {2334, 0, 1}}},
        {"the official layout makes keynames unique itself",
         official,
         "1001",
         false,
         objects(row("Analog Input", "a") + row("Analog Value", "a")),
         {{2333, 0, 1}}},
        {"empty and blank names, never the same as each other",
         own,
         "1001",
         false,
         objects(row("Analog Input", "") + row("Analog Input", "  ")),
         {{2335, 0, 0}, {2335, 0, 1}}},
        {"characters outside the code page, which also make names equal",
         own,
         "1001",
         false,
         objects(row("Analog Input", "Δp") + row("Analog Input", "Ωp") +
                 row("Analog Input", "°C €")),
         {{2336, 0, 0}, {2336, 0, 1}, {2333, 0, 1}}},
        {"the device object's name (official layout only)",
         official,
         "1001",
         false,
         objects(row("Analog Input", "boiler")),
         {{2340, 0, 0}}},
        {"the device object's name in the own layout",
         own,
         "1001",
         false,
         objects(row("Analog Input", "boiler")),
         {}},
        {"device instance too large", own, "4194303", false, objects(""), {{2337, -1, -1}}},
        {"device instance negative", own, "-1", false, objects(""), {{2337, -1, -1}}},
        {"device instance no number", official, "12a", false, objects(""), {{2337, -1, -1}}},
        {"device instance at the limits", own, "4194302", false, objects(""), {}},
        {"device instance zero", own, "0", false, objects(""), {}},
        {"an incomplete row: the export refuses it, the check says nothing",
         own,
         "-5",
         false,
         objects("<row Data_Type=\"Analog Input\"/>"),
         {}},
        {"not XML", own, "-5", false, "<BACnet_to_Modbus>", {}},
    };
    const TextTable texts;
    for (const Case& c : cases) {
        EdeSettings s;
        s.project_name = "Plant1";
        s.device_name = "boiler";
        s.device_instance = c.device;
        s.desc32 = c.desc32;
        std::vector<Seen> seen;
        // Findings are compared in the order the check produces them, so that order is part of
        // what is tested.
        for (const Finding& f : check_ede(c.xml, s, texts, c.layout)) {
            EXPECT_EQ(f.severity, Severity::Warning) << c.what;
            // A finding without page or row is recorded with -1 there, as the device instance
            // warnings are.
            seen.push_back({f.text_number, f.page.value_or(-1), f.row.value_or(-1)});
        }
        EXPECT_EQ(seen, c.expected) << c.what;
    }
}

TEST(EdeCheck, WordsAndProposedNames) {
    const TextTable texts;
    EdeSettings s;
    // Both names hold a character the code page lacks and the instance is one past the highest
    // allowed, so three warnings come before the row findings.
    s.project_name = "Ωmega";
    s.device_name = "Boiler ☃";
    s.device_instance = "4194303";
    // Three names equal after the cut, and a later object that already has the first
    // name a suffix would give: the proposals pass over it and over each other.
    const std::string xml = objects(row("Analog Input", "Flow temperature supply") +
                                        row("Analog Input", "Flow temperature return") +
                                        row("Analog Input", "Flow temperature 3") +
                                        row("Analog Input", "Flow temperatu_2"),
                                    row("Analog Out", "Flow temperature set"));
    // Each proposal cuts the name to 14 characters and adds _n. _2 is already taken by the fourth
    // read row, so the three clashing objects get _3, _4 and _5, none reused. The fourth row
    // itself is not flagged, and the messages number rows from 1.
    std::vector<std::string> messages;
    for (const Finding& f : check_ede(xml, s, texts, EdeLayout::Official))
        messages.push_back(f.message);
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{
            "Warning EDE!! The device instance \"4194303\" is not a number from 0 to 4194302",
            "Warning EDE!! The project name \"Ωmega\" holds characters that Windows-1252 cannot "
            "hold; the EDE file has \"?\" in their place",
            "Warning EDE!! The device name \"Boiler ☃\" holds characters that Windows-1252 "
            "cannot hold; the EDE file has \"?\" in their place",
            "Warning EDE!! Row 2 of [BACnet in Read]: the object name \"Flow temperature\" is "
            "already the name of row 1 of [BACnet in Read] (names are cut to 16 characters); "
            "\"Flow temperatu_3\" would be free",
            "Warning EDE!! Row 3 of [BACnet in Read]: the object name \"Flow temperature\" is "
            "already the name of row 1 of [BACnet in Read] (names are cut to 16 characters); "
            "\"Flow temperatu_4\" would be free",
            "Warning EDE!! Row 1 of [BACnet in Write]: the object name \"Flow temperature\" is "
            "already the name of row 1 of [BACnet in Read] (names are cut to 16 characters); "
            "\"Flow temperatu_5\" would be free"}));
}

} // namespace kestrion
