#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/commands/api/command.h"

namespace kz {

// A module's command factory: the command for a canonical name it knows, or nothing. Names are
// compared exactly; aliases are resolved before a factory is asked.
using CommandFactory = std::unique_ptr<Command> (*)(const std::string& name);

// One row of a command family's table: the canonical name and what builds its command. Each family
// keeps one table beside its catalog rows; its factory answers from it through buildFromTable.
struct CommandRow {
    std::string_view name;
    std::unique_ptr<Command> (*build)();
};

// The command the table builds for a canonical name; nothing for any other name.
std::unique_ptr<Command> buildFromTable(std::span<const CommandRow> rows, const std::string& name);

// Builds the command of a canonical (trimmed, upper-case, alias-resolved) name by asking the
// module factories in their fixed order; the first command built wins. Nothing for a name no one
// knows, and nothing is reported here.
std::unique_ptr<Command> makeCommand(const std::string& name);

// A command that runs the action when it starts and ends at once.
std::unique_ptr<Command> cOneShot(std::function<void(Editor&)> action);

// The steps of a command whose window has no command-line form, reached where no dialog may open
// (a routine, a script, the command line alone): it says on the command line that the command
// needs its window and ends, having done nothing.
std::unique_ptr<Command> cDialogOnly();

// Module factories the chain asks, each defined by its module.
std::unique_ptr<Command> makeClipboardTool(const std::string& name); // core/commands/files
std::unique_ptr<Command> makeEditTool(const std::string& name);      // core/commands/edit

// The commands the core builds itself, asked at their places in the chain.
std::unique_ptr<Command> makeStyleDialogCommands(const std::string& name); // core/commands/settings
std::unique_ptr<Command> makeSettingFileCommands(const std::string& name); // core/commands/settings
std::unique_ptr<Command> makeCoordCommands(const std::string& name); // core/commands/coords
std::unique_ptr<Command> makeFileCommands(const std::string& name);  // core/commands/files
std::unique_ptr<Command> makeCoreCommands(const std::string& name);

// For tests: a factory asked before every other one; null removes it.
void setTestCommandFactory(CommandFactory factory);

} // namespace kz
