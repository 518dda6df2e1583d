#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Names looked up by the hundred thousand (known points, stations, side-shot targets): one flat
// open-addressing table of 8-byte slots, at most half full, so that a look-up is a probe or two
// in a compact array instead of a walk through list nodes; the names sit apart and are compared
// only when a slot's hash matches. The names viewed must outlive the index.
namespace kz {

class NameIndex {
public:
    // Room for `count` names without growing.
    void reserve(size_t count);
    // Stores the name with the value (0 or more) unless it is there already; returns the value
    // it keeps (the first one given for the name).
    int32_t insert(std::string_view name, int32_t value);
    // The value of the name, or -1.
    int32_t find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) >= 0; }

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t entry = -1; // -1: empty
    };
    struct Entry {
        std::string_view name;
        int32_t value;
    };
    void rehash(size_t slots);
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};

} // namespace kz
