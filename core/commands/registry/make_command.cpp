#include "core/commands/api/make_command.h"

#include <iterator>

#include "core/commands/draw/draw_commands.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// The one registration point. A factory that knows a name hides every later command of that name,
// so module factories come before the core's own lists. A module plugs in by adding its factory
// at its place here:
//   makeCornerTool, makeLotsTool, makeLineTool, makeSurveyTool, makeDrainageTool, makeDimTool,
//   makeClipboardTool, makeEditTool, makeGradingTool, makeMemorialTool, makeHatchTool,
//   makeBlockTool, makeFeatureTool, makeProfileTool, makeAnalyzeTool, makeStructTool,
//   makeCorridorTool, makeAssistantTool, makeSheetTool, then makeStyleDialogCommands,
//   makeVolAxisTool, makeDrawTableTool, makeSurfEditTool, then makeSettingFileCommands,
//   makeDrawTool, then the core's file commands (makeFileCommands), and makeCoreCommands last.
constexpr CommandFactory kFactories[] = {
    makeClipboardTool, makeEditTool,     makeStyleDialogCommands, makeSettingFileCommands,
    makeDrawCommands,  makeFileCommands, makeCoreCommands,
};

} // namespace

std::unique_ptr<Command> makeCommand(const std::string& name) {
    if (CommandFactory test = processState().testCommandFactory)
        if (auto command = test(name)) return command;
    for (CommandFactory factory : kFactories)
        if (auto command = factory(name)) return command;
    return nullptr;
}

void setTestCommandFactory(CommandFactory factory) { processState().testCommandFactory = factory; }

} // namespace kz
