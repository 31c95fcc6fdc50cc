#pragma once
#include "texts/TextTable.h"

#include <string>
#include <string_view>

namespace kestrion {

// The users of the internal array named in words of the text table, with their own name in
// quotes when they have one: channel 3 process data in "Temperature", read object 12
// (Analog Input) "Tank level".
class ArrayWords {
public:
    explicit ArrayWords(const TextTable& texts) : texts_(texts) {}

    std::string process_data(int channel, bool out, std::string_view name) const;
    std::string pin(int channel, int pin, std::string_view mnemonic) const;
    std::string event(int channel, std::string_view code, std::string_view name) const;
    std::string parameter(int channel, bool readPlace, std::string_view index,
                          std::string_view subindex, std::string_view name) const;
    std::string object(bool write, std::size_t row, std::string_view type,
                       std::string_view mnemonic) const;

private:
    const TextTable& texts_;
};

} // namespace kestrion
