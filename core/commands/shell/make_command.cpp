#include "core/commands/shell/make_command.h"

#include <iterator>

#include "core/commands/draw/draw_commands.h"
#include "core/commands/api/step_machine.h"

namespace kz {

namespace {

std::function<std::unique_ptr<Command>(const std::string&)>& testFactory() {
    static std::function<std::unique_ptr<Command>(const std::string&)> factory;
    return factory;
}

// The one registration point. A factory that knows a name hides every later command of that name,
// so module factories come before the core's own lists. A module plugs in by adding its factory
// at its place here:
//   makeCornerTool, makeLotsTool, makeLineTool, makeSurveyTool, makeDrainageTool, makeDimTool,
//   makeClipboardTool, makeEditTool, makeGradingTool, makeMemorialTool, makeHatchTool,
//   makeBlockTool, makeFeatureTool, makeProfileTool, makeAnalyzeTool, makeStructTool,
//   makeCorridorTool, makeAssistantTool, makeSheetTool, then makeStyleDialogCommands,
//   makeVolAxisTool, makeDrawTableTool, makeSurfEditTool, then makeSettingFileCommands,
//   makeDrawTool, and makeCoreCommands last.
constexpr CommandFactory kFactories[] = {
    makeEditTool,
    makeStyleDialogCommands,
    makeSettingFileCommands,
    makeDrawCommands,
    makeCoreCommands,
};

} // namespace

std::unique_ptr<Command> makeCommand(const std::string& name) {
    if (testFactory())
        if (auto command = testFactory()(name)) return command;
    for (CommandFactory factory : kFactories)
        if (auto command = factory(name)) return command;
    return nullptr;
}

std::unique_ptr<Command> cOneShot(std::function<void(Editor&)> action) {
    auto command = std::make_unique<W>();
    command->onStart = [action = std::move(action)](Editor& editor) {
        action(editor);
        return false;
    };
    return command;
}

void setTestCommandFactory(std::function<std::unique_ptr<Command>(const std::string&)> factory) {
    testFactory() = std::move(factory);
}

} // namespace kz
