#pragma once
#include <cstdint>

namespace kz {

class Editor;
struct DocTab;

// The block-edit state travels with the rest of a tab's live state: stored into the tab record
// when another tab becomes active, loaded back when it is active again, cleared for a new tab.
void storeBlockEditState(const Editor& editor, DocTab& tab);
void loadBlockEditState(Editor& editor, const DocTab& tab);
void clearBlockEditState(Editor& editor);

// The number of tab `index`, given on first use from a counter that only grows; 0 for an index
// out of range.
int32_t tabNumber(Editor& editor, int32_t index);
// Index of the tab with that number, -1 when it is no longer open.
int32_t tabIndexOfNumber(Editor& editor, int32_t number);

} // namespace kz
