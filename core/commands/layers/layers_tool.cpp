#include "core/commands/api/make_command.h"
#include "core/commands/layers/layer_commands.h"

namespace kz {

namespace {

// One row per command of the family.
constexpr CommandRow kLayerCommands[] = {
    {"ESCALATL", cLinetypeScale},      {"TIPOLINHA", cLinetype},
    {"ESPESSURA", cLineweight},        {"COR", cColor},
    {"PARACAMADA", cToLayer},          {"CAMADA", cLayer},
    {"ESTILOSUP", cSurfaceStyle},      {"ESTILOPONTO", cPointStyle},
    {"EDITESTILO", cSurfaceStyle}, // the style editor itself is in the dialog table
};

} // namespace

std::unique_ptr<Command> makeLayerCommands(const std::string& name) { return buildFromTable(kLayerCommands, name); }

} // namespace kz
