#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/document/editor/hit_region.h"
#include "core/geometry/base/vec.h"

namespace kz {

class RecPainter;

// The floating 3D viewer of the selection: its place on screen, its own camera, what it shows,
// the drag in progress and the scene as last built. Held by the Editor as `viewer3d`; the
// viewer's scene is built in this folder, its panel and mouse handling live in core/ui/view3d.
struct Viewer3dState {
    bool open = false;
    bool placed = false; // given its first place and size
    Vec2 pos;
    double width = 560, height = 420;
    double yaw = 0.785, pitch = 0.6155;
    double scale = 1;
    double exaggeration = 1; // the panel's buttons hold it within 0.2..50
    Vec3 target;
    std::set<int32_t> isolatedIds; // entities, surfaces, COGO points and alignments shown
    bool wholeDrawing = false;
    int32_t dragMode = 0; // 0 none, 1 moving the panel, 2 resizing, 3 orbiting, 4 mouseDrag.panning
    Vec2 lastMouse;       // of the previous event of a drag
    // The scene as last built, replayed while the stamp of its inputs holds.
    std::shared_ptr<RecPainter> scene;
    uint64_t sceneStamp = 0;
    bool mouseInWindow = false;           // the viewer's own window has the pointer
    std::vector<HitRegion> windowHits;    // the panel's regions while it has its own window
};

} // namespace kz
