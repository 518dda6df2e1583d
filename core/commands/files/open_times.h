#pragma once
#include <cstddef>
#include <vector>

#include "core/geometry/tin/surface.h"

namespace kz {

// What the last open of a drawing took, each part timed where it runs (milliseconds of
// steadyMs): the moment its reader finished the file's records, then what the open makes of them
// before the drawing is shown, and when the first frame after it ended. Held by the Editor as
// `openTimes`; reset by every open. The benchmarks read it, so that "after the read" is the
// program's own measure, never a reading of the same file timed apart.
struct OpenTimes {
    double startMs = 0;                 // the open began
    double recordsReadMs = 0;           // the reader finished the records; 0 when the reader does not say
    double readerEndMs = 0;             // the reader returned (the native one after the surfaces' rebuild)
    double surfacesMs = 0;              // the rebuild of every surface read (border, grid index, contours), wall time
    std::vector<RebuildTimes> surfaces; // each surface's parts, side by side
    double liveTablesMs = 0;            // learnLivePointTables
    double baselineMs = 0;              // takeUndoBaseline
    double installEndMs = 0;            // the drawing put in place, the two above included
    double partsMs = 0;                 // the surfaces' border and contours: made at once, or handed to the background
    size_t partsAside = 0;              // surfaces whose border and contours the background thread makes
    double zoomMs = 0;                  // the zoom to the drawing's extents
    double openedMs = 0;                // the open returned
    double firstFrameStartMs = 0, firstFrameEndMs = 0; // the first frame drawn after the open (Editor::paint)
};

} // namespace kz
