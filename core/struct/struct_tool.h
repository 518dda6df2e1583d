#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// The structural module's factory: DIMVIGA, DIMPILAR, DIMSAPATA, DIMLAJE, DIMTUBULAO,
// ESTRUTURAS, SECAOESTRUTURA and QUADROESTRUTURA; nothing for any other name.
std::unique_ptr<Command> makeStructTool(const std::string& name);

// Chooses member `index` of the drawing for SECAOESTRUTURA (-2 the table of all members, -1
// none), remembering the member list as it is now.
void chooseStructScenario(Editor& editor, int32_t index);
// The chosen member's index while the member list is the one it was chosen from; -1 otherwise,
// and the choice is then dropped, so that a changed list never draws another member.
int32_t chosenStructScenario(Editor& editor);

} // namespace kz
