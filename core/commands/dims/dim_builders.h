#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/dims/dim_commands.h"

// The builders of the dimension commands, asked only by makeDimTool.
namespace kz {

class Editor;
class Painter;
struct Entity;

inline constexpr uint32_t kDimPreviewColor = 0xFFEBEBEBu;

std::unique_ptr<Command> cotaCommand();           // COTA
std::unique_ptr<Command> linDim(int32_t kind);    // COTALINEAR 0, COTAALINHADA 1
std::unique_ptr<Command> angDim();                // COTAANGULAR
std::unique_ptr<Command> circDim(int32_t kind);   // COTARAIO 3, COTADIAMETRO 4, COTAARCO 5
std::unique_ptr<Command> ordDim();                // COTAORDENADA
std::unique_ptr<Command> chainDim(bool baseline); // COTACONTINUA, COTABASE
std::unique_ptr<Command> quickDim();              // COTARAPIDA
std::unique_ptr<Command> leaderCommand();         // CHAMADA
std::unique_ptr<Command> slopeCommand();          // COTADECLIV
std::unique_ptr<Command> areaLabelCommand();      // COTAAREA

// The would-be dimension in the previews' grey, pen width 1.
void drawDimPreview(Editor& editor, Painter& painter, const Entity& dimension);

// Once the running command has finished: runs the named command as its stage (shown as the
// command the user ran) and, when it then waits at a pick step, hands it the pick as if the user
// had made it.
void runWithPick(Editor& editor, const std::string& command, const Input& pick);

// "Texto da cota (<> = medida; vazio = medida)": a typed text becomes the override, Enter
// clears it; then `back`.
int32_t dimTextStep(std::string& textOverride, const Input& answer, int32_t back);
// "Angulo da linha de cota (graus)": an angle parseTypedAngle reads turns the dimension line to
// it (Rotated) and goes to `back`; anything else, Enter too, is "Angulo invalido.".
int32_t rotatedAngleStep(DimOrientation& orientation, double& angle, Editor& editor, const Input& answer, int32_t back);

// The second origin of a linear or aligned dimension: a point away from the first becomes it (the
// command's base point dropped) and goes to `next`; on the first one "Pontos coincidentes." and the step stays; anything else ends.
int32_t secondOriginStep(Command& command, LinearDimState& state, Editor& editor, const Input& answer, int32_t next);

inline constexpr const char* kDimTextPrompt = "Texto da cota (<> = medida; vazio = medida)";

} // namespace kz
