#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

// A fillet or chamfer request.
struct CornerOptions {
    bool chamfer = false; // false: fillet
    bool trim = true;     // trim or extend both objects to the new arc or segment
    bool byAngle = false; // chamfer by length and angle instead of two distances
    double radius = 0;
    double dist1 = 1;                  // along the first object
    double dist2 = 1;                  // along the second object
    double length = 1;                 // along the first object, by angle
    double angle = 0.7853981633974483; // radians between the chamfer and the first object
};

// One picked object: its entity id and the clicked point.
struct CornerPick {
    int32_t id = 0;
    Vec2 point;
};

// What a corner changes (first object before second, ids kept) and adds (the arc or segment).
struct CornerResult {
    std::vector<std::pair<int32_t, Entity>> changed;
    std::vector<Entity> added;
};

// One object at the corner point Z: the direction of the part that stays, the room along it,
// the vertex that moves and the segment whose slope gives new points their elevation.
struct CornerSide {
    Vec2 dir;
    double reach = 0;
    int32_t endIndex = 0;
    Vec3 a, b;
};

// 0 for a line; the segment of a polyline nearest p (lowest index among equals); -1 otherwise.
int32_t nearestSegment(const Entity& e, Vec2 p);
// Ends of segment i (a line's only segment); a and b are left alone when there is none.
void segmentOf(const Entity& e, int32_t i, Vec2& a, Vec2& b);
bool cornerSide(const Entity& e, int32_t segment, Vec2 pick, Vec2 corner, CornerSide& out, std::string& error);
// Elevation at p along a-b, extrapolated beyond the segment.
double elevationAlong(Vec3 a, Vec3 b, Vec2 p);

// The second distance of a chamfer by length and angle at a corner of angle theta (law of
// sines); false when the chamfer would not meet the second object in front of the corner.
bool chamferSecondDistance(const CornerOptions& options, double theta, double& b, std::string& error);

// The corner between two different entities (lines or polylines of two or more vertices).
bool cornerBetween(const Entity& first, Vec2 firstPick, const Entity& second, Vec2 secondPick,
                   const CornerOptions& options, CornerResult& result, std::string& error);
// The corner between two picked segments of one polyline; the rewritten copy goes to result.
bool cornerWithinPolyline(const Entity& polyline, Vec2 firstPick, Vec2 secondPick, const CornerOptions& options,
                          CornerResult& result, std::string& error);

// Replaces vertex i of a polyline by the chamfer's two points or the fillet's chords (at most 5
// degrees of arc each); firstIsPrevious: the first distance runs along the segment ending at i.
bool cornerAtVertex(Entity& polyline, int32_t i, const CornerOptions& options, bool firstIsPrevious,
                    std::string& error);
// Every inner vertex (every vertex when closed), last first; the number changed, failures counted.
int32_t cornerAllVertices(Entity& polyline, const CornerOptions& options, int32_t& failed);

} // namespace kz
