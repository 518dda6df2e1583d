#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// CORRESPONDER: copies the properties chosen by Editor::matchFlags from one source object to the
// destinations of each pass; "Configurar" asks the flags on the command line.
std::unique_ptr<Command> cMatchProperties();

} // namespace kz
