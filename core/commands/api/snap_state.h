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

// The snap engine's own working state, held by the Editor as `snapEngine`. The engine's other
// state lives in Editor members: cursorPoint (the current point), snapKind and snapReference (the
// snap result), trackingKind and trackingBase (count and first origin of the tracking lines),
// trackedPoints, trackedIds with trackedIndices (acquired ends: entity id and end kind 0 first
// vertex, 1 last vertex, 2 whole entity), hoverPointCode with hoverPointSinceMs (the end-hover
// key id * 4 + kind), trackCandidatePending with trackCandidateSinceMs (the point-hover flag),
// snapCycleIndex with snapCycleAnchor, and hoverId.
struct SnapState {
    Vec2 rawCursor;                    // the cursor in drawing units, unsnapped
    Vec2 snapPoint;                    // where the snap of snapKind lies
    uint32_t oneShotMode = 0;          // replaces the mode set for one point; 0 none
    Vec2 hoverSnapPoint{1e300, 1e300}; // snap point the point-hover time belongs to
    bool polar = false;                // the current point lies on a polar (or ortho) ray
    double polarAngle = 0;             // radians
    bool parallel = false;
    Vec2 parallelDirection{1, 0};
    TrackingLine lines[2];                   // editor.trackingKind of them are valid
    std::vector<EndHint> endHints;           // parallel to the acquired ends
    uint64_t idsCheckedStamp = ~uint64_t(0); // documentStamp at the last id assignment
    size_t idsCheckedCounts = 0;
};

} // namespace kz
