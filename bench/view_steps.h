#pragma once
// The view changes a user makes over the drawing of bench/point_surface_drawing.h (1 km x 1 km
// of points at 312,000 E / 7,412,000 N, opened at its extents), in order, each with its honest
// name: the same view again, pans over the whole drawing, the pan back to the first view (ZOOM
// to the extents at the scale it is already at), a pan of 400 pixels there and a drag of the
// mouse of (-150, -250) pixels after it, a vertical pan of 400 pixels and its reverse, the pan
// back after those pans, a notch of the wheel in (the view once the wheel rests: the extents) and
// one out (over the middle of the view, as the mouse turns it), a zoom in to a 250 m wide view and
// pans there, a vertical pan of 400 pixels there and a notch of the wheel there, a zoom to a 250 m
// view never shown, a zoom out to a 1 km wide view, pans, a vertical pan of 400 pixels and a notch
// there, a zoom to a 1 km view never shown, ZOOM J to a window of 400 x 300 m and the real zoom to
// the extents after it. The open-drawing benchmark and the window benchmark both walk them.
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

// A drag of the mouse with the middle button held, from the middle of the drawing area by (dx, dy)
// pixels, as the window's messages give it: the button down, a move, the button up.
inline std::function<void(kz::Editor&)> dragBy(double dx, double dy) {
    return [dx, dy](kz::Editor& e) {
        const kz::Box area = e.drawingArea();
        const double x = (area.xmin + area.xmax) / 2, y = (area.ymin + area.ymax) / 2;
        e.mouseMove(x, y);
        e.mouseDown(kz::MouseButton::Middle, x, y, false);
        e.mouseMove(x + dx, y + dy);
        e.mouseUp(kz::MouseButton::Middle, x + dx, y + dy);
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
        {"a drag of (-150, -250) px at the extents after a 400 px pan", dragBy(-150, -250)},
        {"pan back", [](kz::Editor& e) { e.zoomExtents(); }},
        {"400 px vertical pan at the extents", panBy(0, -400)},
        {"the 400 px pan down after it", panBy(0, 400)},
        {"pan back", [](kz::Editor& e) { e.zoomExtents(); }},
        {"wheel in at the extents", wheel(1)},
        {"wheel out at the extents", wheel(-1)},
        {"zoom 250 m", [](kz::Editor& e) { e.zoomToBox(312400, 7412400, 312650, 7412550); }},
        {"pan 250 m", panBy(200, -80)},
        {"pan 250 m", panBy(-15, 9)},
        {"400 px vertical pan at 250 m", panBy(0, -400)},
        {"wheel in at 250 m", wheel(1)},
        {"a zoom to a 250 m view never shown", viewWide(312780, 7412260, 250)},
        {"zoom 1 km", viewWide(312500, 7412500, 1000)},
        {"pan 1 km", panBy(200, -80)},
        {"pan 1 km", panBy(-15, 9)},
        {"400 px vertical pan at 1 km", panBy(0, -400)},
        {"wheel in at 1 km", wheel(1)},
        {"a zoom to a 1 km view never shown", viewWide(312380, 7412610, 1000)},
        {"ZOOM J 400 x 300 m", [](kz::Editor& e) { e.zoomToBox(312150, 7412350, 312550, 7412650); }},
        {"the real extents after ZOOM J", [](kz::Editor& e) { e.zoomExtents(); }},
    };
}

} // namespace kzbench
