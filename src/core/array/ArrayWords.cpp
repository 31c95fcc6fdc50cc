#include "array/ArrayWords.h"

#include "texts/MessageFormat.h"

namespace kestrion {
namespace {

std::string named(std::string words, std::string_view name) {
    if (!name.empty()) {
        words.reserve(words.size() + name.size() + 3);
        words += " \"";
        words += name;
        words += '"';
    }
    return words;
}

long long number(std::size_t n) {
    return static_cast<long long>(n);
}

} // namespace

std::string ArrayWords::process_data(int channel, bool out, std::string_view name) const {
    return named(format_message(texts_[out ? 3941 : 3940], {channel}), name);
}

std::string ArrayWords::pin(int channel, int pin, std::string_view mnemonic) const {
    return named(format_message(texts_[3942], {channel, pin}), mnemonic);
}

std::string ArrayWords::event(int channel, std::string_view code, std::string_view name) const {
    return named(format_message(texts_[3943], {channel, std::string(code)}), name);
}

std::string ArrayWords::parameter(int channel, bool readPlace, std::string_view index,
                                  std::string_view subindex, std::string_view name) const {
    const int text = (readPlace ? 3946 : 3944) + (subindex.empty() ? 0 : 1);
    return named(format_message(texts_[text], {channel, std::string(index), std::string(subindex)}),
                 name);
}

std::string ArrayWords::object(bool write, std::size_t row, std::string_view type,
                               std::string_view mnemonic) const {
    return named(format_message(texts_[write ? 3949 : 3948], {number(row), std::string(type)}),
                 mnemonic);
}

} // namespace kestrion
