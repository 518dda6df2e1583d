#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// Snap mode bits ("osmode").
enum SnapMode : uint32_t {
    kSnapEnd = 1,
    kSnapMid = 2,
    kSnapCenter = 4,
    kSnapIntersection = 8,
    kSnapPerpendicular = 16,
    kSnapNearest = 32,
    kSnapNode = 64,
    kSnapQuadrant = 128,
    kSnapCentroid = 256,
    kSnapExtension = 512,
    kSnapInsertion = 1024,
    kSnapTangent = 2048,
    kSnapApparent = 4096,
    kSnapParallel = 8192,
    kSnapAllModes = 0x3FFF,
};

// Where an acquired end's entity was last found in the entity list, or the document state in
// which it was looked for in vain.
struct EndHint {
    int32_t index = -1;
    uint64_t missKey = ~uint64_t(0);
};

// One offer of the collector, kept only while Tab cycles through them.
struct SnapCandidate {
    double score = 0;
    uint32_t mode = 0;
    Vec2 point;
    Vec2 reference; // extension origin for kSnapExtension, zero otherwise
};

// A line of object snap tracking: through a tracked point along a unit direction.
struct TrackingLine {
    Vec2 origin;
    Vec2 direction;
};

// The object-snap and tracking engine's state, held by the Editor as `snapEngine`; the current
// point itself is the Editor's cursorPoint, the object under the pointer its hoverId.
struct SnapState {
    int32_t kind = 0;  // bit of the snap found; 0 none, 512 extension
    Vec2 reference;    // extension snap: the end of the object extended
    int32_t trackingKind = 0; // 0 none, 1 one tracking line, 2 two lines
    Vec2 trackingBase;        // first origin of the tracking lines
    // The acquired ends, parallel: entity id and end kind (0 first vertex, 1 last vertex,
    // 2 whole entity) and the point.
    std::vector<Vec2> trackedPoints;
    std::vector<int32_t> trackedIds, trackedIndices;
    bool candidatePending = true; // the point-hover flag and when it was raised
    double candidateSinceMs = 0;
    int32_t hoverPointCode = 0; // the end-hover key: object id * 4 + point index; 0 none
    double hoverPointSinceMs = 0;
    int32_t cycleIndex = 0; // Tab at a point step picks the next snap candidate
    Vec2 cycleAnchor;       // cursor (interface pixels) the cycle belongs to
    Vec2 rawCursor;                    // the cursor in drawing units, unsnapped
    Vec2 snapPoint;                    // where the snap of kind lies
    uint32_t oneShotMode = 0;          // replaces the mode set for one point; 0 none
    Vec2 hoverSnapPoint{1e300, 1e300}; // snap point the point-hover time belongs to
    bool polar = false;                // the current point lies on a polar (or ortho) ray
    double polarAngle = 0;             // radians
    bool parallel = false;
    Vec2 parallelDirection{1, 0};
    TrackingLine lines[2];                   // trackingKind of them are valid
    std::vector<EndHint> endHints;           // parallel to the acquired ends
    uint64_t idsCheckedStamp = ~uint64_t(0); // documentStamp at the last id assignment
    size_t idsCheckedCounts = 0;
};

} // namespace kz
