#pragma once
#include <cstdint>
#include <string>

#include "core/document/model/block_def.h"

namespace kz {

class Editor;
struct Sheet;

// The measures of the standard frame of a sheet's paper and orientation, in paper mm from the
// lower-left corner, y up: W x H the paper, s its long side / 841, m the margin, the border from
// (25 s, m) to (xR, yT), the right-hand column c wide from xC to xR.
struct StandardFrameGeometry {
    double W = 0, H = 0, s = 1, m = 10, xR = 0, yT = 0, c = 0, xC = 0;
};
StandardFrameGeometry standardFrameGeometry(const Sheet& sheet);

// "FOLHA-PADRAO-" + the paper's name, + "-RETRATO" for a portrait sheet.
std::string standardFrameBlockName(const Sheet& sheet);

// The frame block: border, column, panels, revision table and title block with their captions
// (layers FOLHA-MOLDURA and FOLHA-TEXTO, colour 7), base point (0, 0).
BlockDef standardFrameBlock(const Sheet& sheet);

// Editor::makeStandardSheetFrame without its undo step, for callers that took one already.
void placeStandardFrame(Editor& editor, int32_t sheet);

} // namespace kz
