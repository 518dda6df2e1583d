#pragma once
#include <cstdint>
#include <vector>

namespace kz {

class Editor;
struct Dialog;

// The levelling centre's axis form "Nivelar pelo eixo (N objeto(s))" over the alignments, lines
// and open polylines given: the method, the start elevation proposed from the terrain at the
// first axis, the ramp, the height, the automatic grade's maximum ramp and the two follow-ups.
void openAxisLevelForm(Editor& editor, const std::vector<int32_t>& axisIds);

// The axis form's "Aplicar": a grade on every alignment and an elevation on every vertex of every
// line or polyline by the chosen method (one undo step), one line, then NIVELAREIXO, the grade
// sheet or the corridor dialog once the form has closed. Methods that sample the terrain change
// nothing without one; a vertex off the terrain keeps its elevation and is counted.
void applyAxisLevels(Editor& editor, const Dialog& dialog, const std::vector<int32_t>& axisIds);

// NIVELAR: without any surface in the drawing it says a terrain is needed; else the selection
// sorted into areas (closed polylines or ones whose ends meet, circles) and axes (alignments,
// lines, open polylines): the area form (openAreaLevelForm) for areas, else the axis form for
// axes, else how to use it.
void openLevelCenter(Editor& editor);

} // namespace kz
