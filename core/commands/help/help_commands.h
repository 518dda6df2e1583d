#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// AJUDA, ROTINAS and CARREGAR.
std::unique_ptr<Command> makeHelpCommands(const std::string& name);

} // namespace kz
