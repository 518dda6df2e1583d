#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

// LINHAQUEBRA and LIMITESUPERFICIE: drawn lines become breaklines of a surface, closed
// polylines its outer or hide boundaries, and the surface is rebuilt with all it stores.
namespace kz {

class Editor;
struct Entity;
struct Surface;

// Segments draped by lineOnSurface take at most this many samples each.
inline constexpr double kMaxDrapeSamples = 100000;

// The vertices of a line or polyline as a 3D line (a closed one ends on its first vertex again).
// Kept as drawn when some vertex has |z| > 1e-9 and forceDrape is off; otherwise draped: each
// segment is split into n = ceil(length / step) equal parts (at least 1, at most
// kMaxDrapeSamples) and each sample, then the last vertex, takes the surface's elevation;
// samples off the surface are dropped.
std::vector<Vec3> lineOnSurface(const Entity& entity, const Surface& surface, double step, bool forceDrape);

// The selection handler of both commands: adds the selected lines and polylines to the selected
// surface of highest id (else the first one) and rebuilds it with every breakline and boundary
// it stores. One undo step, none when nothing was added. Always ends the command.
int32_t applySurfEdit(Editor& editor, bool boundaryMode, bool hide);

// "LINHAQUEBRA" and "LIMITESUPERFICIE"; nothing for any other name.
std::unique_ptr<Command> makeSurfEditTool(const std::string& name);

} // namespace kz
