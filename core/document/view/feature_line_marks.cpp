/*
 * Paints marks sized in screen pixels over a polyline of style 1. drawFeatureLineMarks projects
 * each vertex once and keeps the result, which places the triangles, the elevations and the grades
 * alike. Triangles appear at every zoom; text waits for a readable height, and gradeMark is called
 * only for segments long enough on screen.
 */
#include "core/document/view/feature_line_marks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

namespace {

// Screen pixels.
constexpr double kTriangleHalfWidth = 3.5;
constexpr double kTriangleApex = 3.5;  // above the vertex
constexpr double kTriangleBase = 2.5;  // below the vertex
constexpr double kLabelOffset = 5;
constexpr double kArrowTail = 6, kArrowShaft = 14, kArrowHead = 5, kArrowHalfHead = 3;
constexpr double kMinLabelSize = 6.5, kMaxLabelSize = 15;
constexpr double kLabelSpanFactor = 7; // a segment needs 7 label heights on screen

constexpr uint32_t kElevationColour = rgba(255, 214, 120);
constexpr uint32_t kGradeColour = rgba(150, 220, 255);

// grade is a signed percentage from sa to sb, h the elevation label height in pixels. The sign
// only turns the arrow; the label shows the absolute value.
void gradeMark(Painter& painter, Vec2 sa, Vec2 sb, double grade, double h) {
    const Vec2 mid = (sa + sb) * 0.5;
    const double span = distance(sa, sb);
    Vec2 u = span > 1e-9 ? (sb - sa) * (1.0 / span) : Vec2{1, 0};
    if (grade > 0) u = u * -1.0; // the arrow always points downhill
    const std::string label = formatComma(std::fabs(grade), 2) + "%";
    // Screen y grows downwards: a counter-clockwise text angle is atan2(-dy, dx), turned by
    // pi when the text would read upside down.
    double a = std::atan2(-(sb.y - sa.y), sb.x - sa.x);
    // Folds the angle into -pi/2..pi/2: a segment pointing up and left at 3pi/4 gets text at
    // -pi/4, along the same line.
    if (a > kPi / 2) a -= kPi;
    if (a < -kPi / 2) a += kPi;
    const double size = 0.9 * h;
    const double w = textAdvance(label, size);
    const double c = std::cos(a), s = std::sin(a);
    // Starts half the text width back from the midpoint and kLabelOffset off the line on the
    // text's upper side; for a = 0 that is (mid.x - w / 2, mid.y - 5).
    placedText(painter, mid.x - w / 2 * c - kLabelOffset * s, mid.y + w / 2 * s - kLabelOffset * c, label, size, a,
               kGradeColour);
    if (!(std::fabs(grade) > 1e-6)) return; // a level segment has no downhill
    painter.setPen(kGradeColour, 1.2, false);
    const Vec2 tail = mid - u * kArrowTail, tip = mid + u * kArrowShaft;
    painter.line(tail.x, tail.y, tip.x, tip.y);
    const Vec2 p{-u.y, u.x};
    painter.fillPolygon({tip + u * kArrowHead, tip + p * kArrowHalfHead, tip - p * kArrowHalfHead}, kGradeColour);
}

} // namespace

void drawFeatureLineMarks(const Editor& editor, Painter& painter, const Entity& e, uint32_t colour) {
    if (e.type != EntPolyline || e.style != 1 || e.vertices.size() < 2) return;
    const size_t n = e.vertices.size();
    std::vector<Vec2> screen(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 s = editor.worldToScreen(e.vertices[i].xy());
        screen[i] = s;
        painter.fillPolygon({{s.x, s.y - kTriangleApex},
                             {s.x + kTriangleHalfWidth, s.y + kTriangleBase},
                             {s.x - kTriangleHalfWidth, s.y + kTriangleBase}},
                            colour);
    }
    const double t = 0.75 * editor.doc.labelTextHeight() * editor.viewScale;
    if (!(t >= kMinLabelSize)) return;
    const double h = std::min(kMaxLabelSize, t);
    for (size_t i = 0; i < n; ++i)
        placedText(painter, screen[i].x + kLabelOffset, screen[i].y - kLabelOffset, formatComma(e.vertices[i].z, 2), h,
                   0, kElevationColour);
    // On a closed polyline the last segment wraps to vertex 0; an open one stops one segment
    // earlier.
    const size_t segments = e.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const size_t ia = i, ib = (i + 1) % n;
        const Vec3 a = e.vertices[ia], b = e.vertices[ib];
        const double run = distance(a.xy(), b.xy());
        // The run is measured in plan, so a vertical step has no grade and would divide by zero.
        if (!(run >= 1e-9)) continue;
        if (!(distance(screen[ia], screen[ib]) >= kLabelSpanFactor * h)) continue;
        // Rising 1 over a run of 50 gives 2, the arrow then pointing back towards screen[ia].
        gradeMark(painter, screen[ia], screen[ib], (b.z - a.z) / run * 100.0, h);
    }
}

} // namespace kz
