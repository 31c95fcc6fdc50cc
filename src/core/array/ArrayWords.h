#pragma once
#include "texts/TextTable.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The users of the internal array named in words of the text table, with their own name in
// quotes when they have one: channel 3 process data in "Temperature", read object 12
// (Analog Input) "Tank level".
//
// A map names thousands of users: the patterns are looked up and cut at their placeholders
// once, and each name is built in one allocation.
class ArrayWords {
public:
    explicit ArrayWords(const TextTable& texts);

    std::string process_data(int channel, bool out, std::string_view name) const;
    std::string pin(int channel, int pin, std::string_view mnemonic) const;
    std::string event(int channel, std::string_view code, std::string_view name) const;
    std::string parameter(int channel, bool readPlace, std::string_view index,
                          std::string_view subindex, std::string_view name) const;
    std::string object(bool write, std::size_t row, std::string_view type,
                       std::string_view mnemonic) const;

    // One value for a placeholder, without a copy of its text.
    struct Value {
        bool is_number = false;
        long long number = 0;
        std::string_view text;
        Value(long long n) : is_number(true), number(n) {}
        Value(std::string_view t) : text(t) {}
    };

    // A pattern of the table. When every '%' of it starts a bare %d, %i, %u or %s it is kept
    // cut at its placeholders and filled here; any other (flags, width, precision, "%%") goes
    // through format_message.
    struct Pattern {
        std::string_view text;
        bool plain = false;
        std::vector<std::string_view> pieces;       // around the placeholders: one more
        std::vector<std::string_view> placeholders; // as written
    };

private:
    const Pattern& pattern(int text) const;
    std::string words(int text, std::initializer_list<Value> values, std::string_view name) const;

    std::array<Pattern, 10> patterns_; // texts 3940 to 3949
};

} // namespace kestrion
