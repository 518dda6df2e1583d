#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

namespace kz {

// One end that almost, but not exactly, meets another object.
struct LooseEnd {
    int32_t entityId = 0;
    int32_t endIndex = 0; // vertex index; -1 start and -2 end of an arc
    Vec2 end;
    Vec2 target;
    double gap = 0;
};

// PONTASSOLTAS: marks the ends that almost meet on layer "VERIFICACAO" and joins them on
// confirmation.
std::unique_ptr<Command> cCheckEnds();

} // namespace kz
