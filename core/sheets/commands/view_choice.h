#pragma once
#include <cstdint>

namespace kz {

class Editor;

// Which view of the shown sheet a command acts on, read from the view state of paper space
// (-1 the main plan, 0 and above a view, -2 none). None of them checks that the view exists.
// The active view, else the selected one, else the main plan when it is selected.
int32_t activeFirstView(const Editor& editor);
// The active view, else the selected one, else the main plan when the sheet has one.
int32_t activationView(const Editor& editor);
// The selected view, else the active one when it is a view; never the main plan.
int32_t selectedViewOnly(const Editor& editor);
// The selected view, else the active one (the main plan included), else the main plan when it
// is selected.
int32_t selectedFirstView(const Editor& editor);

} // namespace kz
