#include "array/ArrayWords.h"

#include "texts/MessageFormat.h"

#include <charconv>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace kestrion {
namespace {

// One value for a placeholder, without a copy of its text.
struct Value {
    std::optional<long long> number;
    std::string_view text;
    Value(long long n) : number(n) {}
    Value(std::string_view t) : text(t) {}
};

// True when every '%' of the pattern starts a bare %d, %i, %u or %s: such a pattern is filled
// here; any other (flags, width, precision, "%%") goes through format_message.
bool plain(std::string_view pattern) {
    for (std::size_t at = pattern.find('%'); at != std::string_view::npos;
         at = pattern.find('%', at + 2)) {
        if (at + 1 >= pattern.size()) return false;
        const char c = pattern[at + 1];
        if (c != 'd' && c != 'i' && c != 'u' && c != 's') return false;
    }
    return true;
}

// The pattern filled as format_message fills it: a value as it stands in each bare
// placeholder, a placeholder without a value left as written, values beyond them dropped.
std::string filled(std::string_view pattern, std::initializer_list<Value> values) {
    if (!plain(pattern)) {
        std::vector<MessageArg> args;
        args.reserve(values.size());
        for (const Value& v : values)
            if (v.number)
                args.emplace_back(*v.number);
            else
                args.emplace_back(std::string(v.text));
        return format_message(pattern, args);
    }
    std::string out;
    out.reserve(pattern.size() + 24);
    auto next = values.begin();
    std::size_t at = 0;
    for (std::size_t percent = pattern.find('%'); percent != std::string_view::npos;
         percent = pattern.find('%', at)) {
        out.append(pattern.substr(at, percent - at));
        at = percent + 2;
        if (next == values.end()) {
            out.append(pattern.substr(percent, 2));
            continue;
        }
        if (next->number) {
            char digits[24];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), *next->number);
            out.append(digits, written.ptr);
        } else {
            out.append(next->text);
        }
        ++next;
    }
    out.append(pattern.substr(at));
    return out;
}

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
    return named(filled(texts_[out ? 3941 : 3940], {channel}), name);
}

std::string ArrayWords::pin(int channel, int pin, std::string_view mnemonic) const {
    return named(filled(texts_[3942], {channel, pin}), mnemonic);
}

std::string ArrayWords::event(int channel, std::string_view code, std::string_view name) const {
    return named(filled(texts_[3943], {channel, code}), name);
}

std::string ArrayWords::parameter(int channel, bool readPlace, std::string_view index,
                                  std::string_view subindex, std::string_view name) const {
    const int text = (readPlace ? 3946 : 3944) + (subindex.empty() ? 0 : 1);
    return named(filled(texts_[text], {channel, index, subindex}), name);
}

std::string ArrayWords::object(bool write, std::size_t row, std::string_view type,
                               std::string_view mnemonic) const {
    return named(filled(texts_[write ? 3949 : 3948], {number(row), type}), mnemonic);
}

} // namespace kestrion
