#pragma once
#include <string>

namespace kz {

// The tooltip of a command: its name and what it does.
std::string commandTooltip(const std::string& name);

} // namespace kz
