#pragma once
#include <span>
#include <string_view>

namespace kz {

class Editor;

// A command's dialog: open answers false, having opened nothing, when the dialog does not apply
// to the drawing as it is (the command's steps run then).
struct CommandDialogRow {
    std::string_view name;
    bool (*open)(Editor&);
};

// One row per command with the kHasDialog trait.
std::span<const CommandDialogRow> commandDialogRows();

} // namespace kz
