#pragma once
#include <string>

#include "core/coords/crs_def.h"

// A change of the whole drawing's coordinate system made by a survey command: through
// applyDrawingCrs, so that the drawing's recorded system ("CRS:DEF") names the new datum, zone or
// local plane and no later conversion shifts it twice.
namespace kz {
class Editor;
}

namespace kz::survey {

// Reprojects every coordinate from `old` to `next` as one undo step; the origins kept in the
// definitions of drawn tables move with their tables. True when the drawing is now in `next`;
// false (the refusal printed, nothing changed) otherwise.
bool changeDrawingCrs(Editor& ed, const CrsDef& old, const CrsDef& next);

// The drawing's UTM system, or a refusal: false, with why, for a system of another kind.
bool drawingUtm(const Editor& ed, CrsDef& utm, std::string& why);

} // namespace kz::survey
