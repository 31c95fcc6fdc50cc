#include "image/ByteWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kestrion {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteWriter, NumbersAreLittleEndianWhateverTheMachine) {
    Bytes b(20, 0xAA);
    ByteWriter w(b);
    w.u8(0, 0x12);
    w.u16(1, 0xBAC0);
    w.u32(3, 0x00090900);
    w.i32(7, -2);
    w.f32(11, 1.0f);
    w.f32(15, -0.5f);
    EXPECT_EQ(b, (Bytes{0x12, 0xC0, 0xBA, 0x00, 0x09, 0x09, 0x00, 0xFE, 0xFF, 0xFF,
                        0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xBF, 0xAA}));
}

TEST(ByteWriter, WritesOutsideTheBufferThrowAndChangeNothing) {
    Bytes b(8, 0);
    ByteWriter w(b);
    EXPECT_THROW(w.u32(5, 0xFFFFFFFF), std::out_of_range);
    EXPECT_THROW(w.u8(8, 1), std::out_of_range);
    EXPECT_THROW(w.text(4, 5, "abc"), std::out_of_range);
    EXPECT_THROW(w.u16(static_cast<std::size_t>(-1), 1), std::out_of_range);
    EXPECT_EQ(b, Bytes(8, 0));
    w.u32(4, 0x01020304); // the last four bytes still fit
    EXPECT_EQ(b, (Bytes{0, 0, 0, 0, 4, 3, 2, 1}));
}

// A text field keeps one byte per character, the low 8 bits of its code point, and always
// ends with at least one zero byte.
TEST(ByteWriter, TextFieldsCutSoThatAZeroFollows) {
    struct Case {
        const char* text;
        std::size_t width;
        Bytes expected; // the field followed by the guard byte after it
    };
    const Case cases[] = {
        {"", 4, {0, 0, 0, 0, 0xAA}},
        {"ab", 4, {'a', 'b', 0, 0, 0xAA}},
        {"abc", 4, {'a', 'b', 'c', 0, 0xAA}},
        {"abcd", 4, {'a', 'b', 'c', 0, 0xAA}},
        {"abcdefgh", 4, {'a', 'b', 'c', 0, 0xAA}},
        {"x", 1, {0, 0xAA}},
        {"x", 0, {0xAA}},
        // Characters, not bytes, are counted: each of these is two or three bytes of UTF-8.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, {0xE9, 0xE9, 0xE9, 0, 0xAA}},
        {"\xE2\x82\xAC"
         "1",
         4,
         {0xAC, '1', 0, 0, 0xAA}},                      // U+20AC keeps 0xAC
        {"\xF0\x9F\x98\x80", 4, {0x00, 0, 0, 0, 0xAA}}, // U+1F600: low bits 0x00
        // Bytes that are no UTF-8 (never in a parsed project file) go in as they are.
        {"\xFF"
         "a",
         4,
         {0xFF, 'a', 0, 0, 0xAA}},
    };
    for (const Case& c : cases) {
        Bytes b(c.width + 1, 0xAA);
        ByteWriter(b).text(0, c.width, c.text);
        EXPECT_EQ(b, c.expected) << "text \"" << c.text << "\" in " << c.width << " bytes";
    }
}

TEST(ByteWriter, ATextReplacesTheWholeField) {
    Bytes b(8, 0);
    ByteWriter w(b);
    w.text(0, 8, "longname");
    w.text(0, 8, "ab");
    EXPECT_EQ(b, (Bytes{'a', 'b', 0, 0, 0, 0, 0, 0}));
}

TEST(ByteWriter, ByteSumIsUnsigned) {
    const Bytes b{0xFF, 0x80, 0x01};
    EXPECT_EQ(byte_sum(b), 0x180U);
    EXPECT_EQ(byte_sum(Bytes(70000, 0xFF)), 70000U * 255U);
}

} // namespace
} // namespace kestrion
