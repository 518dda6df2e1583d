#include "core/commands/api/make_command.h"
#include "core/commands/survey/survey_commands.h"

namespace kz {

namespace {

// One row per command of the family.
constexpr CommandRow kSurveyCommands[] = {
    {"IMPPONTOS", cImportPoints}, {"PONTO3D", cCogo}, {"SUPERFICIE", cSurface},   {"CURVAS", cContours},
    {"TRIANGULOS", cToggleTri},   {"COTATN", cElev},  {"PROPSUP", cSurfaceProps},
};

} // namespace

std::unique_ptr<Command> makeSurveyCommands(const std::string& name) { return buildFromTable(kSurveyCommands, name); }

} // namespace kz
