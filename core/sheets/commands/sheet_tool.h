#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The sheets module's factory: the paper-space commands; nothing for any other name.
std::unique_ptr<Command> makeSheetTool(const std::string& name);

// PLOTAR's typed form: a path plots every sheet in colour; any other answer ends it.
std::unique_ptr<Command> cPlot();

} // namespace kz
