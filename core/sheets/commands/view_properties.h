#pragma once
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// Switches of one view of the shown sheet: VPTITULO (title band), VPMOLDURA (frame line),
// VPANOT (annotative view or main plan), VPDESTRAVAR (both locks, or every lock of the sheet).
std::unique_ptr<Command> cViewTitle();
std::unique_ptr<Command> cViewFrame();
std::unique_ptr<Command> cViewAnnotative();
std::unique_ptr<Command> cViewUnlock();
// ESCALAANOT: the drawing's annotation scale, typed ("1:500" or "500").
std::unique_ptr<Command> cAnnotationScale();

} // namespace kz
