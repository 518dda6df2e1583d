#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// NIVELAREIXO: the axis (one selected alignment or line starts past the pick), the band width,
// the two spacings, the design elevation (a constant, the grade sheet, or the axis's own) and the
// cross-fall, whose answer levels along the axis (kz::levelAlongAxis).
std::unique_ptr<Command> cAxisLevelling();

} // namespace kz
