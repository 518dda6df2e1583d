#pragma once
#include <cstdint>

#include "core/commands/api/command.h"

// A contour platform's centre line, and a grading slope pad turned into a contour platform: the
// pad's slopes, surfaces and volume row go, its contour stays, its elevation and inclinations are
// taken over, and a centre line is drawn along the contour's main direction.
namespace kz {

class Editor;
struct Entity;

// Converts the slope pad of the selection ("Plato com taludes" group) into the current parameters
// of a contour platform, in one undo step; false with the reason printed, the drawing untouched.
bool convertSlopePad(Editor& editor);

// A centre line on "VE-EIXO" through the contour's centroid along its main axis of inertia,
// spanning the contour; returns its id.
int32_t addMainDirectionAxis(Editor& editor, const Entity& contour);

// The start-end step of PLATAFORMA and TALUDE on a contour: a point takes the nearest edge's
// midpoint and goes on to the far-end step (far); Enter draws the automatic centre line and goes
// to the step that asks which of its ends is station 0 (ends).
int32_t contourStartStep(Editor& editor, const Input& answer, int32_t ends, int32_t far);

// The far-end step: the centre line through both edge midpoints, covering the contour (an equal
// line drawn before is reused), then the platform dialog.
int32_t axisThroughContourEnds(Editor& editor, const Input& answer);

} // namespace kz
