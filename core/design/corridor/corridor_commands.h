#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/step_machine.h"

namespace kz {

class Editor;
struct Input;

// GREIDEAUTO's answers: the PVI spacing (0 = automatic), the maximum ramp, the height of the
// grade above the terrain and the alignment it works on.
struct AutoGradeCommand : W {
    double pviSpacing = 0;
    double maxRamp = 8;
    double heightAboveTerrain = 0;
    int32_t alignmentIndex = -1;
};

// GREIDEAUTO's first answer: "T" or "TERRENO" (any case) gives the alignment a grade equal to the
// terrain and finishes; anything else sets the PVI spacing (0 unless a number above 0) and goes on.
int32_t terrainGradeOrSpacing(AutoGradeCommand& command, Editor& editor, const Input& answer);
// GREIDEAUTO's last answer: the automatic grade with the ramp limit (at least 0.05 %) and the
// height; always finishes. A failure leaves no undo step and the modified mark as it was.
int32_t applyAutoGrade(AutoGradeCommand& command, Editor& editor);

std::unique_ptr<Command> cAutoGrade();

// The corridor module's commands by canonical name; nothing for any other name.
std::unique_ptr<Command> makeCorridorTool(const std::string& name);

} // namespace kz
