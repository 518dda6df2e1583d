#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// VERTICE (mode 0, move), VERTADD (1, add) and VERTDEL (2, remove): vertices of one line,
// polyline or alignment, one after another until Enter or Sair; the mode switches by option.
std::unique_ptr<Command> vertexCommand(int32_t mode);

} // namespace kz
