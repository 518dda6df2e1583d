#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// A horizontal plateau bounded by a closed outline, at a typed level or at the level where cut
// equals fill, with its slopes projected to the terrain: crest and toe lines, alternating slope
// hachures, the surfaces "PLATO" and "TN+PLATO" and the volume row compared with "PLATO".
namespace kz {

class Editor;
class SourceReading;
struct PlatformOutline;
struct Surface;

// The refusal of an outline whose edges cross (a bow-tie): it bounds no plateau.
inline constexpr const char* kPlateauCrossingOutline = "O contorno do plato se cruza (poligono invalido).";

// The plateau surface of a projection (slopeDesignSurface: every crest point, then every toe
// point more than 1e-6 in plan from its crest, the crest ring kept as a breakline, so that the
// plateau covers its whole outline at its level); layer "C-PLATO".
Surface makePlateauSurface(const PlatformOutline& outline, const std::string& name);

// Cut minus fill (m3) between the terrain and the plateau at `level` with its slopes (H:1V, used
// as at least 0.05), as the compensated level's search measures it; false when the plateau covers
// no terrain. The terrain needs its grid index.
bool plateauNetAt(const Surface& terrain, const std::vector<Vec2>& outline, double level, double cutSlope,
                  double fillSlope, double& net);

// The plateau computation. outline runs in the polyline's order without a repeated closing
// vertex; levelText is the typed level (a comma reads as the decimal point), anything that does
// not read as a number asks for the compensated level; the slopes are H:1V, used as at least
// 0.05. Needs a terrain (kz::terrainSurfaceIndex); an outline that crosses itself is refused
// (kPlateauCrossingOutline), and so is one that covers no terrain. The compensated level is searched over the whole range of the
// terrain under the outline, and beyond it over the whole terrain's levels where no balance lies
// there, and called compensated only when cut and fill, as the volume row measures them on the
// surface built, came to agree; else a second line says how far apart they stayed. Lines after
// it say the part of the outline off the terrain (left out of the volume) and the slope rays
// that never met the terrain. One undo step, taken only once the final projection succeeded;
// every outcome is printed. True when the plateau was drawn.
bool designPlateau(Editor& editor, const std::vector<Vec2>& outline, const std::string& levelText, double cutSlope,
                   double fillSlope);
// The same inside a reading opened before the outline was read (drawn_sources.h): the plateau's
// sources are what that reading noted.
bool designPlateau(Editor& editor, const std::vector<Vec2>& outline, const std::string& levelText, double cutSlope,
                   double fillSlope, const SourceReading& reading);

} // namespace kz
