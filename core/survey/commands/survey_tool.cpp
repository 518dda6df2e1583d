/*
 * Turns a survey command's name into a new command by looking it up in a table of builder
 * functions, after making sure the hook that refreshes point tables is installed.
 */
#include "core/survey/commands/survey_tool.h"

#include "core/commands/api/make_command.h"
#include "core/survey/commands/point_table.h"
#include "core/survey/commands/survey_builders.h"

namespace kz {

namespace {

using namespace survey;

// Pairs each name with a function pointer, so nothing is built until a name is asked for. A new
// command needs a row here and its builder declared in an included header.
constexpr CommandRow kSurveyTools[] = {
    {"CADERNETA", cFieldBook},         {"NIVGEOMETRICO", cLeveling},       {"CONFIGLEVANTAMENTO", cSurveyConfig},
    {"CONVERTERDATUM", cDatum},        {"ALTGEOIDE", cGeoid},              {"PTL", cPTL},
    {"PLANILHASIGEF", cSigef},         {"QUADROAREAS", cAreaTable},        {"BRUCKNER", cBruckner},
    {"NOTASERVICO", cServiceNote},     {"IMPLAS", cImportLAS},             {"IMPMDT", cImportDEM},
    {"IMPGNSS", cImportGnss},          {"RELPOLIGONAL", cTraverseReport},  {"MONOGRAFIA", cMonograph},
    {"TABPONTOS", cPointTable},        {"RELVOLUMES", cVolumeReport},      {"FOLHASERIE", cSheetSeries},
    {"PLANTASITUACAO", cSituationPlan},
};

} // namespace

// The hook is installed on every call, before the lookup, so even a name that is not in the table
// installs it.
std::unique_ptr<Command> makeSurveyTool(const std::string& name) {
    // The shell redraws live point tables through this hook from the first command on.
    installPointTableRefresh();
    return buildFromTable(kSurveyTools, name);
}

} // namespace kz
