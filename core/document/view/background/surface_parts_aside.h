#pragma once
// The border and contours of a large surface of a drawing just opened, made off the interface
// thread while the first frame shows what is ready (the points' density, the elevation levels):
// made from the undo baseline's block of the surface, which no one changes, and put in place by
// the tick. Whatever reads or changes the drawing first (a command, an undo step, the drawing
// leaving its tab) waits for them (finishSurfaceParts), so that no command sees a surface without
// them and every undo step holds them.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/document/view/background/background_frames.h"
#include "core/geometry/tin/surface.h"

namespace kz {

class Editor;

// What one surface's parts are made from and what came back; shared by the job and the record.
struct SurfacePartsJob {
    Surface settings;                 // the surface's intervals, smoothing and labels, no mesh
    std::shared_ptr<SurfHeavy> block; // the baseline's block: read by the job, given the parts too
    int32_t surfaceId = 0;
    uint64_t changeCount = 0; // the live surface's when the job was posted
    std::mutex lock;
    std::condition_variable came;
    bool started = false, finished = false, claimed = false; // claimed: the interface made them itself
    bool failed = false; // the thread ran out of memory making them: the interface makes them
    std::vector<std::pair<int32_t, int32_t>> borderEdges;
    std::vector<Contour> contours;
    std::vector<ContourLabel> contourLabels;
    int32_t contourLevelsOverLimit = 0;
    double madeMs = 0; // how long the parts took where they were made
};

// Held by the Editor as `surfaceParts`.
struct SurfacePartsAside {
    std::vector<std::shared_ptr<SurfacePartsJob>> pending;
    // Surfaces of this many triangles and more have their parts made aside (tests lower it).
    size_t fromTriangles = kBackgroundTriangles;
    uint64_t serial = 0;      // of the jobs' keys
    uint64_t madeAside = 0;   // parts put in place from the background thread so far
    double lastInPlaceMs = 0; // steadyMs when the last parts of an open were put in place
};

// Makes the border and contours of every surface of the drawing just opened that the reader left
// without them: those of fromTriangles triangles and more on the background thread from the undo
// baseline's block of them, the others, and all of them when the baseline holds no block, at once.
// Returns how many were left to the background thread.
size_t makeSurfacePartsAside(Editor& ed);
// Puts in place the parts that came back (the tick); true when some did (the view is then drawn again).
bool takeSurfaceParts(Editor& ed);
// Puts every part still pending in place: waits for a job running, makes those not started on the
// calling thread. Called before anything reads or changes the drawing.
void finishSurfaceParts(Editor& ed);
// True while a surface's parts are still being made aside.
bool surfacePartsPending(const Editor& ed);

} // namespace kz
