#pragma once
#include <cstdint>

#include "core/document/view/background/frame_worker.h"

namespace kz {

class Editor;

// Surfaces of this many triangles and more have the exact frames of the main view made off the
// interface thread: the interface answers every move at once from what it keeps (the tiles, the
// images of earlier views) and shows the exact frame when the background thread hands it over.
// Smaller ones are drawn exactly at once, as they cost less than a frame.
inline constexpr size_t kBackgroundTriangles = 1000000;

// What the main view makes in the background: the thread every job runs on. Held by the Editor
// as `backgroundFrames`; what each layer asked of it and what came back is held by the layer
// (ElevationMapCache, the point marks).
struct BackgroundFrames {
    FrameWorker worker;
    // The exact frames taken over and shown so far; the tests and the benchmarks read it.
    uint64_t exactShown = 0;
};

// True while a layer of the main view waits for its exact frame from the background thread.
bool exactFramePending(const Editor& ed);
// Waits, taking over what comes back as the window's timer does (Editor::tick), until no layer of
// the main view waits for its exact frame or the deadline passes; true when none does. For the
// tests and the benchmarks, which then draw the frame.
bool waitForExactFrame(Editor& ed, double seconds);

} // namespace kz
