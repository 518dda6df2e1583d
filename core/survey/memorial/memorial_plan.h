#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/records/sheet.h"
#include "core/geometry/base/free_place.h"
#include "core/survey/memorial/memorial_data.h"

namespace kz {

class Editor;

// The memorial's plan sheet, not stored: A3 landscape named "Planta " + the property, its main
// view fitted to the polygon at the first annotation scale (else standard scale) that holds it,
// a "SITUACAO" view at the right (placeSituationView: `situationFree` is told whether it found a free
// place), the title block from the memorial
// settings, and the polygon's id so that sheet drawing shows its coordinate table and side labels.
Sheet memorialPlanSheet(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices,
                        bool* situationFree = nullptr);

// Where a situation view goes on a sheet so that it covers nothing the main plan shows: at its
// own place when that keeps 2 mm off what is drawn there (the model's entities, points with their
// labels and alignments under it as drawnBoxes gives them at the plan's text sizes, not the
// surfaces' painting) and off the sheet's other views (`replaced`, the view it stands for, left
// out); else at the first such place of the plan's corners, 5 mm in, the lower ones above the
// title block (titleBlockRect), which no place goes into; where none is free, at the one
// covering least, and false. A sheet without a main plan leaves it where it is.
bool placeSituationView(Editor& editor, const Sheet& sheet, SheetView& view, const SheetView* replaced);

// What a command says of a situation view placeSituationView found no free place for: where it
// stands on the paper, so that the user can move it.
std::string situationOverText(const Sheet& sheet, const SheetView& view);

// A circle and the name at every vertex, on layer "MEMORIAL" (colour 6), the name pushed away
// from the centroid to the first place where it keeps 0.2 of its height off everything drawn
// there (drawnBoxes) and the names before it; where none is free, at the one covering least,
// which is returned. No undo step: the caller takes one.
std::vector<PlacedOver> labelMemorialVertices(Editor& editor, const std::vector<MemorialVertex>& vertices);

// The coordinate table and the area table as drawn tables on layer "MEMORIAL", right of the
// polygon. No undo step: the caller takes one.
void insertMemorialTables(Editor& editor, const std::vector<MemorialVertex>& vertices, const MemorialData& data);

// Stores the composed plan sheet: the sheet this memorial made before for the polygon (the one
// named as it names it and carrying the polygon) has its frame, scale, title block and its own
// "SITUACAO" view refreshed, while the user's other views and paper-space entities stay; other
// sheets that show the polygon are left alone; with none, the sheet is appended. A situation view
// with no free place is said (situationOverText). Returns " | folha \"name\" (1:D)".
std::string storeMemorialSheet(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices);

} // namespace kz
