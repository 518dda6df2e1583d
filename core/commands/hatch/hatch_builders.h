#pragma once
#include <memory>

#include "core/commands/api/command.h"

// The hatch module's command builders (core/commands/hatch).
namespace kz {

std::unique_ptr<Command> cHatch();
std::unique_ptr<Command> cMultiPolygon();
std::unique_ptr<Command> cHatchEdit();

} // namespace kz
