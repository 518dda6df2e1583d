#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct DocTab;

// What a tab that edits a block (or objects opened by azimuth) keeps besides its drawing; a tab
// of a plain drawing holds the defaults (commands/blocks/block_editor.h opens and saves it).
struct BlockEditState {
    std::string name;         // the block the tab edits; empty for a drawing
    int32_t parent = 0;       // number of the tab the block or objects came from
    Vec2 base;                // base point written into the definition on saving
    int32_t mode = 0;         // 0 block, 1 objects by azimuth, 2 block by azimuth
    double angle = 0;         // radians, counter-clockwise: turn applied when opened by azimuth
    Vec2 pivot;               // centre of that turn
    std::vector<int32_t> ids; // mode 1: ids in the source of the objects the tab stands for
};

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
