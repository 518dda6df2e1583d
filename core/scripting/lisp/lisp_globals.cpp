/*
 * Finds and creates the numbered slots behind names. The map gives a name's position in the
 * vector; slots are only ever appended, so a number once handed out stays good for that name.
 */
#include "core/scripting/lisp/lisp_globals.h"

#include <algorithm>

namespace kz {

int32_t LispGlobals::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

int32_t LispGlobals::intern(std::string_view name) {
    auto it = index_.find(name);
    if (it != index_.end()) return it->second;
    // The size before the append is the new slot's index.
    const auto slot = static_cast<int32_t>(slots_.size());
    slots_.push_back(Slot{std::string(name), nullptr, false});
    index_.emplace(std::string(name), slot);
    return slot;
}

std::vector<std::string> LispGlobals::names() const {
    std::vector<std::string> out;
    for (const Slot& s : slots_)
        if (s.bound) out.push_back(s.name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace kz
