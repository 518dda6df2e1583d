#pragma once
#include <cstdint>
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Entity;

// The elevation of the polyline at its point nearest to p in plan, interpolated along the
// nearest segment (the earlier segment on equal distances, the closing one of a closed line
// too); the first vertex's for a single vertex, 0 without vertices.
double elevationAtNearestPoint(const Entity& polyline, Vec2 p);

// The drop an answer asks for: "-2%" is a transverse grade over `distance`, a number the drop
// in metres, an empty text keeps `current`. False for a text that is no number.
bool dropFromAnswer(const std::string& answer, double distance, double current, double& drop);

// A feature line parallel to the line `sourceId` at `distance` toward `side`, every vertex at
// the source's elevation nearest to it plus `drop`, on the source's layer and added to the
// selection (one undo step). The id of the new line; 0 when the source is gone, with
// "Nao foi possivel gerar o offset." when no offset could be made.
int32_t offsetFeatureLine(Editor& editor, int32_t sourceId, double distance, Vec2 side, double drop);

} // namespace kz
