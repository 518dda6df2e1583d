#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// Key of the undirected mesh edge {a, b}: min * 4000000007 + max. Vertex indices are
// non-negative int32, so the key stays below 2^63 and never equals kNoEdgeKey.
inline uint64_t edgeKey(int32_t a, int32_t b) {
    const uint64_t lo = static_cast<uint32_t>(std::min(a, b));
    const uint64_t hi = static_cast<uint32_t>(std::max(a, b));
    return lo * 4000000007ull + hi;
}

inline constexpr uint64_t kNoEdgeKey = ~0ull;

// Flat open-addressing map from an edge key to two int32 values (linear probing with
// backward-shift deletion, so no tombstones); grows at 3/4 load.
class EdgeTable {
public:
    struct Slot {
        uint64_t key;
        int32_t a, b;
    };

    explicit EdgeTable(size_t expected = 16) { reset(expected); }

    // Empties the table and sizes it for about `expected` keys.
    void reset(size_t expected) {
        size_t cap = 16;
        while (cap * 3 < expected * 4 + 4) cap <<= 1;
        bits_ = 0;
        while ((size_t{1} << bits_) < cap) ++bits_;
        slots_.assign(cap, Slot{kNoEdgeKey, -1, -1});
        mask_ = cap - 1;
        size_ = 0;
    }

    size_t size() const { return size_; }
    size_t capacity() const { return slots_.size(); }

    Slot* find(uint64_t key) {
        size_t i = home(key);
        for (;;) {
            Slot& s = slots_[i];
            if (s.key == key) return &s;
            if (s.key == kNoEdgeKey) return nullptr;
            i = (i + 1) & mask_;
        }
    }
    const Slot* find(uint64_t key) const { return const_cast<EdgeTable*>(this)->find(key); }

    // The slot of key, entered with values (-1, -1) when it was missing. The reference is
    // valid until the next insertion.
    Slot& insert(uint64_t key) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        size_t i = home(key);
        for (;;) {
            Slot& s = slots_[i];
            if (s.key == key) return s;
            if (s.key == kNoEdgeKey) {
                s.key = key;
                s.a = -1;
                s.b = -1;
                ++size_;
                return s;
            }
            i = (i + 1) & mask_;
        }
    }

    void erase(Slot* s) {
        size_t i = static_cast<size_t>(s - slots_.data());
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask_;
            Slot& n = slots_[j];
            if (n.key == kNoEdgeKey) break;
            const size_t h = home(n.key);
            // n may move into the hole at i when its home does not lie cyclically in (i, j].
            const bool stays = (i <= j) ? (i < h && h <= j) : (i < h || h <= j);
            if (!stays) {
                slots_[i] = n;
                i = j;
            }
        }
        slots_[i] = Slot{kNoEdgeKey, -1, -1};
        --size_;
    }

    bool erase(uint64_t key) {
        Slot* s = find(key);
        if (!s) return false;
        erase(s);
        return true;
    }

    template <class F> void forEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.key != kNoEdgeKey) f(s);
    }

private:
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_)); }
    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        reset(old.size()); // doubles: reset sizes for 3/4 load of the old capacity
        for (const Slot& s : old)
            if (s.key != kNoEdgeKey) {
                Slot& n = insert(s.key);
                n.a = s.a;
                n.b = s.b;
            }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
    int bits_ = 4;
};

// Flat open-addressing set of edge keys.
class EdgeSet {
public:
    explicit EdgeSet(size_t expected = 16) { reset(expected); }

    void reset(size_t expected) {
        size_t cap = 16;
        while (cap * 3 < expected * 4 + 4) cap <<= 1;
        bits_ = 0;
        while ((size_t{1} << bits_) < cap) ++bits_;
        keys_.assign(cap, kNoEdgeKey);
        mask_ = cap - 1;
        size_ = 0;
    }

    size_t size() const { return size_; }

    bool contains(uint64_t key) const {
        size_t i = home(key);
        for (;;) {
            if (keys_[i] == key) return true;
            if (keys_[i] == kNoEdgeKey) return false;
            i = (i + 1) & mask_;
        }
    }

    // True when key was not there before.
    bool insert(uint64_t key) {
        if ((size_ + 1) * 4 > keys_.size() * 3) grow();
        size_t i = home(key);
        for (;;) {
            if (keys_[i] == key) return false;
            if (keys_[i] == kNoEdgeKey) {
                keys_[i] = key;
                ++size_;
                return true;
            }
            i = (i + 1) & mask_;
        }
    }

    // For threads sharing the set: it never grows then, so an insertion that would fill it
    // past 3/4 is refused (false). Relaxed order: whatever orders the threads' work orders
    // what they see of each other's keys.
    bool insertShared(uint64_t key) {
        std::atomic_ref<size_t> size(size_);
        if ((size.load(std::memory_order_relaxed) + 1) * 4 > keys_.size() * 3) return false;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            std::atomic_ref<uint64_t> slot(keys_[i]);
            uint64_t k = slot.load(std::memory_order_relaxed);
            if (k == kNoEdgeKey && slot.compare_exchange_strong(k, key, std::memory_order_relaxed)) {
                size.fetch_add(1, std::memory_order_relaxed);
                return true;
            }
            if (k == key) return true;
        }
    }
    bool containsShared(uint64_t key) const {
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            const uint64_t k =
                std::atomic_ref<uint64_t>(const_cast<uint64_t&>(keys_[i])).load(std::memory_order_relaxed);
            if (k == key) return true;
            if (k == kNoEdgeKey) return false;
        }
    }

    // Empties the set; cheap when it held few keys compared with its capacity.
    template <class It> void clearKeys(It first, It last) {
        if (static_cast<size_t>(last - first) * 8 > keys_.size()) {
            std::fill(keys_.begin(), keys_.end(), kNoEdgeKey);
        } else {
            for (; first != last; ++first) {
                size_t i = home(*first);
                while (keys_[i] != kNoEdgeKey) {
                    keys_[i] = kNoEdgeKey;
                    i = (i + 1) & mask_;
                }
            }
        }
        size_ = 0;
    }

private:
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_)); }
    void grow() {
        std::vector<uint64_t> old;
        old.swap(keys_);
        reset(old.size());
        for (uint64_t k : old)
            if (k != kNoEdgeKey) insert(k);
    }

    std::vector<uint64_t> keys_;
    size_t mask_ = 0;
    size_t size_ = 0;
    int bits_ = 4;
};

} // namespace kz
