#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Opens the block in a tab of its own, or activates the tab that already edits it for the
// current drawing; true when a tab edits the block afterwards. Prints its result.
bool openBlockEditor(Editor& editor, const std::string& name);

// Opens a tab turned so that the direction p1 -> p2 points north: one insert opens its block
// turned; other objects are copied into the tab turned about p1. True when a tab was opened.
bool openAzimuthEditor(Editor& editor, const std::vector<int32_t>& ids, Vec2 p1, Vec2 p2);

// Writes the current block-edit tab back into the drawing it came from, with one undo step
// there; false (nothing written) in an ordinary tab, when the source is closed or when the
// block would contain itself.
bool saveBlockEditor(Editor& editor);

// FECHARBLOCO's pending action: closes the tab current when it runs, asking about unsaved
// changes as for any tab. Without anybody to ask, a modified block tab stays and says why.
void closeBlockTab(Editor& editor);

// BASEBLOCO's change: the base point saved into the definition, picked in the tab's view.
void setBlockEditBase(Editor& editor, Vec2 base);

} // namespace kz
