#pragma once
#include <cstdint>
#include <string>

#include "core/document/records/vol_axis_params.h"
#include "core/geometry/base/vec.h"

// Edits of an existing platform that end with its rebuild in place: a fall shown by two clicks,
// a move of its defining lines, and slopes eased to the drawing's norm profile.
namespace kz {

class Editor;

// Makes p the current parameters of platform id and builds it again in place with its stored
// drawings point. True when the build kept its own undo step (it succeeded), told by that step's
// serial, so that a full undo stack does not make a good build look failed.
bool rebuildPlatform(Editor& editor, VolAxisParams p, int32_t id);

// CAIMENTOPLATAFORMA's last step: a longitudinal fall (the elevation at the first point kept)
// when the points run mainly along the axis, else a transverse one toward the second point; the
// percent is the module's twoPointFallPercent, its sign ignored.
void setFallByTwoPoints(Editor& editor, int32_t platformId, Vec2 highPoint, Vec2 lowPoint);

// MOVERPLATAFORMA's last step: moves the centre line, side lines or contour by the typed distance
// in direction F, T, E or D of the stationing and rebuilds; a failed rebuild undoes the move.
void movePlatform(Editor& editor, int32_t platformId, char direction, const std::string& answer);

// CORRIGIRTALUDES: every platform with slopes steeper than the norm profile's safe ratios (raised
// to the next 0.05) gets them eased and is rebuilt; a summary with advice closes.
void correctPlatformSlopes(Editor& editor);

} // namespace kz
