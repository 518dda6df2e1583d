#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// The feature line being drawn by LINHARECURSO.
struct FeatureLineDraft {
    std::vector<Vec3> vertices; // accepted so far
    bool rampMode = false;      // each new vertex takes its elevation from the ramp
    double rampPercent = 0;     // + rises, - falls
    Vec2 pendingPoint;          // the clicked point waiting for its elevation
    double proposedElevation = 0;
};

// The layer lines drawn by LINHARECURSO go on, made with colour 6 when missing.
inline constexpr const char* kFeatureLineLayer = "C-LINHA-RECURSO";

// The elevation offered for a vertex at p: the terrain surface's height there, else the last
// vertex's elevation, else 0.
double proposedFeatureLineElevation(const Editor& editor, const FeatureLineDraft& draft, Vec2 p);

// A click at p: in ramp mode with a vertex, the vertex (p, last.z + ramp x plan distance) is
// appended with "Cota z (rampa g%)." and the result is 2 (no elevation asked); otherwise p waits
// with its proposal and the result is 1 (ask the elevation).
int32_t placeFeatureLineVertex(FeatureLineDraft& draft, Editor& editor, Vec2 p);

// The feature line of the draft on kFeatureLineLayer, closed when asked and of 3 or more
// vertices, added to the selection after one undo step, with its summary; the draft is emptied.
// Nothing (0) below 2 vertices; else the new id.
int32_t finishFeatureLine(FeatureLineDraft& draft, Editor& editor, bool close);

// The selected lines and polylines of 2 or more vertices become feature lines, those lying at
// elevation 0 taking the terrain's heights; one undo step, taken back when nothing changed; the
// count is printed. Returns the count.
int convertToFeatureLines(Editor& editor);

} // namespace kz
