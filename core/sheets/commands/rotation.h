#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// The rotation that leaves the direction from a point to another at angle a (radians)
// horizontal, or vertical pointing up when `vertical`; a direction and its reverse give the same.
double alignRotation(double a, bool vertical);

// GIRARPLANTA: the model plan turned by two points, an angle, +15/-15 or north up.
std::unique_ptr<Command> cPlanRotation();
// VPGIRAR: the model inside one view of the sheet turned the same way, its points picked in
// model space; typed in model space without a view waiting, it is GIRARPLANTA.
std::unique_ptr<Command> cViewRotation();

} // namespace kz
