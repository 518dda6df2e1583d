#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/host/process_state.h"

namespace kz {

// CONCORDAR (false) and CHANFRO (true): two lines or polyline ends, two neighbouring segments of
// one polyline, or every corner of a polyline.
std::unique_ptr<Command> cCorner(bool chamfer);

// The corner module's factory: CONCORDAR and CHANFRO, nothing for any other name.
std::unique_ptr<Command> makeCornerTool(const std::string& name);

// The values both commands share for the run.
CornerCommandValues& cornerCommandValues();

} // namespace kz
