#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

struct Dialog;

// CORRESPONDER: copies the properties chosen by Editor::matchFlags from one source object to the
// destinations of each pass; "Configurar" opens the "Corresponder propriedades" dialog, or
// without dialogs asks the flags on the command line.
std::unique_ptr<Command> cMatchProperties();

// Layer, colour, lineweight, text height, hatch, block scale, surface style: bits 0 to 6.
constexpr int32_t kMatchPropertyCount = 7;
// The flags a confirmed "Corresponder propriedades" dialog stands for: bit i when check i is "1".
int32_t matchFlagsFrom(const Dialog& dialog);

} // namespace kz
