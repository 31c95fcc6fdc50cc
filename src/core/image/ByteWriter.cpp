/*
 * Holds the out-of-line part of ByteWriter: the range failure, the signed and float writes (both
 * reduce to u32's little-endian bytes), the zero-ended text field and the bank checksum.
 */
#include "image/ByteWriter.h"

#include "base/Utf8.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace kestrion {

void ByteWriter::outside(std::size_t at, std::size_t width) const {
    throw std::out_of_range("image write of " + std::to_string(width) + " bytes at offset " +
                            std::to_string(at) + " outside an image of " +
                            std::to_string(bytes_.size()) + " bytes");
}

void ByteWriter::i32(std::size_t at, std::int32_t value) {
    u32(at, static_cast<std::uint32_t>(value));
}

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "the device reads IEEE 754 single-precision numbers");

void ByteWriter::f32(std::size_t at, float value) {
    u32(at, std::bit_cast<std::uint32_t>(value));
}

void ByteWriter::fill(std::size_t at, std::size_t width, std::uint8_t value) {
    check(at, width);
    for (std::size_t i = 0; i < width; ++i)
        bytes_[at + i] = value;
}

std::size_t ByteWriter::text(std::size_t at, std::size_t width, std::string_view text) {
    // fill checks the whole field and clears it, so a field out of range throws before any byte is
    // written and unused bytes end as zeros; with width 4, "héllo" stores 'h', 0xE9, 'l' and a
    // zero, and returns 3.
    fill(at, width, 0);
    if (width == 0) return 0;
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size() && written < width - 1; ++written) {
        const Utf8Char c = decode_utf8(text, i);
        if (c.length == 0) {
            bytes_[at + written] = static_cast<std::uint8_t>(text[i]);
            ++i;
        } else {
            bytes_[at + written] = static_cast<std::uint8_t>(c.cp & 0xFF);
            i += c.length;
        }
    }
    return written;
}

std::uint32_t byte_sum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    // Unsigned addition wraps modulo 2^32 when the sum overflows.
    for (const std::uint8_t b : bytes)
        sum += b;
    return sum;
}

} // namespace kestrion
