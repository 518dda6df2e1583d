#include "core/document/view/feature_line_marks.h"

#include <cmath>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr double kMarkSize = 4;      // pixels
constexpr double kLabelSize = 10;    // pixels
constexpr double kMinLabelSpan = 60; // screen length a segment needs for its label

} // namespace

void drawFeatureLineMarks(const Editor& editor, Painter& painter, const Entity& e, uint32_t colour) {
    if (e.type != EntPolyline || e.style != 1 || e.vertices.empty()) return;
    const size_t n = e.vertices.size();
    for (const Vec3& v : e.vertices) {
        const Vec2 s = editor.worldToScreen(v.xy());
        painter.fillRect(s.x - kMarkSize / 2, s.y - kMarkSize / 2, kMarkSize, kMarkSize, colour);
    }
    const size_t segments = e.closed && n >= 3 ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec3 a = e.vertices[i], b = e.vertices[(i + 1) % n];
        const double run = distance(a.xy(), b.xy());
        if (!(run > 1e-9)) continue;
        const Vec2 sa = editor.worldToScreen(a.xy()), sb = editor.worldToScreen(b.xy());
        const double span = distance(sa, sb);
        if (!(span >= kMinLabelSpan)) continue;
        const std::string label = formatFixed((b.z - a.z) / run * 100.0, 2) + "%";
        // Screen y grows downwards: a counter-clockwise text angle is atan2(-dy, dx); the
        // label is turned by pi when it would read upside down.
        double angle = std::atan2(-(sb.y - sa.y), sb.x - sa.x);
        if (angle > kPi / 2) angle -= kPi;
        if (angle < -kPi / 2) angle += kPi;
        const double w = painter.textWidth(label, kLabelSize);
        const double c = std::cos(angle), s = std::sin(angle);
        // Centred on the segment's middle, 3 pixels above it.
        const Vec2 mid = (sa + sb) * 0.5;
        const double x = mid.x - c * w / 2 - s * 3, y = mid.y + s * w / 2 - c * 3;
        painter.text(x, y, label, kLabelSize, angle, colour);
    }
}

} // namespace kz
