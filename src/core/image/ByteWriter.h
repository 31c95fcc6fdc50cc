#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kestrion {

// Writes numbers and texts into a device image at fixed offsets. The device reads its banks
// little-endian (least significant byte first) whatever machine compiled them, so every
// number is written byte by byte, never by copying memory.
//
// Writing past the end of the buffer is a fault of the compiler, not of a project file,
// and throws std::out_of_range rather than touching memory outside the image.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    // Inline: a compile writes a few numbers into each of thousands of records.
    void u8(std::size_t at, std::uint8_t value) {
        check(at, 1);
        bytes_[at] = value;
    }
    void u16(std::size_t at, std::uint16_t value) {
        check(at, 2);
        bytes_[at] = static_cast<std::uint8_t>(value);
        bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void u32(std::size_t at, std::uint32_t value) {
        check(at, 4);
        for (std::size_t i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void i32(std::size_t at, std::int32_t value);
    void f32(std::size_t at, float value); // IEEE 754 single precision

    // A text field of `width` bytes: cleared, then one byte per character of the UTF-8
    // `text` (the low 8 bits of its code point), at most width - 1 characters so that a
    // zero byte always ends the text. A byte that starts no valid UTF-8 sequence counts as
    // one character of its own value. Returns the number of characters stored.
    std::size_t text(std::size_t at, std::size_t width, std::string_view text);

    // Sets every byte of [at, at + width) to `value`.
    void fill(std::size_t at, std::size_t width, std::uint8_t value);

private:
    void check(std::size_t at, std::size_t width) const {
        if (at > bytes_.size() || width > bytes_.size() - at) outside(at, width);
    }
    [[noreturn]] void outside(std::size_t at, std::size_t width) const;

    std::span<std::uint8_t> bytes_;
};

// The sum of the bytes as unsigned numbers, kept in 32 bits (a bank's checksum).
std::uint32_t byte_sum(std::span<const std::uint8_t> bytes);

} // namespace kestrion
