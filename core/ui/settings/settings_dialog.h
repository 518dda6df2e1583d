#pragma once
#include <cstddef>
#include <string>

namespace kz {

class Editor;
struct Dialog;

// The settings form has this many fields, created in a fixed order that its apply relies on.
inline constexpr size_t kSettingsFieldCount = 99;

// The value text of the first field whose label equals `label` byte for byte; empty when none.
std::string dialogValue(const Dialog& dialog, const std::string& label);

// The settings form's OK and "Aplicar": reads every field back, stores it through the settings
// file's key table (same tests and clamps as reading config.ini), refreshes what depends on the
// settings and saves config.ini. Drawing values it changes take one undo step.
void applySettingsDialog(Editor& editor, Dialog& dialog);

} // namespace kz
