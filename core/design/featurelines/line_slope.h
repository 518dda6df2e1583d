#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// Slopes from a line down or up to the terrain (TALUDELR): from every sample of the line a cut or
// fill slope runs sideways until it meets the terrain (the daylight line), with an optional flat
// platform on the other side of an open line, or the interior of a closed line as a platform. The
// result is one group of drawn lines, a "TALUDE-" surface and its volume row.
namespace kz {

class Editor;
struct Surface;

// The remembered settings of the slope from a line, one set for every drawing of the run, changed
// by the command's typed steps and by its dialog (held in kz::FeatureLineValues).
struct LineSlopeParams {
    int32_t surfaceIndex = -1; // the terrain in the surface list; outside the list: terrainSurfaceIndex
    int32_t topMode = 0;       // 0 the line's elevations, 1 constant, 2 terrain + height, 3 ramp
    double topElevation = 0;   // m: the constant (1) or the ramp's start (3)
    double heightAboveTerrain = 0; // m, mode 2
    double rampPercent = 0;        // %, mode 3, + rises from the first vertex
    double cutRatio = 1.0;         // horizontal metres per 1 m vertical
    double fillRatio = 1.5;
    double platformWidth = 0;      // m, flat platform opposite the slope of an open line; 0 none
    bool slopeAtPlatformEdge = true; // a second slope from the platform's far edge
    bool interiorAsPlatform = true;  // a closed line sloped outward gets its interior as platform
    int32_t lastDialogLine = 0;      // the line the dialog was last opened for
    bool dialogHandOff = false;      // set by the dialog's OK: the next TALUDELR starts at the side click
};

// This run's settings.
LineSlopeParams& lineSlopeParams();

// How a slope from a line ended.
enum class DaylightEnd {
    Met,       // at the daylight point, with the terrain elevation there
    OffEdge,   // it left the terrain first: at its last step on the terrain, on its own face
    None,      // it met no terrain within 400 m: at the start, no slope
    NoTerrain, // the start lies off the terrain: no slope
};

// One kept sample after projection. Without a platform the platform edge is the top point and the
// edge fields are zero.
struct SlopeSection {
    Vec3 top, daylight, platformEdge, edgeDaylight;
    bool cut = false, edgeCut = false, hasEdgeSlope = false;
    DaylightEnd end = DaylightEnd::Met, edgeEnd = DaylightEnd::Met; // how the slopes ended
};

// The daylight of a slope starting at `start` at elevation `top` and running along the unit
// direction: a cut (rising at 1 / cutRatio) where the terrain there lies above the top, else a
// fill (falling at 1 / fillRatio), ratios at least 0.05. Marches in steps of
// max(0.25, 0.25 x the terrain's grid cell) up to 400 m, then bisects 40 times. daylight and its
// elevation are where the slope ends (see DaylightEnd; untouched for NoTerrain).
DaylightEnd findDaylight(const Surface& terrain, Vec2 start, double top, Vec2 direction, double cutRatio,
                         double fillRatio, Vec2& daylight, double& daylightElevation, bool& cut);

// A feature line (polyline, style 1, colour ByLayer) on `layer`; lineweight -1 is ByLayer.
// Returns its id.
int32_t addFeaturePolyline(Editor& editor, const std::vector<Vec3>& vertices, const std::string& layer, bool closed,
                           int32_t lineweight);

// One slope tick from the upper edge of the slope toward the other end (from the daylight point on
// a cut, from the top point on a fill), whole for an even index, half for an odd one; blue on cut,
// red on fill. Nothing when the two points lie within 1e-6 in plan.
void addSlopeTick(Editor& editor, Vec3 top, Vec3 daylight, bool cut, int32_t index);

// The slope from line `lineId` toward the side of `side`, with the settings of lineSlopeParams().
// The id of the daylight line with the summary in `message`; 0 with the reason in `message`, the
// drawing untouched and no undo step taken. A line that would take more than 1,000,000 samples
// is refused.
int32_t buildLineSlope(Editor& editor, int32_t lineId, Vec2 side, std::string& message);

// The line-slope dialog for the line, whose OK ("Escolher o lado") stores the settings and runs
// TALUDELR again at its side click. Nothing when no entity has the id; "Precisa de uma superficie
// de terreno." without any surface.
void openLineSlopeDialog(Editor& editor, int32_t lineId);

} // namespace kz
