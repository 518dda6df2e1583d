#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/scripting/lisp/lisp_value.h"

namespace kz {

// The one environment of an interpreter: variables, user functions and builtins share it. Every
// name ever read gets a slot once (interning), so evaluating a symbol indexes an array instead of
// searching a map; a slot without an entry reads as nil, like a missing name.
class LispGlobals {
public:
    // The slot of the name, made (without an entry) when there is none.
    int32_t intern(std::string_view name);
    // The slot of the name, or -1.
    int32_t find(std::string_view name) const;
    // The slot a symbol value stands for here: its own when it was made by this table, else by
    // its name (-1 when the name has no slot).
    int32_t slotOf(const LObj& symbol) const {
        const int32_t s = symbol.integer;
        if (s >= 0 && size_t(s) < slots_.size() && slots_[size_t(s)].name == symbol.text) return s;
        return find(symbol.text);
    }

    bool has(int32_t slot) const { return slot >= 0 && slots_[size_t(slot)].bound; }
    const LPtr& get(int32_t slot) const { return slot >= 0 ? slots_[size_t(slot)].value : nil_; }
    void set(int32_t slot, LPtr value) {
        Slot& s = slots_[size_t(slot)];
        s.value = std::move(value);
        s.bound = true;
    }
    // Removes the entry; the slot stays for the name.
    void erase(int32_t slot) {
        Slot& s = slots_[size_t(slot)];
        s.value.reset();
        s.bound = false;
    }
    const std::string& name(int32_t slot) const { return slots_[size_t(slot)].name; }
    size_t slotCount() const { return slots_.size(); }

    // By name, as builtins and the command shell use them.
    bool has(std::string_view name) const { return has(find(name)); }
    LPtr get(std::string_view name) const { return get(find(name)); }
    void set(std::string_view name, LPtr value) { set(intern(name), std::move(value)); }
    void erase(std::string_view name) {
        const int32_t s = find(name);
        if (s >= 0) erase(s);
    }
    // The names that have an entry, in byte order.
    std::vector<std::string> names() const;

private:
    struct Slot {
        std::string name;
        LPtr value;
        bool bound = false;
    };
    // Names looked up as string_views without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> index_;
    LPtr nil_;
};

} // namespace kz
