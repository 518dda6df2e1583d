#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// MANNING and RACIONAL: one-shot commands that open their calculator (or, without dialogs, run it
// on the remembered inputs).
std::unique_ptr<Command> cManning();
std::unique_ptr<Command> cRational();
// ESCREVERESULTADO: with result lines waiting, one click writes them into the drawing; without,
// it ends at once and says nothing.
std::unique_ptr<Command> cWriteResult();

} // namespace kz
