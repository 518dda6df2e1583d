#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"

namespace kz {

// The core's main list, in the order it is tested.
namespace {

constexpr CommandRow kCoreCommands[] = {
    {"U", [] { return cOneShot([](Editor& editor) { editor.undo(); }); }},
    {"REFAZER", [] { return cOneShot([](Editor& editor) { editor.redo(); }); }},
};

} // namespace

std::unique_ptr<Command> makeCoreCommands(const std::string& name) { return buildFromTable(kCoreCommands, name); }

} // namespace kz
