#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The commands that change one editor setting from the command line, and the one-shots that open
// the settings, restore the defaults or open the command palette.
std::unique_ptr<Command> makeSettingCommands(const std::string& name);

// The object-snap mode mask named by a typed text: TOD gives every mode, then each keyword found
// anywhere in the text adds its bit.
int32_t osnapMaskFromText(const std::string& text);

} // namespace kz
