#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct Sheet;

// The scale FOLHAJANELA gives a sheet for a dx x dy metre box: the first standard scale that
// holds it in the frame (85 % of its height, the title block's room, except for "Simples"), else
// the one needed taken up to the next whole number.
int32_t sheetWindowScale(const Editor& editor, const Sheet& sheet, double dx, double dy);

// FOLHAJANELA, VPATIVAR, VPENQUADRAR, VPEXCLUIR and FOLHABLOCO (NOVAABA and FECHARABA are the
// file commands').
std::unique_ptr<Command> cSheetWindow();
std::unique_ptr<Command> cActivateView();
std::unique_ptr<Command> cFitView();
std::unique_ptr<Command> cDeleteView();
std::unique_ptr<Command> cFrameBlock();

} // namespace kz
