#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The hatch module: HACHURA, MPOLIGONO and HACHURAEDIT, the one way new hatches enter the
// drawing, and the boundary search behind a click inside an area.
namespace kz {

class Command;
class Editor;

// HACHURA (also as -HACHURA), MPOLIGONO and HACHURAEDIT; nothing for any other name.
std::unique_ptr<Command> makeHatchTool(const std::string& name);

// A hatch (kind 0) or multi-polygon (kind 1, always SOLID at 65 % transparency) of the loops, as
// they are, with the drawing's current hatch settings (an automatic scale of labelHeight / 0.15,
// at least 0.01), on the hatch layer or the current one; one undo step, reported on the command
// line ("Hachura ANSI31 criada: area 125.000 m2, 2 contorno(s)."). Returns its id.
int32_t createHatch(Editor& ed, const std::vector<std::vector<Vec2>>& loops, int32_t kind);

// Most segments the boundary search reads from the drawing near the view, and most rays it casts.
inline constexpr size_t kBoundarySegmentCap = 400000;
inline constexpr int kBoundaryAttempts = 64;

// The closed region around p that the visible lines, polylines, circles, arcs and multi-polygons
// near the view form, however they are split, crossed or overhang: all segments split at their
// intersections, ends within a tolerance that follows the zoom (1e-7 of the view's larger side)
// welded, dangling edges pruned, and the face traced that holds p. On success loop 0 is the outer
// boundary and, with `islands`, the closed objects and traced faces inside it follow. False with
// the reason in `error` ("nenhum objeto visivel para formar o contorno", "area nao fechada em
// torno do ponto ...", saying so when the segment cap or the ray count stopped the search). The
// drawing is not changed.
bool findHatchBoundary(Editor& ed, Vec2 p, std::vector<std::vector<Vec2>>& loops, std::string& error, bool islands);

// The hatch dialog on the hatch or multi-polygon of the id, new hatches for 0 (hatch_dialog.cpp).
void openHatchDialogFor(Editor& ed, int32_t id);

} // namespace kz
