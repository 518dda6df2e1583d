#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The one-answer command a press on a grip starts: the next point moves the grip's vertex (or,
// for a midpoint grip, inserts a vertex there); "R" removes the vertex. Built by the grips module.
std::unique_ptr<Command> gripCommand(int32_t objectId, int32_t gripIndex, bool midpoint, Vec2 start);

} // namespace kz
