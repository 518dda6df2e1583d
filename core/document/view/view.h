#pragma once
#include <cstddef>
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// p turned counter-clockwise by the editor's plan rotation (x cos - y sin, x sin + y cos); p
// itself without rotation. Window selection compares in this screen-aligned frame.
Vec2 rotateIfPlan(const Editor& editor, Vec2 p);

// One FNV-1a step over the 8 bytes of v's bit pattern, little-endian.
void fnvMix(uint64_t& hash, double v);

} // namespace kz
