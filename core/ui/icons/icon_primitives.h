#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Painter;

// An icon is drawn in a 16 x 16 unit box whose top-left corner is the origin; the primitives add
// the origin to icon-relative coordinates.
struct IconContext {
    Painter& painter;
    double ox = 0, oy = 0;
};

void iconLine(IconContext& c, double x1, double y1, double x2, double y2, uint32_t color, double width);
// Moves the caller's list (built for this call) by the origin in place.
void iconPolyline(IconContext& c, std::vector<Vec2>& points, uint32_t color, bool closed, double width);
void iconFill(IconContext& c, std::vector<Vec2>& points, uint32_t color);
// A filled square of side size centred on the point.
void iconDot(IconContext& c, double x, double y, double size, uint32_t color);
// Bold text.
void iconText(IconContext& c, double x, double y, const std::string& text, double size, uint32_t color);

} // namespace kz
