#pragma once
// The view changes a user makes over the drawing of bench/point_surface_drawing.h (1 km x 1 km
// of points at 312,000 E / 7,412,000 N, opened at its extents), in order, each with its honest
// name: the same view again, pans over the whole drawing, the pan back to the first view (ZOOM
// to the extents at the scale it is already at), a pan of 400 pixels there, a zoom in to a 250 m
// wide view and pans there, a zoom out to a 1 km wide view and pans there, and a real zoom to
// the extents from it. The open-drawing benchmark and the window benchmark both walk them.
#include <functional>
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

inline std::vector<ViewStep> viewSteps() {
    return {
        {"same", [](kz::Editor&) {}},
        {"pan", panBy(120, 0)},
        {"pan", panBy(-37, 55)},
        {"pan back", [](kz::Editor& e) { e.zoomExtents(); }},
        {"pan 400", panBy(400, 0)},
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
