#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/design/grading/slopes/slope_projection.h"
#include "core/document/records/vol_axis_params.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/vec.h"

// The cross sections of a platform for one trial start elevation: where each section line crosses
// the axis, how far the platform reaches to each side, its design elevations, where its slopes
// meet the terrain and the cut and fill areas. Offsets are positive to the left of the axis.
namespace kz {

struct Entity;
struct Surface;

// The cross-fall term C(v) of a mode (0 none, 1 falling right, 2 falling left, 3 from the axis to
// the edges, 4 toward the axis) and its slope in percent; any other mode gives 0.
double crossTerm(int32_t mode, double xsPercent, double v);

struct PlatformSection {
    double station = 0;
    double leftWidth = 0, rightWidth = 0; // the right edge lies at offset -rightWidth
    double axisZ = 0;
    Vec2 axisPoint;
    Vec2 dir{0, 1}; // unit plan direction of the section line, pointing left
    double cutArea = 0, fillArea = 0;
    double leftSlopeLength = 0, rightSlopeLength = 0; // 0: no slope
    double leftToeZ = 0, rightToeZ = 0;
    double leftEdgeZ = 0, rightEdgeZ = 0;
    bool leftUnreached = false, rightUnreached = false; // the slope ends short of the terrain
    double skewAlong = 0, skewNormal = 1;
    // Copied from the record so that a section answers its own elevations.
    double slopePercent = 0, xsPercent = 0;
    int32_t cross = 0;

    // axisZ - slope / 100 x o x skewAlong + C(o x skewNormal).
    double platformZ(double o) const;
    // The platform between its edges, the slopes beyond them; false past a slope's toe.
    bool designZ(double o, double& z) const;
    // o within 1e-6 of an edge, the axis, a or b.
    bool isBreakOffset(double o, double a, double b) const;
};

// One ray of an end fan.
struct SlopeRay {
    Vec3 top;
    Vec3 toe; // at max(length, 0.01) from top along the ray, with the daylight elevation
    uint8_t onEdge = 0;
    double length = 0;
    uint8_t unreached = 0; // the slope ends short of the terrain (SlopeHit)
};

// What the section builder reads; it refills the two slope rings in contour-slope mode.
struct PlatformSectionInputs {
    const Surface* terrain = nullptr;
    VolAxisParams params;
    const Alignment* axis = nullptr;
    double axisLength = 0;
    std::vector<double> stations;
    const Entity* outline = nullptr;
    std::vector<Vec2> outlineRing;
    bool contourSlopes = false;
    std::vector<Vec3> topRing, toeRing;
    SlopeCensus ringCensus; // how the rays of the rings ended
    bool fitEnds = false;
    Vec2 startDir, endDir;
    const Entity* leftLine = nullptr;
    const Entity* rightLine = nullptr;
    bool endFixed[2] = {false, false};
    Vec2 endPointA[2], endPointB[2];
};

// One section per station that yields one, in station order, at trial start elevation z0.
std::vector<PlatformSection> buildPlatformSections(PlatformSectionInputs& in, double z0);

// The slope from an edge point along u until it meets the terrain: (horizontal length, toe
// elevation); (0, edge elevation) without slopes, without terrain at the edge or within 1e-4 of
// it. A slope running off the terrain stops at its last step there, on its own face, and one that
// meets no terrain within 300 m is (0, edge elevation): both unreached.
struct SlopeHit {
    double length = 0, toeZ = 0;
    bool unreached = false; // the slope ends short of the terrain
};
SlopeHit platformDaylight(const Surface& terrain, const VolAxisParams& p, Vec2 edge, Vec2 u, double edgeZ);

// The first crossing of the ray from edge along u with the closed toe ring; length 0 (toeZ left
// as given) when nothing is hit.
SlopeHit toeRingHit(const std::vector<Vec3>& ring, Vec2 edge, Vec2 u, double edgeZ);

// The offset along d from c of the side line's crossing nearest c, or of its point nearest c
// when the section line does not cross it; false for a line of fewer than 2 vertices.
bool sideLineOffset(const Entity& line, Vec2 c, Vec2 d, double& offset);

// Station from the axis start and offset to the left of a plan point, also beyond the ends.
void axisStationOffset(const Alignment& axis, double L, Vec2 p, double& station, double& offset);

// The platform plane's elevation at a plan point for start elevation z0.
double platformLevelAt(const VolAxisParams& p, double z0, const Alignment& axis, double L, Vec2 point);

// Appends one end-fan ray from offset x of the section along u.
void addSlopeRay(const Surface& terrain, const VolAxisParams& p, const PlatformSection& s, double x, Vec2 u,
                 bool onEdge, std::vector<SlopeRay>& fan);

} // namespace kz
