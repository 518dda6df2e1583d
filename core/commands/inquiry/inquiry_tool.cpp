#include "core/commands/api/make_command.h"
#include "core/commands/inquiry/inquiry_commands.h"

namespace kz {

namespace {

// One row per command of the family.
constexpr CommandRow kInquiryCommands[] = {
    {"DIST", cDist},
    {"ID", cId},
    {"AREA", cArea},
    {"LISTAR", cList},
};

} // namespace

std::unique_ptr<Command> makeInquiryCommands(const std::string& name) { return buildFromTable(kInquiryCommands, name); }

} // namespace kz
