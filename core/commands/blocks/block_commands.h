#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
class Painter;

// BLOCO, INSERIR (its command-line form), EDITARBLOCO, EDITARAZIMUTE, SALVARBLOCO, FECHARBLOCO,
// BASEBLOCO and LIMPARBLOCOS by canonical name; nothing else.
std::unique_ptr<Command> makeBlockTool(const std::string& name);

// The insert dialog's preview of a block in the pixel area x, y, w, h: its outline scaled to
// fit at the left and "name  -  E objeto(s), R insercao(oes)" beside it in textColor. Nothing
// for a missing or empty block. Reads the drawing only.
void drawBlockPreview(const Editor& editor, Painter& painter, const std::string& blockName, double x, double y,
                      double w, double h, uint32_t textColor);

} // namespace kz
