#include "core/commands/api/make_command.h"
#include "core/design/corridor/corridor_commands.h"

namespace kz {

namespace {

// One row per command of the module.
constexpr CommandRow kCorridorCommands[] = {
    {"GREIDEAUTO", cAutoGrade},
};

} // namespace

std::unique_ptr<Command> makeCorridorTool(const std::string& name) { return buildFromTable(kCorridorCommands, name); }

} // namespace kz
