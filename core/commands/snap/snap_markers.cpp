/*
 * Paints the result of the current snap in screen pixels. drawSnapFeedback converts the snap point
 * from drawing to screen coordinates, draws the guide if the kind has one, then the marker through
 * drawSnapMarker, and last the optional tip, so later parts lie on top. It only reads the editor
 * and its snap state. The small shape helpers draw with whatever pen is current, so the pen has to
 * be set before they are called.
 */
#include "core/commands/snap/snap_markers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/snap/snap.h"
#include "core/document/editor/editor.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr uint32_t kGuideColor = 0xBE96D246;
constexpr uint32_t kMarkerColor = 0xFF00C8FF;

// Closed polyline of 24 points, 15 degrees apart.
void circle(Painter& p, double x, double y, double r) {
    std::vector<Vec2> pts;
    pts.reserve(24);
    for (int i = 0; i < 24; ++i) {
        double a = i * kTwoPi / 24;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    p.polyline(pts, true);
}

// Here s is half the side, so the square spans 2 * s and has the same extent as a circle of radius
// s.
void square(Painter& p, double x, double y, double s) {
    p.polyline({{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}}, true);
}

void cross(Painter& p, double x, double y, double s) {
    p.line(x - s, y - s, x + s, y + s);
    p.line(x - s, y + s, x + s, y - s);
}

} // namespace

void drawSnapMarker(Painter& p, int mode, Vec2 at, double s, uint32_t color) {
    p.setPen(color, 2, false);
    double x = at.x, y = at.y;
    switch (mode) {
    case 1: square(p, x, y, s); break;
    case 2: p.polyline({{x, y - s}, {x + s, y + s}, {x - s, y + s}}, true); break;
    case 4: circle(p, x, y, s); break;
    case 8: cross(p, x, y, s); break;
    case 16:
        p.polyline({{x - s, y - s}, {x - s, y + s}, {x + s, y + s}}, false);
        p.polyline({{x - s, y}, {x, y}, {x, y + s}}, false);
        break;
    // The corners are listed out of ring order, so the two sides cross at the centre and the
    // outline is an hourglass.
    case 32: p.polyline({{x - s, y - s}, {x + s, y - s}, {x - s, y + s}, {x + s, y + s}}, true); break;
    case 64:
        circle(p, x, y, s);
        cross(p, x, y, 0.7 * s);
        break;
    case 128: p.polyline({{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}}, true); break;
    case 256:
        circle(p, x, y, s);
        p.line(x - 0.5 * s, y, x + 0.5 * s, y);
        p.line(x, y - 0.5 * s, x, y + 0.5 * s);
        break;
    // With s = 10 the strokes stop 3 pixels short of the centre on both sides; the dot between
    // them stays 3 pixels wide at every size.
    case 512:
        p.line(x - s, y, x - 0.3 * s, y);
        p.line(x + 0.3 * s, y, x + s, y);
        p.fillRect(x - 1.5, y - 1.5, 3, 3, color);
        break;
    case 1024:
        p.polyline({{x - s, y - s}, {x, y - s}, {x, y}, {x + s, y}, {x + s, y + s}, {x - s, y + s}}, true);
        break;
    case 2048:
        circle(p, x, y, 0.75 * s);
        p.line(x - s, y - 0.75 * s, x + s, y - 0.75 * s);
        break;
    case 4096:
        square(p, x, y, s);
        cross(p, x, y, s);
        break;
    case 8192:
        p.line(x - s, y + 0.4 * s, x + 0.2 * s, y - s);
        p.line(x - 0.2 * s, y + s, x + s, y - 0.4 * s);
        break;
    default: break;
    }
}

void drawSnapFeedback(const Editor& e, Painter& p) {
    // The marker and its tip stand by the cursor, which is over a window of the platform meanwhile.
    if (e.snapEngine.kind == 0 || platformWindowUp()) return;
    const SnapState& st = snapState(e);
    Vec2 snap = e.worldToScreen(st.snapPoint);
    if (e.snapEngine.kind == int32_t(kSnapExtension)) {
        Vec2 ref = e.worldToScreen(e.snapEngine.reference);
        Vec2 d = snap - ref;
        // When the snap point falls on the reference there is no direction to normalise, so the
        // guide runs along screen x. Otherwise it goes from the reference through the snap point
        // and 60 pixels beyond.
        Vec2 u = length(d) > 1e-9 ? unitVector(d.x, d.y) : Vec2{1, 0};
        Vec2 end = snap + u * 60;
        p.setPen(kGuideColor, 1, true);
        p.line(ref.x, ref.y, end.x, end.y);
    } else if (e.snapEngine.kind == int32_t(kSnapParallel) && e.activeCommand && e.activeCommand->hasBase) {
        Vec2 b = e.worldToScreen(e.activeCommand->base);
        p.setPen(kGuideColor, 1, true);
        p.line(b.x, b.y, snap.x, snap.y);
    }
    drawSnapMarker(p, e.snapEngine.kind, snap, std::clamp(e.marker, 3.0, 20.0), kMarkerColor);
    if (!e.snapTip) return;

    std::string tip = snapModeName(e.snapEngine.kind);
    if (e.snapEngine.kind == int32_t(kSnapExtension)) {
        Vec2 d = st.snapPoint - e.snapEngine.reference;
        // Rounding comes before the fmod, so 359.7 becomes 360 and then shows as 0. The offset is
        // taken in drawing coordinates, not screen ones, so length and angle are those of the
        // drawing.
        double deg = std::fmod(std::round(normAngle(std::atan2(d.y, d.x)) * 180 / kPi), 360.0);
        tip += ": " + formatComma(length(d), e.coordDec) + " < " + formatFixed(deg, 0) + "\xC2\xB0";
    }
    // The 10 extra pixels are a margin of 5 on either side: the box starts at x + 12 and the text
    // at x + 17.
    double w = p.textWidth(tip, 12) + 10;
    p.fillRect(snap.x + 12, snap.y + 10, w, 19, 0xE61A1410);
    p.setPen(kMarkerColor, 1, false);
    p.polyline({{snap.x + 12, snap.y + 10},
                {snap.x + 12 + w, snap.y + 10},
                {snap.x + 12 + w, snap.y + 29},
                {snap.x + 12, snap.y + 29}},
               true);
    p.text(snap.x + 17, snap.y + 24, tip, 12, 0, kMarkerColor);
}

} // namespace kz
