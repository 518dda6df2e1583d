/*
 * Draws the axis tripod straight onto the painter. drawAxisTripod places the origin from the panel
 * and window sizes and turns the camera angles or the plan rotation into screen directions;
 * drawAxisArrow strokes each axis. Screen y grows downwards.
 */
#include "core/ui/icons/axis_tripod.h"

#include <cmath>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/geometry/base/orbit_projection.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr uint32_t kAxisX = 0xff4650e6u, kAxisY = 0xff64c850u, kAxisZ = 0xffff9650u;
constexpr uint32_t kCentreDisc = 0xffebe6e2u;

} // namespace

void drawAxisArrow(Vec2 origin, Painter& p, Vec2 direction, uint32_t colour, const std::string& label) {
    const Vec2 end{origin.x + 36 * direction.x, origin.y + 36 * direction.y};
    p.setPen(colour, 2, false);
    p.line(origin.x, origin.y, end.x, end.y);
    const double n = std::hypot(direction.x, direction.y);
    // The head is sized along a unit vector, so it does not shrink with the axis: direction (0.5,
    // 0) gives an 18 long line with a head still 6 long. The fallback avoids dividing by zero.
    const Vec2 u = n > 1e-9 ? Vec2{direction.x / n, direction.y / n} : Vec2{1, 0};
    const Vec2 side{-u.y * 3.5, u.x * 3.5};
    p.fillPolygon(
        {{end.x + 6 * u.x, end.y + 6 * u.y}, {end.x + side.x, end.y + side.y}, {end.x - side.x, end.y - side.y}},
        colour);
    p.setBold(true);
    p.text(end.x + 10 * u.x - 4, end.y + 10 * u.y + 4, label, 11, 0, colour);
    p.setBold(false);
}

void drawAxisTripod(const Editor& ed, Painter& p) {
    const Vec2 o{ed.panel ? ed.panelW + 52 : 82, ed.windowHeight - ed.layout.bottomBandHeight - 34};
    if (ed.view3dActive) {
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const uint32_t colours[3] = {kAxisX, kAxisY, kAxisZ};
        const char* labels[3] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            const Vec2 d = orbitProject(ed.cam3dYaw, ed.cam3dPitch, axes[i], 1, {0, 0}).at;
            // Below 0.05 the line would be under 36 x 0.05 = 1.8 long and its direction hardly
            // defined.
            if (std::hypot(d.x, d.y) > 0.05) drawAxisArrow(o, p, d, colours[i], labels[i]);
        }
        return;
    }
    const double t = ed.planRotation;
    // The y parts are negated for the screen. At t = 0, X points right and Y up; at a quarter turn
    // X points up and Y left, so the plan turns counter-clockwise.
    drawAxisArrow(o, p, {std::cos(t), -std::sin(t)}, kAxisX, "X");
    drawAxisArrow(o, p, {-std::sin(t), -std::cos(t)}, kAxisY, "Y");
    std::vector<Vec2> disc;
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        disc.push_back({o.x + 2.5 * std::cos(a), o.y + 2.5 * std::sin(a)});
    }
    p.fillPolygon(disc, kCentreDisc);
}

} // namespace kz
