#include "core/commands/api/make_command.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"

namespace kz {

namespace {

// One row per command of the dimension module, in the order the factory tests the names.
constexpr CommandRow kDimCommands[] = {
    {"COTA", cotaCommand},
    {"COTALINEAR", [] { return linDim(0); }},
    {"COTARAPIDA", quickDim},
    {"COTAALINHADA", [] { return linDim(1); }},
    {"COTAANGULAR", angDim},
    {"COTARAIO", [] { return circDim(3); }},
    {"COTADIAMETRO", [] { return circDim(4); }},
    {"COTAARCO", [] { return circDim(5); }},
    {"COTAORDENADA", ordDim},
    {"COTACONTINUA", [] { return chainDim(false); }},
    {"COTABASE", [] { return chainDim(true); }},
    {"CHAMADA", leaderCommand},
    {"COTADECLIV", slopeCommand},
    {"COTAAREA", areaLabelCommand},
};

} // namespace

std::unique_ptr<Command> makeDimTool(const std::string& name) { return buildFromTable(kDimCommands, name); }

} // namespace kz
