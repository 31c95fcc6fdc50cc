/*
 * Names array users in words by filling the ten table patterns 3940 to 3949, which the constructor
 * cuts once. Each public method picks its pattern id and passes its values to words. A plain
 * pattern is filled there in two passes: the parts are measured first, then copied into one
 * allocation. Any other pattern goes to format_message. Both paths add the user's own name in
 * quotes when one is given.
 */
#include "array/ArrayWords.h"

#include "texts/MessageFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace kestrion {
namespace {

// The id of the first of the ten patterns: patterns_[k] holds text kFirstText + k, so callers pass
// only ids 3940 to 3949.
constexpr int kFirstText = 3940;

// True when every '%' of the pattern starts a bare %d, %i, %u or %s.
bool plain(std::string_view pattern) {
    // Each search starts just past the last placeholder's letter, so "%s%d" is checked at 0 and at
    // 2. A '%' as the last character, "%%", "%5d" or "%ld" makes the pattern not plain.
    for (std::size_t at = pattern.find('%'); at != std::string_view::npos;
         at = pattern.find('%', at + 2)) {
        if (at + 1 >= pattern.size()) return false;
        const char c = pattern[at + 1];
        if (c != 'd' && c != 'i' && c != 'u' && c != 's') return false;
    }
    return true;
}

// For "channel %d pin %d" the pieces are "channel ", " pin " and "", and the placeholders are "%d"
// and "%d". There is always one piece more than placeholders, even when the text ends in a
// placeholder. All of them are views into text, not copies.
ArrayWords::Pattern cut(std::string_view text) {
    ArrayWords::Pattern p;
    p.text = text;
    p.plain = plain(text);
    if (!p.plain) return p;
    std::size_t at = 0;
    for (std::size_t percent = text.find('%'); percent != std::string_view::npos;
         percent = text.find('%', at)) {
        p.pieces.push_back(text.substr(at, percent - at));
        p.placeholders.push_back(text.substr(percent, 2));
        at = percent + 2;
    }
    p.pieces.push_back(text.substr(at));
    return p;
}

// Gives a row the signed type that Value takes for numbers.
long long number(std::size_t n) {
    return static_cast<long long>(n);
}

} // namespace

ArrayWords::ArrayWords(const TextTable& texts) {
    for (std::size_t k = 0; k < patterns_.size(); ++k)
        patterns_[k] = cut(texts[kFirstText + static_cast<int>(k)]);
}

// The slot is the id minus kFirstText, so 3945 reads patterns_[5].
const ArrayWords::Pattern& ArrayWords::pattern(int text) const {
    return patterns_[static_cast<std::size_t>(text - kFirstText)];
}

// The pattern filled as format_message fills it: a value as it stands in each bare
// placeholder, a placeholder without a value left as written, values beyond them dropped;
// then the name in quotes when there is one.
std::string ArrayWords::words(int text, std::initializer_list<Value> values,
                              std::string_view name) const {
    const Pattern& p = pattern(text);
    std::string out;
    // A pattern that is not plain gets its values as MessageArgs, and format_message fills it.
    if (!p.plain) {
        std::vector<MessageArg> args;
        args.reserve(values.size());
        for (const Value& v : values)
            if (v.is_number)
                args.emplace_back(v.number);
            else
                args.emplace_back(std::string(v.text));
        out = format_message(p.text, args);
        if (!name.empty()) {
            out.reserve(out.size() + name.size() + 3);
            out += " \"";
            out += name;
            out += '"';
        }
        return out;
    }
    // The numbers are written first; then every part is measured, and copied into a text
    // made once at its size.
    constexpr std::size_t kMost = 3;
    // 24 characters hold any long long in decimal, sign included, so to_chars cannot run out of
    // room.
    std::array<std::array<char, 24>, kMost> digits;
    std::array<std::string_view, kMost> filled;
    // At most three values are filled. {3, 2} against "channel %d pin %d" fills both placeholders,
    // and a value with no placeholder left for it is ignored.
    const std::size_t given = std::min({values.size(), p.placeholders.size(), kMost});
    auto v = values.begin();
    for (std::size_t k = 0; k < given; ++k, ++v) {
        if (v->is_number) {
            char* const first = digits[k].data();
            const auto written = std::to_chars(first, first + digits[k].size(), v->number);
            filled[k] = std::string_view(first, static_cast<std::size_t>(written.ptr - first));
        } else {
            filled[k] = v->text;
        }
    }
    // Visits the output in order: each piece, then its filled value or the placeholder as written,
    // then the last piece and the quoted name. It runs once to add up the sizes and once to copy,
    // so both passes see exactly the same parts.
    const auto parts = [&](auto&& part) {
        for (std::size_t k = 0; k < p.placeholders.size(); ++k) {
            part(p.pieces[k]);
            part(k < given ? filled[k] : p.placeholders[k]);
        }
        part(p.pieces.back());
        if (!name.empty()) {
            part(std::string_view(" \""));
            part(name);
            part(std::string_view("\""));
        }
    };
    std::size_t size = 0;
    parts([&size](std::string_view part) { size += part.size(); });
    out.resize(size);
    char* at = out.data();
    parts([&at](std::string_view part) {
        // An empty view may hold a null pointer, which memcpy must not be given.
        if (part.empty()) return;
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    });
    return out;
}

std::string ArrayWords::process_data(int channel, bool out, std::string_view name) const {
    return words(out ? 3941 : 3940, {channel}, name);
}

std::string ArrayWords::pin(int channel, int pin, std::string_view mnemonic) const {
    return words(3942, {channel, pin}, mnemonic);
}

std::string ArrayWords::event(int channel, std::string_view code, std::string_view name) const {
    return words(3943, {channel, code}, name);
}

std::string ArrayWords::parameter(int channel, bool readPlace, std::string_view index,
                                  std::string_view subindex, std::string_view name) const {
    // Write places use 3944, or 3945 with a subindex; read places use 3946, or 3947 with a
    // subindex. An empty subindex is still passed, and it fills a placeholder only if the chosen
    // pattern has a third one.
    const int text = (readPlace ? 3946 : 3944) + (subindex.empty() ? 0 : 1);
    return words(text, {channel, index, subindex}, name);
}

std::string ArrayWords::object(bool write, std::size_t row, std::string_view type,
                               std::string_view mnemonic) const {
    return words(write ? 3949 : 3948, {number(row), type}, mnemonic);
}

} // namespace kestrion
