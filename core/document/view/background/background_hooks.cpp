// Fills the hook through which the Editor's tick takes over what the background thread made for
// the main view (core/document/editor/editor_hooks.h).
#include <algorithm>
#include <chrono>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/elevation_aside.h"
#include "core/document/view/background/point_aside.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

bool takeBackgroundFrames(Editor& ed) {
    // Whether the thread was still at work before its results are taken: a layer still waiting
    // once it was not lost its job (no memory for it) and asks again on the next frame.
    const bool busy = ed.backgroundFrames->worker.busy();
    bool again = takeSurfaceParts(ed);
    if (ed.elevationMaps) {
        ElevationMapCache& cache = *ed.elevationMaps;
        const uint64_t taken = cache.exactTaken;
        again = takeElevationWork(cache);
        if (!busy)
            for (ElevationMap& m : cache.maps)
                if (m.aside && m.exactAsked) {
                    m.exactAsked = false;
                    again = true;
                }
        ed.backgroundFrames->exactShown += cache.exactTaken - taken;
    }
    PointsAside& points = ed.pickIndex->pointsAside;
    const uint64_t taken = points.taken;
    if (takePointWork(ed)) again = true;
    if (!busy && (points.asked || points.indexComing)) {
        points.asked = points.indexComing = false;
        again = true;
    }
    ed.backgroundFrames->exactShown += points.taken - taken;
    if (!again) return false;
    // The view shows something else; the drawing did not change, so its stamps stay.
    ++ed.frameState.quickEnded;
    ed.markChanged(Change::Display);
    return true;
}

const HookInstaller installed([](EditorHooks& h) { h.takeBackgroundFrames.install(&takeBackgroundFrames); });

} // namespace

bool exactFramePending(const Editor& ed) {
    return (ed.elevationMaps && elevationPending(*ed.elevationMaps)) || pointsPending(ed) || surfacePartsPending(ed);
}

bool waitForExactFrame(Editor& ed, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        ed.tick();
        if (!exactFramePending(ed)) return true;
        if (Clock::now() >= deadline) return false;
        ed.backgroundFrames->worker.waitIdle(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
    }
}

} // namespace kz
