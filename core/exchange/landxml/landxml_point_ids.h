#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/prefetch.h"
#include "core/geometry/base/split_ranges.h"

// A LandXML surface's point ids -> the points' indices. Ids are matched as texts; ids written as
// plain decimal numbers (the usual 1..n) are matched as numbers through a flat table, so a surface
// of millions of points costs no string per point. Every table is flat and open-addressed, and an
// id's key (its number, a UUID's 128 bits, or its text's hash) can be worked out apart from the
// lookup: a reader taking a million faces works out keys ahead and asks the memory for their
// slots before it looks, instead of waiting on one miss after another.
namespace kz::landxml {

// The number a text names when it is the canonical decimal form of one (no sign, blank or leading
// zero, at most 18 digits): equal texts and equal numbers are then the same thing.
inline bool canonicalNumber(std::string_view s, uint64_t& value) {
    if (s.empty() || s.size() > 18 || (s[0] == '0' && s.size() > 1)) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    value = v;
    return true;
}

// An id's slot in a FlatIds table: its key and the index of the point it names (-1: the slot is
// empty). Each has the number its home slot is found by and a test for the same key.
//
// A UUID (8-4-4-4-12 hex digits) by its 128 bits: one lookup touches one slot and no text.
struct UuidSlot {
    uint64_t high = 0, low = 0;
    int32_t value = -1;
    uint64_t home() const {
        // Both halves: UUIDs made in time order share their high bits, random ones their version.
        uint64_t h = high * 0x9E3779B97F4A7C15ull ^ low * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 32;
        h *= 0xff51afd7ed558ccdull;
        return h ^ (h >> 29);
    }
    bool same(const UuidSlot& o) const { return high == o.high && low == o.low; }
};

// Any other text by a hash kept in its slot, with where its bytes are: the bytes are compared only
// when the hashes agree, so texts that share a hash are still told apart, and a lookup reads no
// other text than its own.
struct TextSlot {
    uint64_t hash = 0;
    const char* text = nullptr;
    uint32_t size = 0;
    int32_t value = -1;
    uint64_t home() const { return hash; }
    bool same(const TextSlot& o) const {
        // As views: an empty id may have no bytes at all, which memcmp must not be given.
        return hash == o.hash && std::string_view(text, size) == std::string_view(o.text, o.size);
    }
    // FNV over 8-byte words, then a finaliser: ids that differ only in their last digits differ in
    // the high bytes of a word, which the low bits of a plain FNV step never see.
    static uint64_t hashOf(std::string_view id) {
        FnvWords f;
        f.str(id);
        uint64_t h = f.value;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }
};

// Key -> point index, open addressing over one flat array of slots that hold their keys: a million
// ids cost one vector, and a lookup touches one slot in the common case.
template <class Slot> class FlatIds {
public:
    size_t size() const { return used_; }
    // Room for count keys at most half full, made in one step.
    void reserve(size_t count) {
        size_t size = std::max<size_t>(1024, slots_.size());
        while (count * 2 > size) size *= 2;
        if (size != slots_.size()) rehash(size);
    }
    // Enters the slot's key with its value; a key entered before takes the new value.
    void set(const Slot& key) {
        if ((used_ + 1) * 2 > slots_.size()) rehash(std::max<size_t>(1024, slots_.size() * 2));
        Slot& slot = slots_[seek(slots_, key)];
        if (slot.value < 0) {
            slot = key;
            ++used_;
        } else {
            slot.value = key.value;
        }
    }
    // The value entered for the slot's key, or -1.
    int32_t find(const Slot& key) const { return slots_.empty() ? -1 : slots_[seek(slots_, key)].value; }
    // Asks the memory for the home slot of a key: both its ends, as a slot may lie across two
    // lines of the cache.
    void prefetch(uint64_t home) const {
        if (slots_.empty()) return;
        const char* at = reinterpret_cast<const char*>(&slots_[size_t(home) & (slots_.size() - 1)]);
        kz::prefetch(at);
        kz::prefetch(at + sizeof(Slot) - 1);
    }

private:
    // The slot holding key, or the empty one where it would go.
    static size_t seek(const std::vector<Slot>& slots, const Slot& key) {
        const size_t mask = slots.size() - 1;
        for (size_t at = size_t(key.home()) & mask;; at = (at + 1) & mask)
            if (slots[at].value < 0 || slots[at].same(key)) return at;
    }
    void rehash(size_t size) {
        std::vector<Slot> slots(size);
        const size_t mask = size - 1;
        for (const Slot& s : slots_) {
            if (s.value < 0) continue;
            size_t at = size_t(s.home()) & mask;
            while (slots[at].value >= 0) at = (at + 1) & mask;
            slots[at] = s;
        }
        slots_.swap(slots);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// Scattered numbers -> point index, open addressing over one flat array of pairs: a lookup
// touches one slot in the common case, where a node-based map takes two dependent misses. Key is
// the stored number's type; its largest value is never a key (numbers have at most 18 digits, and
// NumberIds keeps that one out of a 32-bit table), so it marks an empty slot.
template <class Key> class SparseNumbers {
public:
    size_t size() const { return used_; }
    // Room for count numbers at most half full, made in one step.
    void reserve(size_t count) {
        size_t size = std::max<size_t>(1024, slots_.size());
        while (count * 2 > size) size *= 2;
        if (size != slots_.size()) rehash(size);
    }
    void set(uint64_t v, int32_t index) {
        if ((used_ + 1) * 2 > slots_.size()) rehash(std::max<size_t>(1024, slots_.size() * 2));
        Slot& slot = slots_[seek(slots_, v)];
        if (slot.key == kEmpty) {
            slot.key = Key(v);
            ++used_;
        }
        slot.value = index;
    }
    int32_t find(uint64_t v) const {
        if (slots_.empty()) return -1;
        const Slot& slot = slots_[seek(slots_, v)];
        return slot.key == kEmpty ? -1 : slot.value;
    }
    void prefetch(uint64_t v) const {
        if (!slots_.empty()) kz::prefetch(&slots_[home(v) & (slots_.size() - 1)]);
    }
    // set(v, k) for every k of 0..n-1 that pick(k, v) names, side by side, into a table
    // reserved for them. The slots a key lands in depend on the threads, what find answers does
    // not: each key is claimed once, and its value is the largest index, the later point's.
    template <class Pick> void setSideBySide(size_t n, const Pick& pick) {
        std::atomic<size_t> added{0};
        const size_t mask = slots_.size() - 1;
        splitRanges(n, kEntriesPerThread, [&](size_t from, size_t to) {
            size_t mine = 0;
            for (size_t k = from; k < to; ++k) {
                uint64_t v = 0;
                if (!pick(k, v)) continue;
                const int32_t index = int32_t(k);
                for (size_t at = home(v) & mask;; at = (at + 1) & mask) {
                    std::atomic_ref<Key> key(slots_[at].key);
                    Key seen = key.load(std::memory_order_relaxed);
                    if (seen == kEmpty && key.compare_exchange_strong(seen, Key(v), std::memory_order_relaxed)) {
                        seen = Key(v);
                        ++mine;
                    }
                    if (seen != v) continue;
                    std::atomic_ref<int32_t> value(slots_[at].value);
                    int32_t was = value.load(std::memory_order_relaxed);
                    while (was < index && !value.compare_exchange_weak(was, index, std::memory_order_relaxed)) {}
                    break;
                }
            }
            added.fetch_add(mine, std::memory_order_relaxed);
        });
        used_ += added.load();
    }

private:
    static constexpr size_t kEntriesPerThread = size_t(1) << 15;
    static constexpr Key kEmpty = ~Key{0};
    struct Slot {
        Key key = kEmpty;
        int32_t value = -1;
    };
    static size_t home(uint64_t v) {
        uint64_t h = v * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        return size_t(h);
    }
    // The slot holding v, or the empty one where it would go.
    static size_t seek(const std::vector<Slot>& slots, uint64_t v) {
        const size_t mask = slots.size() - 1;
        for (size_t at = home(v) & mask;; at = (at + 1) & mask)
            if (slots[at].key == v || slots[at].key == kEmpty) return at;
    }
    void rehash(size_t size) {
        std::vector<Slot> slots(size);
        for (const Slot& s : slots_)
            if (s.key != kEmpty) slots[seek(slots, s.key)] = s;
        slots_.swap(slots);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// Number -> point index: numbers near the count in a flat table, scattered ones in a flat hash,
// of 8-byte slots for those below 2^32 - 1 (half the memory a million random lookups go through).
class NumberIds {
public:
    // Whether v, entered as the index-th point, goes to the flat table.
    bool dense(uint64_t v, int32_t index) const { return v < dense_.size() || v < 2 * uint64_t(index) + 65536; }
    void set(uint64_t v, int32_t index) {
        if (dense(v, index)) {
            if (v >= dense_.size()) dense_.resize(std::max<size_t>(size_t(v) + 1, dense_.size() * 2), -1);
            dense_[size_t(v)] = index;
        } else if (v < kNarrow) {
            narrow_.set(v, index);
        } else {
            wide_.set(v, index);
        }
    }
    // A number taken into a hash before the flat table grew over it is still found there.
    int32_t find(uint64_t v) const {
        if (v < dense_.size() && dense_[size_t(v)] >= 0) return dense_[size_t(v)];
        return v < kNarrow ? narrow_.find(v) : wide_.find(v);
    }
    void prefetch(uint64_t v) const {
        if (v < dense_.size()) kz::prefetch(&dense_[size_t(v)]);
        else if (v < kNarrow) narrow_.prefetch(v);
        else wide_.prefetch(v);
    }
    // set(v, k) for every k of 0..n-1 that valueOf(k, v) names, in order: the flat table filled
    // as set would fill it, then the numbers set would have hashed entered side by side.
    template <class ValueOf> void setAll(size_t n, const ValueOf& valueOf) {
        std::vector<uint8_t> hashed(n, 0);
        size_t narrow = 0, wide = 0;
        for (size_t k = 0; k < n; ++k) {
            uint64_t v = 0;
            if (!valueOf(k, v)) continue;
            if (dense(v, int32_t(k))) {
                set(v, int32_t(k));
            } else {
                hashed[k] = v < kNarrow ? 1 : 2;
                ++(v < kNarrow ? narrow : wide);
            }
        }
        if (narrow) {
            narrow_.reserve(narrow_.size() + narrow);
            narrow_.setSideBySide(n, [&](size_t k, uint64_t& v) { return hashed[k] == 1 && valueOf(k, v); });
        }
        if (wide) {
            wide_.reserve(wide_.size() + wide);
            wide_.setSideBySide(n, [&](size_t k, uint64_t& v) { return hashed[k] == 2 && valueOf(k, v); });
        }
    }

private:
    static constexpr uint64_t kNarrow = 0xFFFFFFFFull;
    std::vector<int32_t> dense_;
    SparseNumbers<uint32_t> narrow_;
    SparseNumbers<uint64_t> wide_;
};

// Point id text -> index in the surface's point list; a repeated id takes the later point.
// Plain decimal ids are matched as numbers. So are text ids of one shape, a fixed prefix and a
// fixed number of digits ("pt-0000017"), as programs that write texts number their points: the
// first text id seen fixes the shape, and a text of that shape is the same id exactly when its
// digits are the same number. The first text id also fixes a prefix (the part before its digits,
// else up to its last character that is no letter or digit): a text of that prefix and at most 8
// bytes more ("pt-kqzfab", "pt-17"; any text of up to 8 bytes when the prefix is empty) is
// matched by those bytes as one number, with no text to compare. A UUID is matched by its 128
// bits (those of lower-case letters and those of upper-case ones apart, since their texts are
// different ids). Other texts go by a hash kept in their slot, and their bytes where it agrees.
class PointIds {
public:
    // How many entries ahead a bulk pass asks for the slot it will need.
    static constexpr size_t kAhead = 64;
    // How an id is looked up: the table and the number or hash it is found by there.
    struct Key {
        enum Table : uint8_t { Number, Shaped, Packed, Uuid, UpperUuid, Text } table = Number;
        uint64_t value = 0; // the number; a UUID's low 64 bits; a text's hash
        uint64_t high = 0;  // a UUID's high 64 bits
    };

    Key keyOf(std::string_view id) const {
        uint64_t v = 0, high = 0;
        bool upper = false;
        if (canonicalNumber(id, v)) return {Key::Number, v};
        if (ofShape(id, v)) return {Key::Shaped, v};
        if (packed(id, v)) return {Key::Packed, v};
        if (uuidBits(id, high, v, upper)) return {upper ? Key::UpperUuid : Key::Uuid, v, high};
        return {Key::Text, TextSlot::hashOf(id)};
    }
    void add(std::string_view id, int32_t index) {
        uint64_t v = 0;
        if (!canonicalNumber(id, v)) fixShape(id);
        set(id, keyOf(id), index);
    }
    // A decoded id text kept alive for the tables: the view to enter it by.
    std::string_view keep(std::string id) {
        owned_.push_back(std::move(id));
        return owned_.back();
    }
    // The same as add(ids[k], k) for every k in order: the keys worked out side by side, the
    // tables sized once, numbers hashed side by side and UUIDs and texts each asking for its slot
    // a few points ahead of its entry.
    void addAll(std::span<const std::string_view> ids) {
        for (const std::string_view id : ids) {
            uint64_t v = 0;
            if (!canonicalNumber(id, v)) {
                fixShape(id);
                break;
            }
        }
        std::vector<Key> keys(ids.size());
        splitRanges(ids.size(), kIdsPerThread, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) keys[k] = keyOf(ids[k]);
        });
        for (const Key::Table t : {Key::Number, Key::Shaped, Key::Packed})
            numberTable(t).setAll(keys.size(), [&](size_t k, uint64_t& v) {
                v = keys[k].value;
                return keys[k].table == t;
            });
        size_t flat[3] = {0, 0, 0}; // keys of the UUID, upper-case UUID and text tables
        for (const Key& key : keys)
            if (key.table >= Key::Uuid) ++flat[key.table - Key::Uuid];
        if (flat[0] + flat[1] + flat[2] == 0) return;
        uuids_[0].reserve(uuids_[0].size() + flat[0]);
        uuids_[1].reserve(uuids_[1].size() + flat[1]);
        texts_.reserve(texts_.size() + flat[2]);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k + kAhead < keys.size() && keys[k + kAhead].table >= Key::Uuid) prefetch(keys[k + kAhead]);
            if (keys[k].table >= Key::Uuid) set(ids[k], keys[k], int32_t(k));
        }
    }
    int32_t find(std::string_view id) const { return find(id, keyOf(id)); }
    int32_t find(std::string_view id, const Key& key) const {
        switch (key.table) {
        case Key::Uuid:
        case Key::UpperUuid: return uuids_[key.table - Key::Uuid].find(uuidSlot(key, -1));
        case Key::Text: return texts_.find(textSlot(id, key, -1));
        default: return table(key.table).find(key.value);
        }
    }
    void prefetch(const Key& key) const {
        switch (key.table) {
        case Key::Uuid:
        case Key::UpperUuid: uuids_[key.table - Key::Uuid].prefetch(uuidSlot(key, -1).home()); break;
        case Key::Text: texts_.prefetch(key.value); break;
        default: table(key.table).prefetch(key.value);
        }
    }

private:
    static constexpr size_t kIdsPerThread = size_t(1) << 15;
    const NumberIds& table(Key::Table t) const {
        return t == Key::Number ? numbers_ : t == Key::Shaped ? shaped_ : packed_;
    }
    NumberIds& numberTable(Key::Table t) { return const_cast<NumberIds&>(std::as_const(*this).table(t)); }
    static UuidSlot uuidSlot(const Key& key, int32_t index) { return {key.high, key.value, index}; }
    static TextSlot textSlot(std::string_view id, const Key& key, int32_t index) {
        return {key.value, id.data(), uint32_t(id.size()), index};
    }
    void set(std::string_view id, const Key& key, int32_t index) {
        switch (key.table) {
        case Key::Uuid:
        case Key::UpperUuid: uuids_[key.table - Key::Uuid].set(uuidSlot(key, index)); break;
        case Key::Text: texts_.set(textSlot(id, key, index)); break;
        default: numberTable(key.table).set(key.value, index);
        }
    }
    // A UUID's 36 characters (8-4-4-4-12 hex digits) as its 128 bits, when its letters are all of
    // one case: upper when they are upper case (digits alone count as lower). Read eight digits
    // to a word with no branch per character: random hex digits would mistake one in three.
    static bool uuidBits(std::string_view id, uint64_t& high, uint64_t& low, bool& upper) {
        if (id.size() != 36 || id[8] != '-' || id[13] != '-' || id[18] != '-' || id[23] != '-') return false;
        static constexpr auto kClass = [] {
            // 1 a digit, 2 a lower-case letter a-f, 4 an upper-case one, 8 no hex digit.
            std::array<uint8_t, 256> t{};
            for (int c = 0; c < 256; ++c)
                t[size_t(c)] = c >= '0' && c <= '9' ? 1 : c >= 'a' && c <= 'f' ? 2 : c >= 'A' && c <= 'F' ? 4 : 8;
            return t;
        }();
        unsigned seen = 0;
        for (size_t k = 0; k < 36; ++k)
            if (k != 8 && k != 13 && k != 18 && k != 23) seen |= kClass[uint8_t(id[k])];
        if ((seen & 8) || (seen & 6) == 6) return false;
        upper = (seen & 4) != 0;
        const auto bytes = [&](size_t at, size_t n) {
            uint64_t w = 0;
            for (size_t k = 0; k < n; ++k) w |= uint64_t(uint8_t(id[at + k])) << (8 * k);
            return w;
        };
        // Eight hex digits, the first in the lowest byte, as the number they write.
        const auto digits = [](uint64_t w) {
            w = (w & 0x0F0F0F0F0F0F0F0Full) + 9 * ((w >> 6) & 0x0101010101010101ull); // each byte its value
            w = __builtin_bswap64(w);
            w = (w | w >> 4) & 0x00FF00FF00FF00FFull;
            w = (w | w >> 8) & 0x0000FFFF0000FFFFull;
            return (w | w >> 16) & 0xFFFFFFFFull;
        };
        high = digits(bytes(0, 8)) << 32 | digits(bytes(9, 4) | bytes(14, 4) << 32);
        low = digits(bytes(19, 4) | bytes(24, 4) << 32) << 32 | digits(bytes(28, 8));
        return true;
    }
    static bool alphanumeric(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
    void fixShape(std::string_view id) {
        if (shapeFixed_) return;
        shapeFixed_ = true;
        size_t digits = 0;
        while (digits < id.size() && digits < 18 && id[id.size() - 1 - digits] >= '0' &&
               id[id.size() - 1 - digits] <= '9')
            ++digits;
        if (digits > 0) {
            prefix_ = std::string(id.substr(0, id.size() - digits));
            digits_ = digits;
            packPrefix_ = prefix_;
            return;
        }
        size_t cut = id.size();
        while (cut > 0 && alphanumeric(id[cut - 1])) --cut;
        packPrefix_ = std::string(id.substr(0, cut));
    }
    // The bytes after the pack prefix as one number, first byte lowest: texts without a zero
    // byte (no XML text has one) of up to 8 bytes are then apart; all ones marks an empty slot.
    bool packed(std::string_view id, uint64_t& value) const {
        if (id.size() < packPrefix_.size() || id.size() - packPrefix_.size() > 8 ||
            id.substr(0, packPrefix_.size()) != packPrefix_)
            return false;
        uint64_t v = 0;
        const std::string_view rest = id.substr(packPrefix_.size());
        for (size_t k = 0; k < rest.size(); ++k) {
            if (rest[k] == 0) return false;
            v |= uint64_t(uint8_t(rest[k])) << (8 * k);
        }
        if (v == ~uint64_t{0}) return false;
        value = v;
        return true;
    }
    bool ofShape(std::string_view id, uint64_t& value) const {
        if (digits_ == 0 || id.size() != prefix_.size() + digits_ || id.substr(0, prefix_.size()) != prefix_)
            return false;
        uint64_t v = 0;
        for (char c : id.substr(prefix_.size())) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + uint64_t(c - '0');
        }
        value = v;
        return true;
    }

    NumberIds numbers_, shaped_, packed_;
    FlatIds<UuidSlot> uuids_[2]; // lower case, upper case
    FlatIds<TextSlot> texts_;
    bool shapeFixed_ = false;
    std::string prefix_, packPrefix_;
    size_t digits_ = 0;
    std::deque<std::string> owned_;
};

} // namespace kz::landxml
