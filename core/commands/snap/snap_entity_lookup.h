#pragma once
#include <cstddef>
#include <vector>

#include "core/commands/api/snap_state.h"

namespace kz {

class Editor;
struct Entity;

// The hints of the acquired ends, kept as long as the ends themselves.
std::vector<EndHint>& endHints(Editor& editor, SnapState& state);

// The entity of acquired end i, or null when it no longer exists. Found through its hint in
// constant time while the entity stays where it was; the search a move or an erasure needs is
// repeated only after the drawing changes.
const Entity* acquiredEntity(Editor& editor, size_t i);

} // namespace kz
