#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// TALUDELR: the line, then the dialog (when dialogs are allowed) or the typed settings, then the
// click on the side the slope goes to.
std::unique_ptr<Command> lineSlopeCommand();

} // namespace kz
