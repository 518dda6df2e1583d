#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The feature-line module's factory: the commands of its table (feature_line_tool.cpp); nothing
// for any other name.
std::unique_ptr<Command> makeFeatureTool(const std::string& name);

} // namespace kz
