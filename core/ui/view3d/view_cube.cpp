// The navigation cube standing on its compass ring: faces, corners and letters turn the view;
// in plan the ring also turns the plan.
#include "core/ui/view3d/view_cube.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/orbit_projection.h"
#include "core/paint/painter.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
constexpr double kUnit = 26; // pixels per cube unit

// Packs red into the lowest byte and alpha into the highest, so rgba(255, 110, 95) is 0xff5f6eff.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return a << 24 | b << 16 | g << 8 | r; }

constexpr uint32_t kRingFill = rgba(20, 24, 30, 150), kRingLine = rgba(110, 120, 135);
constexpr uint32_t kSideFace = rgba(164, 174, 188), kTopFace = rgba(196, 204, 216), kHotFace = rgba(120, 180, 245);
constexpr uint32_t kFaceLine = rgba(70, 78, 90), kNorthLabel = rgba(200, 40, 30), kLabel = rgba(44, 50, 60);
constexpr uint32_t kCornerDot = rgba(90, 100, 114), kNorthDisc = rgba(60, 20, 18, 220), kDisc = rgba(24, 28, 34, 200);
constexpr uint32_t kNorthLetter = rgba(255, 110, 95), kLetter = rgba(146, 154, 165), kIcon = rgba(226, 230, 235);

// One clickable face. The normal has a single non-zero component, 1 or -1, and faceCorner relies
// on that to find the face's plane.
struct FaceRow {
    Vec3 normal;
    const char* label;
    const char* action;
};

// The order matters: drawViewCube treats index 0 as the top and index 1 as north, and its loop
// runs over exactly these five rows. There is no row for the underside.
constexpr FaceRow kFaces[] = {
    {{0, 0, 1}, "TOPO", "vc:TOPO"}, {{0, 1, 0}, "N", "vc:N"},  {{0, -1, 0}, "S", "vc:S"},
    {{1, 0, 0}, "L", "vc:L"},       {{-1, 0, 0}, "O", "vc:O"},
};

// A corner of the cube's top, with x and y in cube units; drawViewCube supplies the height of 1.
struct CornerRow {
    double x, y;
    const char* action;
    const char* tooltip;
};

constexpr CornerRow kCorners[] = {
    {-1, -1, "vc:SO", "Isometrica Sudoeste"},
    {1, -1, "vc:SE", "Isometrica Sudeste"},
    {1, 1, "vc:NE", "Isometrica Nordeste"},
    {-1, 1, "vc:NO", "Isometrica Noroeste"},
};

// A compass letter with its place in cube units on the ring's radius of 1.95. The letter itself
// completes the "ring:" action, so it must be one that viewCubeAction accepts.
struct LetterRow {
    const char* letter;
    double x, y;
    const char* planTip;
};

constexpr LetterRow kLetters[] = {
    {"N", 0, 1.95, "Norte para cima"},
    {"S", 0, -1.95, "Sul para cima"},
    {"L", 1.95, 0, "Leste para cima"},
    {"O", -1.95, 0, "Oeste para cima"},
};

// A visible face after projection. The depth is the sum over its four corners, not a mean, which
// sorts the same because every face has four.
struct FaceRecord {
    double depth = 0;
    int face = 0;
    std::vector<Vec2> outline;
    Vec2 label;
};

// Corner points of a regular polygon standing in for a circle. The first point is not repeated at
// the end.
std::vector<Vec2> disc(Vec2 c, double r, int sides) {
    std::vector<Vec2> pts(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i)
        pts[static_cast<size_t>(i)] = {c.x + r * std::cos(2 * kPi * i / sides),
                                       c.y + r * std::sin(2 * kPi * i / sides)};
    return pts;
}

// The corner of a face for its free coordinates (u, v), the face's own coordinate at its sign.
Vec3 faceCorner(Vec3 n, double u, double v) {
    // Tests the components in turn and fixes the non-zero one: for the south normal {0, -1, 0}
    // with u = 1 and v = -1 the corner is {1, -1, -1}.
    if (n.x != 0) return {n.x, u, v};
    if (n.y != 0) return {u, n.y, v};
    return {u, v, n.z};
}

// Centres the text across the point and drops the baseline by a share of the size: 0.38 at size 12
// is 4.56 pixels. Bold goes on before the width is measured, so that measuring and drawing use the
// same setting, and is switched off again for later text.
void centredText(Painter& p, Vec2 at, const std::string& text, double size, double baseline, uint32_t colour) {
    p.setBold(true);
    p.text(at.x - p.textWidth(text, size) / 2, at.y + baseline * size, text, size, 0, colour);
    p.setBold(false);
}

} // namespace

void drawRotateButton(Editor& ed, Painter& p, double x, double y, double size, bool anticlockwise) {
    const Vec2 m = ed.cursorScreen;
    const bool hot = m.x >= x && m.x <= x + size && m.y >= y && m.y <= y + size;
    if (hot) drawHoverFill(p, x, y, size, size, 4);
    const uint32_t colour = hot ? uiPalette().accent : kIcon;
    const Vec2 c{x + size / 2, y + size / 2 + 1};
    // Anticlockwise runs from -30 to 200 degrees and clockwise from 210 to -20; the sweep constant
    // is 230 degrees in radians. The minus on the sine below turns these upward angles into screen
    // coordinates.
    const double a0 = (anticlockwise ? -30 : 210) * kPi / 180;
    const double sweep = (anticlockwise ? 1 : -1) * 4.014257279586958;
    std::vector<Vec2> arc(17);
    for (int i = 0; i <= 16; ++i) {
        const double a = a0 + i * sweep / 16;
        arc[static_cast<size_t>(i)] = {c.x + 6.5 * std::cos(a), c.y - 6.5 * std::sin(a)};
    }
    p.setPen(colour, 1.6, false);
    p.polyline(arc, false);
    // The arrowhead takes its direction from the last two of the arc's sixteen segments, so it
    // follows the curve's end in either sense.
    const Vec2 tip = arc[16], d = arc[16] - arc[14];
    const double len = std::hypot(d.x, d.y);
    std::vector<Vec2> head;
    // Guards the division by the length; without a direction the head simply points right.
    if (len > 1e-9) {
        const Vec2 u = d / len, side{-u.y, u.x};
        head = {tip + u * 4.5, tip + side * 3.5, tip - side * 3.5};
    } else {
        head = {tip + Vec2{4.5, 0}, tip + Vec2{0, 3.5}, tip - Vec2{0, 3.5}};
    }
    p.fillPolygon(head, colour);
    ed.addHit(x, y, size, size, anticlockwise ? "vcrot:+" : "vcrot:-",
              anticlockwise ? "Girar a planta 15 graus (anti-horario)" : "Girar a planta 15 graus (horario)");
}

namespace {

// The cube's centre; its ring and the letters on it reach 76 pixels right, the home button 86 up and left, the
// rotation buttons and their readout 100 down.
Vec2 cubeCentre(const Editor& ed) {
    // With a window 1600 wide, no right panel and a top band of 150, the centre is at 1600 - 30 -
    // 84 = 1486 across and 150 + 88 = 238 down.
    return {ed.windowWidth - (ed.rightPanel ? ed.layout.rightPanelWidth : 30.0) - 84, ed.layout.topBandHeight + 88};
}

} // namespace

Box viewCubeBox(const Editor& editor) {
    const Vec2 c = cubeCentre(editor);
    return {c.x - 86, c.y - 86, c.x + 76, c.y + 100};
}

// Draws from back to front: ring, faces, corner dots, letters, then the flat buttons. Each
// clickable piece adds its hit region as it is drawn, so picture and regions come from the same
// projected points.
void Editor::drawViewCube(Painter& p) {
    const double cy = cubeCentre(*this).y;
    const double cx = cubeCentre(*this).x;
    const Vec2 centre{cx, cy};
    const bool plan = !view3dActive;
    // Plan is treated as a look straight down, with the plan rotation as yaw, so one projection
    // serves both modes.
    const double yaw = plan ? planRotation : cam3dYaw, pitch = plan ? kPi / 2 : cam3dPitch;
    auto project = [&](Vec3 v) { return orbitProject(yaw, pitch, v, kUnit, centre); };
    const Vec2 mouse = cursorScreen;

    // Added only in plan, since viewCubeAction ignores the drag in 3D, and before the smaller
    // regions that lie over it.
    if (plan)
        addHit(cx - 62, cy - 62, 124, 124, "vcrot:drag",
               "Arraste o anel para girar a planta (clique no N = norte para cima)");

    std::vector<Vec2> ring(49);
    // 48 steps need 49 points, the last falling on the first. Height -1 puts the ring level with
    // the cube's base.
    for (int i = 0; i <= 48; ++i) {
        const double a = i * 2 * kPi / 48;
        ring[static_cast<size_t>(i)] = project({1.95 * std::cos(a), 1.95 * std::sin(a), -1}).at;
    }
    p.fillPolygon(ring, kRingFill);
    p.setPen(kRingLine, 2.2, false);
    p.polyline(ring, true);
    p.fillPolygon({project({0, 2.5, -1}).at, project({-0.28, 1.9, -1}).at, project({0.28, 1.9, -1}).at},
                  uiPalette().alertRed);

    std::vector<FaceRecord> faces;
    for (int f = 0; f < 5; ++f) {
        const Vec3 n = kFaces[f].normal;
        // Keeps only faces whose normal points towards the viewer. The small threshold also drops
        // faces seen edge on, which would otherwise be drawn as slivers.
        if (!(orbitProject(yaw, pitch, n, 1, {0, 0}).depth > 0.001)) continue;
        FaceRecord r;
        r.face = f;
        const double uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& q : uv) {
            const ScreenDepth s = project(faceCorner(n, q[0], q[1]));
            r.depth += s.depth;
            r.outline.push_back(s.at);
        }
        r.label = project(n).at;
        faces.push_back(std::move(r));
    }
    // Smaller depths are painted first, so nearer faces cover farther ones; equal depths keep the
    // table's order.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const FaceRecord& a, const FaceRecord& b) { return a.depth < b.depth; });
    for (const FaceRecord& r : faces) {
        const FaceRow& row = kFaces[r.face];
        const bool top = r.face == 0;
        Box box;
        for (Vec2 q : r.outline) box.add(q);
        // The outline's box alone would also take in points beyond a slanted face, so the pointer
        // must also be within 18.2 pixels of the label, 0.7 of a cube unit.
        const bool hot = box.contains(mouse) && std::hypot(mouse.x - r.label.x, mouse.y - r.label.y) <= 18.2;
        p.fillPolygon(r.outline, hot ? kHotFace : top ? kTopFace : kSideFace);
        p.setPen(kFaceLine, 1.2, false);
        p.polyline(r.outline, true);
        const double size = top ? 10 : 12;
        centredText(p, r.label, row.label, size, 0.38, r.face == 1 ? kNorthLabel : kLabel);
        addHit(r.label.x - 14, r.label.y - 11, 28, 22, row.action,
               top ? std::string("Vista superior (planta)") : std::string("Vista de ") + row.label);
    }

    for (const CornerRow& c : kCorners) {
        const Vec2 at = project({c.x, c.y, 1}).at;
        const bool hot = std::hypot(mouse.x - at.x, mouse.y - at.y) < 7;
        p.fillPolygon(disc(at, hot ? 5 : 3, 12), hot ? uiPalette().accent : kCornerDot);
        addHit(at.x - 7, at.y - 7, 14, 14, c.action, c.tooltip);
    }

    for (const LetterRow& l : kLetters) {
        const bool north = l.letter[0] == 'N';
        // 1.27 times 1.95 is about 2.48 units, or 64 pixels at 26 per unit, which sets the letters
        // outside the ring.
        const Vec2 at = project({1.27 * l.x, 1.27 * l.y, -1}).at;
        p.fillPolygon(disc(at, north ? 10 : 8, north ? 20 : 16), north ? kNorthDisc : kDisc);
        centredText(p, at, l.letter, north ? 14 : 11, 0.36, north ? kNorthLetter : kLetter);
        // In 3D only the north letter keeps a tooltip; the others pass an empty one.
        addHit(at.x - 9, at.y - 9, 18, 18, std::string("ring:") + l.letter, plan ? l.planTip : north ? "Norte" : "");
    }

    if (plan) {
        drawRotateButton(*this, p, cx - 50, cy + 78, 22, true);
        drawRotateButton(*this, p, cx + 28, cy + 78, 22, false);
        // An exact comparison is enough for the reset, because "vcrot:0" passes a plain 0. Any
        // other angle is shown in degrees, pi / 12 as 15.
        const bool northUp = planRotation == 0;
        const std::string readout = northUp ? "N\xE2\x86\x91" : formatComma(planRotation * 180 / kPi, 1) + "\xC2\xB0";
        p.setBold(!northUp);
        p.text(cx - p.textWidth(readout, 11) / 2, cy + 78 + 15, readout, 11, 0, northUp ? kLetter : kNorthLetter);
        p.setBold(false);
        addHit(cx - 24, cy + 78, 48, 22, "vcrot:0",
               northUp ? "Norte para cima" : "Giro da planta (clique: voltar o norte para cima)");
    }

    // The home button's corner is the upper left corner of viewCubeBox; moving one means changing
    // the other.
    const double hx = cx - 86, hy = cy - 86;
    if (mouse.x >= hx && mouse.x <= hx + 22 && mouse.y >= hy && mouse.y <= hy + 22) drawHoverFill(p, hx, hy, 22, 22, 4);
    p.setPen(kIcon, 1.4, false);
    p.polyline({{hx + 4, hy + 11}, {hx + 11, hy + 4}, {hx + 18, hy + 11}}, false);
    p.polyline({{hx + 6, hy + 10}, {hx + 6, hy + 18}, {hx + 16, hy + 18}, {hx + 16, hy + 10}}, false);
    addHit(hx, hy, 22, 22, "vc:HOME", "Inicio: zoom extensao (3D sudoeste)");
}

} // namespace kz
