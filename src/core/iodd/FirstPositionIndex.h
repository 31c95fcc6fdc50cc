#pragma once
// Lookups by key in the model's lists without a scan. Internal to iodd/.
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrion::iodd_detail {

inline std::size_t hash_key(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

inline std::size_t hash_key(long long key) {
    // Spreads consecutive numbers (indexes, event codes) over the whole table.
    auto x = static_cast<std::uint64_t>(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

// The position of the first entry of each key in one list, found by hash. It keeps
// positions only and compares keys against the list itself, so it stays right when the
// list is copied or moved together with it. It answers only for the length of list it was
// built for: a list grown or shrunk since (a model put together by hand) is not covered,
// and the caller searches it entry by entry.
//
// `key_of(entry)` gives an entry's key as std::optional (nullopt: the entry is not found
// by key at all); keys are std::string_view or long long.
class FirstPositionIndex {
public:
    template <class List, class KeyOf> void build(const List& list, KeyOf key_of) {
        slots_.assign(std::bit_ceil(list.size() * 2 + 2), Slot{});
        size_ = list.size();
        built_ = true;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto key = key_of(list[i]);
            if (!key) continue;
            const std::size_t hash = hash_key(*key);
            const std::uint32_t tag = tag_of(hash);
            for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
                Slot& slot = slots_[at];
                if (slot.position == 0) {
                    slot = {static_cast<std::uint32_t>(i + 1), tag};
                    break;
                }
                // An earlier entry has the key: it is the first.
                if (slot.tag == tag && key_of(list[slot.position - 1]) == key) break;
            }
        }
    }

    bool covers(std::size_t listSize) const { return built_ && listSize == size_; }

    // Position of the first entry with that key, -1 when none. Only when covers().
    template <class List, class KeyOf, class Key>
    int find(const List& list, KeyOf key_of, const Key& key) const {
        const std::size_t hash = hash_key(key);
        const std::uint32_t tag = tag_of(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at].position != 0; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            // The tag spares a visit to entries whose key merely shares the slot.
            if (slot.tag == tag && key_of(list[slot.position - 1]) == key)
                return static_cast<int>(slot.position - 1);
        }
        return -1;
    }

private:
    struct Slot {
        std::uint32_t position = 0; // entry position + 1; 0 is free
        std::uint32_t tag = 0;      // more bits of the key's hash than pick the slot
    };
    static std::uint32_t tag_of(std::size_t hash) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    bool built_ = false;
};

// The first position of `key` in `list`: through the index when it covers the list,
// otherwise by a scan in list order, which gives the same answer.
template <class List, class KeyOf, class Key>
int first_position(const FirstPositionIndex& index, const List& list, KeyOf key_of,
                   const Key& key) {
    if (index.covers(list.size())) return index.find(list, key_of, key);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (key_of(list[i]) == key) return static_cast<int>(i);
    return -1;
}

} // namespace kestrion::iodd_detail
