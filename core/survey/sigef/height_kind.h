#pragma once
#include <string>

// Which kind of height the drawing's COGO elevations are: orthometric (above the geoid, what a
// level or a plan gives) or ellipsoidal (above the ellipsoid, what GNSS gives). The geoid
// conversion keeps it in the drawing, so that documents that need ellipsoidal heights add the
// mean undulation N only to orthometric ones.
namespace kz {

struct Document;

enum class HeightKind { Unknown, Orthometric, Ellipsoidal };

// The drawing property holding the kind: "ORTOMETRICA" or "ELIPSOIDAL"; absent or anything else
// is Unknown, which documents take as orthometric (a surveyed drawing's usual heights).
inline constexpr const char* kHeightKindKey = "GEOIDE:ALTITUDE";

HeightKind drawingHeightKind(const Document& doc);
void setDrawingHeightKind(Document& doc, HeightKind kind);

// The mean geoid undulation of the area ("GEOIDE:NMEDIO"; 0 when absent or not a number).
double meanUndulation(const Document& doc);
// What documents add to an elevation to get the ellipsoidal height h: N for orthometric (or
// unknown) heights, 0 for heights that are ellipsoidal already.
double undulationToAdd(const Document& doc);

} // namespace kz
