#pragma once
// The view changes a user makes over the drawing of bench/point_surface_drawing.h (1 km x 1 km
// of points at 312,000 E / 7,412,000 N, opened at its extents), in order, each with its honest
// name: the same view again, pans over the whole drawing, the pan back to the first view (ZOOM
// to the extents at the scale it is already at), a pan of 400 pixels there, a vertical pan of 400
// pixels and its reverse, the pan back after those pans, a notch of the wheel in and one out
// (over the middle of the view, as the mouse turns it), a zoom in to a 250 m wide view and pans
// there, a zoom out to a 1 km wide view and pans there, and a real zoom to the extents from it.
// The open-drawing benchmark and the window benchmark both walk them.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/document/editor/editor.h"

namespace kzbench {

struct ViewStep {
    const char* name;
    std::function<void(kz::Editor&)> move;
};

// A pan of the view by px pixels right and py down on the screen, as a drag of the mouse makes it.
inline std::function<void(kz::Editor&)> panBy(double px, double py) {
    return [px, py](kz::Editor& e) { e.viewCenter += kz::Vec2{-px, py} / e.viewScale; };
}

// A view width metres wide over the drawing area, centred on (x, y): a zoom of the wheel.
inline std::function<void(kz::Editor&)> viewWide(double x, double y, double width) {
    return [x, y, width](kz::Editor& e) {
        const kz::Box area = e.drawingArea();
        e.viewCenter = {x, y};
        e.viewScale = (area.xmax - area.xmin) / width;
    };
}

// A turn of the wheel by `notches` over the middle of the drawing area, as the mouse gives it.
inline std::function<void(kz::Editor&)> wheel(double notches) {
    return [notches](kz::Editor& e) {
        const kz::Box area = e.drawingArea();
        e.mouseWheel(notches, (area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2);
    };
}

// After a step that asked for the quick image (a turn of the wheel), waits as the window's timer
// does for the view to rest (Editor::tick): true when the editor then asks for the frame again,
// as it does after a frame that showed a quick image.
inline bool restView(kz::Editor& ed) {
    bool again = false;
    for (const auto t0 = std::chrono::steady_clock::now();
         ed.frameState.fastDraw && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        again = ed.tick() || again;
    }
    return again;
}

inline std::vector<ViewStep> viewSteps() {
    return {
        {"same", [](kz::Editor&) {}},
        {"pan", panBy(120, 0)},
        {"pan", panBy(-37, 55)},
        {"pan back", [](kz::Editor& e) { e.zoomExtents(); }},
        {"pan 400", panBy(400, 0)},
        {"pan up 400", panBy(0, -400)},
        {"pan down 400", panBy(0, 400)},
        {"pan back", [](kz::Editor& e) { e.zoomExtents(); }},
        {"wheel in", wheel(1)},
        {"wheel out", wheel(-1)},
        {"zoom 250 m", [](kz::Editor& e) { e.zoomToBox(312400, 7412400, 312650, 7412550); }},
        {"pan 250 m", panBy(200, -80)},
        {"pan 250 m", panBy(-15, 9)},
        {"zoom 1 km", viewWide(312500, 7412500, 1000)},
        {"pan 1 km", panBy(200, -80)},
        {"pan 1 km", panBy(-15, 9)},
        {"extents", [](kz::Editor& e) { e.zoomExtents(); }},
    };
}

} // namespace kzbench
