#include "core/commands/api/make_command.h"
#include "core/commands/cogo/line_commands.h"

namespace kz {

namespace {

// One row per command of the line module, in the order the factory tests the names.
constexpr CommandRow kLineCommands[] = {
    {"LINHAPTINT", cLinePointRange},
    {"LINHAPTOBJ", cLinePointObject},
    {"LINHAPTNUM", cLinePointNumber},
    {"LINHANE", [] { return cLineNorthEast(false); }},
    {"LINHANEM", [] { return cLineNorthEast(true); }},
    {"LINHALATLON", cLineLatLon},
    {"LINHARUMO", [] { return cLineBearing(true); }},
    {"LINHAAZ", [] { return cLineBearing(false); }},
    {"LINHAANG", cLineAngle},
    {"LINHADEF", cLineDeflection},
    {"LINHAEST", cLineStation},
    {"LINHABALIZA", cLineSideShot},
    {"LINHAEXT", cLineExtend},
    {"LINHADOFIM", cLineFromEnd},
    {"LINHATAN", [] { return cLineTangentPerp(true); }},
    {"LINHAPERP", [] { return cLineTangentPerp(false); }},
};

} // namespace

std::unique_ptr<Command> makeLineTool(const std::string& name) { return buildFromTable(kLineCommands, name); }

} // namespace kz
