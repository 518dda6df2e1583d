#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/records/sheet.h"
#include "core/survey/memorial/memorial_data.h"

namespace kz {

class Editor;

// The memorial's plan sheet, not stored: A3 landscape named "Planta " + the property, its main
// view fitted to the polygon at the first annotation scale (else standard scale) that holds it,
// a "SITUACAO" view at the right, the title block from the memorial settings, and the polygon's
// id so that sheet drawing shows its coordinate table and side labels.
Sheet memorialPlanSheet(const Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices);

// A circle and the name at every vertex, on layer "MEMORIAL" (colour 6), the name pushed away
// from the centroid. No undo step: the caller takes one.
void labelMemorialVertices(Editor& editor, const std::vector<MemorialVertex>& vertices);

// The coordinate table and the area table as drawn tables on layer "MEMORIAL", right of the
// polygon. No undo step: the caller takes one.
void insertMemorialTables(Editor& editor, const std::vector<MemorialVertex>& vertices, const MemorialData& data);

// Stores the composed plan sheet: the sheet this memorial made before for the polygon (the one
// named as it names it and carrying the polygon) has its frame, scale, title block and its own
// "SITUACAO" view refreshed, while the user's other views and paper-space entities stay; other
// sheets that show the polygon are left alone; with none, the sheet is appended. Returns
// " | folha \"name\" (1:D)".
std::string storeMemorialSheet(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices);

} // namespace kz
