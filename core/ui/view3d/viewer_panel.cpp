// The floating 3D viewer: title bar, button row, the 3D scene with the viewer's own view (rebuilt
// only when its inputs change, replayed otherwise), the north arrow, the hint and the resize grip,
// in the main window or in a tool window of its own.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/dark_painter.h"
#include "core/paint/offset_painter.h"
#include "core/paint/painter.h"
#include "core/paint/recording_painter.h"
#include "core/ui/icons/icons.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/view3d/viewer_stamp.h"
#include "core/ui/widgets/widgets.h"
#include "core/document/view/viewer3d_state.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
// One button of the row; its action text is handled by viewer3dAction.
struct ViewerButton {
    const char* label;
    const char* action;
    const char* tooltip;
};

// Drawn from left to right in this order, so on a narrow panel the last entries are the first to
// go.
constexpr ViewerButton kButtons[] = {
    {"Topo", "v3:view:TOPO", "Vista de cima"},
    {"SO", "v3:view:SO", "Isometrica sudoeste"},
    {"SE", "v3:view:SE", "Isometrica sudeste"},
    {"NE", "v3:view:NE", "Isometrica nordeste"},
    {"NO", "v3:view:NO", "Isometrica noroeste"},
    {"Ajustar", "v3:ext", "Enquadrar os objetos"},
    {"Z-", "v3:zminus", "Menos exagero vertical"},
    {"Z+", "v3:zplus", "Mais exagero vertical"},
    {"Selecao", "v3:sel", "Isolar os objetos selecionados agora"},
    {"Tudo", "v3:all", "Mostrar o desenho inteiro"},
};

// Truncates each channel to a whole number and packs red lowest under full alpha: rgb(222, 235,
// 250) is 0xfffaebde. Channels must stay within 0 to 255, or they spill into their neighbours.
uint32_t rgb(double r, double g, double b) { return 0xff000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

bool inside(Vec2 m, double x, double y, double w, double h) {
    return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + h;
}

// The panel kept within the drawing area, at least 300 x 220; written back to the editor.
void placePanel(Editor& ed) {
    const Box a = ed.drawingArea();
    const double L = a.xmin, R = a.xmax, T = a.ymin, B = a.ymax;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. In an area 250 wide the panel is still 300.
    ed.viewer3d->width = std::clamp(ed.viewer3d->width, 300.0, std::max(R - L, 300.0));
    ed.viewer3d->height = std::clamp(ed.viewer3d->height, 220.0, std::max(B - T, 220.0));
    // The outer max wins when the panel is wider than the area: with L = 0, R = 250 and width 300,
    // the min gives at most -50 and the max brings it back to 0, so the left edge stays in view.
    ed.viewer3d->pos.x = std::max(L, std::min(ed.viewer3d->pos.x, R - ed.viewer3d->width));
    ed.viewer3d->pos.y = std::max(T, std::min(ed.viewer3d->pos.y, B - ed.viewer3d->height));
}

void titleBar(Editor& ed, Painter& p, double X, double Y, double W) {
    const UiPalette& pal = uiPalette();
    if (pal.framedStyle) {
        fillRoundRect(p, X, Y, W, 32, 6, 0xff7d5c46u);
        // Thirteen strips one pixel apart but 1.6 high overlap, leaving no gaps in the gradient;
        // the lower seventeen below work the same way.
        for (int j = 0; j <= 12; ++j) {
            const double t = j / 12.0;
            p.fillRect(X + 1, Y + 1 + j, W - 2, 1.6, rgb(222 - 22 * t, 235 - 15 * t, 250 - 6 * t));
        }
        for (int k = 0; k <= 16; ++k) {
            const double t = k / 16.0;
            p.fillRect(X + 1, Y + 14 + k, W - 2, 1.6, rgb(182 + 8 * t, 205 + 7 * t, 235 + 5 * t));
        }
    } else {
        fillRoundRect(p, X, Y, W, 30, 8, pal.barFill);
        // Squares off the rounded lower corners, so the bar meets the button row in a straight
        // edge.
        p.fillRect(X, Y + 22, W, 8, pal.barFill);
    }
    // Spans the whole width, close button included, and so is added before closeButton adds its
    // own region.
    ed.addHit(X, Y, W, 30, "v3:title", "Arraste para mover a janela");
    drawIcon(p, "VISTA3D", X + 10, Y + 7, pal.text, pal.accent);
    p.setBold(true);
    const std::string what =
        ed.viewer3d->wholeDrawing ? std::string("desenho inteiro") : std::to_string(ed.viewer3d->isolatedIds.size()) + " objeto(s)";
    p.text(X + 34, Y + 20, "Visualizador 3D  -  " + what, 12, 0, pal.text);
    p.setBold(false);
}

void closeButton(Editor& ed, Painter& p, double X, double Y, double W) {
    const UiPalette& pal = uiPalette();
    const double cx = X + W - 30;
    const bool hot = inside(ed.cursorScreen, cx, Y + 4, 22, 22);
    if (!pal.framedStyle) {
        if (hot) fillRoundRect(p, cx, Y + 4, 22, 22, 4, 0xff323cbeu);
        p.setPen(pal.text, 1.5, false);
        p.line(cx + 6, Y + 10, cx + 16, Y + 20);
        p.line(cx + 16, Y + 10, cx + 6, Y + 20);
    } else {
        fillRoundRect(p, cx - 8, Y + 2, 34, 18, 3, 0xff1e286eu);
        fillGradient(p, cx - 7, Y + 3, 32, 7, hot ? 0xff96aafau : 0xff91a0e8u, hot ? 0xff556ee8u : 0xff5a6ed6u);
        fillGradient(p, cx - 7, Y + 10, 32, 9, hot ? 0xff1432d2u : 0xff1e37c0u, hot ? 0xff5078f0u : 0xff4664d6u);
        p.setPen(0xffffffffu, 2, false);
        p.line(cx + 5, Y + 7, cx + 13, Y + 15);
        p.line(cx + 13, Y + 7, cx + 5, Y + 15);
    }
    // Starts at cx - 8, the left edge of the framed button face, and is wider than the 22 pixel
    // square that lights up under the pointer.
    ed.addHit(X + W - 38, Y + 2, 34, 22, "v3:close", "Fechar o visualizador");
}

void buttonRow(Editor& ed, Painter& p, double X, double Y, double W) {
    const UiPalette& pal = uiPalette();
    p.fillRect(X, Y + 30, W, 30, pal.panelHeaderFill);
    double bx = X + 8;
    for (const ViewerButton& b : kButtons) {
        const double bw = p.textWidth(b.label, 11) + 14;
        // Stops at the first button that does not fit and adds no region for it or those after it.
        // A label 20 pixels wide makes a button of 34, and the next starts 38 further on.
        if (bx + bw > X + W - 8) break;
        const bool hot = inside(ed.cursorScreen, bx, Y + 34, bw, 22);
        if (pal.framedStyle) drawButtonFace(p, bx, Y + 34, bw, 22, hot, false, false);
        else fillRoundRect(p, bx, Y + 34, bw, 22, 4, hot ? pal.hoverFill : pal.floatFill);
        p.text(bx + 7, Y + 49, b.label, 11, 0, pal.text);
        ed.addHit(bx, Y + 34, bw, 22, b.action, b.tooltip);
        bx += bw + 4;
    }
}

// Uses project3d, which reads the main camera fields, so it must run between install and restore
// to show the viewer's north.
void northArrow(Editor& ed, Painter& p, double SX, double SY, double SW) {
    const double CX = SX + SW - 26, CY = SY + 26;
    const Vec2 a = ed.project3d(ed.viewer3d->target), b = ed.project3d(ed.viewer3d->target + Vec3{0, 1, 0});
    Vec2 d = b - a;
    const double len = std::hypot(d.x, d.y);
    // The arrow has a fixed length, so only the direction of one projected unit northwards counts.
    // When that unit shrinks to a point, as when looking along it, the arrow points up the screen.
    d = len > 1e-9 ? Vec2{d.x / len, d.y / len} : Vec2{0, -1};
    std::vector<Vec2> disc(30);
    for (size_t k = 0; k < disc.size(); ++k) {
        const double t = kTwoPi * double(k) / 30;
        disc[k] = {CX + 15 * std::cos(t), CY + 15 * std::sin(t)};
    }
    p.fillPolygon(disc, 0xb41e1814u);
    const Vec2 tip{CX + 12 * d.x, CY + 12 * d.y};
    p.setPen(0xff3c46e6u, 2.2, false);
    p.line(CX, CY, tip.x, tip.y);
    p.setBold(true);
    p.text(tip.x - 4, tip.y - 3, "N", 10, 0, 0xff6e78ffu);
    p.setBold(false);
}

// The main view's 3D state while the viewer's is installed.
struct SavedView {
    // The fields are filled by position in install, so their order must match the braces there.
    double yaw, pitch, scale, exaggeration;
    Vec3 target;
    bool anchored;
    Vec2 anchor;
    bool orbiting;
};

// Lends the viewer's camera to the main view's fields, which the scene building and projection
// work from, and anchors the projection at the scene's centre. Each call needs its restore, or the
// main view would keep the viewer's angles and scale.
SavedView install(Editor& ed, Vec2 centre) {
    SavedView s{ed.cam3dYaw,    ed.cam3dPitch,   ed.cam3dScale, ed.cam3dExaggeration,
                ed.cam3dTarget, ed.projAnchored, ed.projAnchor, ed.mouseDrag.orbit};
    ed.cam3dYaw = ed.viewer3d->yaw;
    ed.cam3dPitch = ed.viewer3d->pitch;
    ed.cam3dScale = ed.viewer3d->scale;
    ed.cam3dExaggeration = ed.viewer3d->exaggeration;
    ed.cam3dTarget = ed.viewer3d->target;
    ed.projAnchored = true;
    ed.projAnchor = centre;
    // The same condition goes into viewerSceneStamp, so both the start and the end of an orbit or
    // pan rebuild the scene.
    ed.mouseDrag.orbit = ed.viewer3d->dragMode == 3 || ed.viewer3d->dragMode == 4;
    return s;
}

void restore(Editor& ed, const SavedView& s) {
    ed.cam3dYaw = s.yaw;
    ed.cam3dPitch = s.pitch;
    ed.cam3dScale = s.scale;
    ed.cam3dExaggeration = s.exaggeration;
    ed.cam3dTarget = s.target;
    ed.projAnchored = s.anchored;
    ed.projAnchor = s.anchor;
    ed.mouseDrag.orbit = s.orbiting;
}

// Records the scene once and replays it while the stamp stays the same, so a redraw for a hover
// costs no rebuilding. The north arrow and the hint are drawn afresh on top. No return may be
// added between install and restore.
void scene(Editor& ed, Painter& p, double SX, double SY, double SW, double SH) {
    const SavedView saved = install(ed, {SX + SW / 2, SY + SH / 2});
    const uint64_t stamp = viewerSceneStamp(ed, SX, SY, SW, SH, p.scale());
    if (!ed.viewer3d->scene || stamp != ed.viewer3d->sceneStamp) {
        auto recording = std::make_shared<RecPainter>(p);
        // A null list asks for the whole drawing; otherwise only the isolated ids are passed.
        ed.build3dScene(*recording, SX, SY, SW, SH, ed.viewer3d->wholeDrawing ? nullptr : &ed.viewer3d->isolatedIds);
        ed.viewer3d->scene = std::move(recording);
        ed.viewer3d->sceneStamp = stamp;
    }
    ed.viewer3d->scene->replay(p);
    northArrow(ed, p, SX, SY, SW);
    p.text(SX + 8, SY + SH - 8,
           "exagero Z " + formatComma(ed.viewer3d->exaggeration, 1) +
               "x   arraste = orbitar  -  Shift/meio = deslocar  -  roda = zoom",
           10.5, 0, 0xffa59a92u);
    restore(ed, saved);
}

} // namespace

// Lays down shadow, body, bars and scene in that order. Nothing is drawn or added to the hit
// regions while the viewer is closed or a sheet is current.
void Editor::draw3dViewer(Painter& p) {
    if (!viewer3d->open || paperSpace.currentSheet >= 0) return;
    // Settles size and position first, since all the coordinates below, and later the mouse tests,
    // start from them.
    placePanel(*this);
    const double X = std::round(viewer3d->pos.x), Y = std::round(viewer3d->pos.y);
    const double W = std::round(viewer3d->width), H = std::round(viewer3d->height);
    const UiPalette& pal = uiPalette();
    fillRoundRect(p, X + 3, Y + 5, W, H, 8, 0x6e000000u);
    fillRoundRect(p, X, Y, W, H, 8, pal.panelFill);
    strokeRoundRect(p, X, Y, W, H, 8, pal.framedStyle ? pal.floatBorder : 0xff625246u, 1);
    // Covers the whole panel and goes in before the title, the buttons and the grip, which lie
    // over it.
    addHit(X, Y, W, H, "v3:body", "");
    titleBar(*this, p, X, Y, W);
    closeButton(*this, p, X, Y, W);
    buttonRow(*this, p, X, Y, W);
    // The title and button row take 30 pixels each, and one pixel is left at the sides and bottom
    // for the border: a 300 by 220 panel has a scene of 298 by 159.
    scene(*this, p, X + 1, Y + 60, W - 2, H - 61);
    p.setPen(pal.textSecondary, 1.2, false);
    // Three slanted lines across the lower right corner; the longest runs from 12 pixels left of
    // the corner to 12 above it, both set in by 2.
    for (double k : {0.0, 4.0, 8.0}) p.line(X + W - 4 - k, Y + H - 2, X + W - 2, Y + H - 4 - k);
    addHit(X + W - 16, Y + H - 16, 16, 16, "v3:resize", "Arraste para redimensionar");
}

// Draws the same panel into its own window by shifting it so that its rounded position falls on 0,
// 0. The editor's pointer and hit regions are borrowed for the drawing and put back afterwards.
void Editor::paintViewer3dWindow(Painter& painter, int32_t /*mode*/) {
    if (!viewer3d->open) return;
    // Through the interface painter, as in the main window: accents and the dark look's colours.
    OffsetPainter moved(painter, -std::round(viewer3d->pos.x), -std::round(viewer3d->pos.y));
    DarkPainter chrome(moved, uiPalette().blackChrome);
    DarkPainter window(painter, uiPalette().blackChrome);
    const Vec2 mouse = cursorScreen;
    // With the pointer outside this window, a far-off position keeps the buttons from lighting up.
    if (!viewer3d->mouseInWindow) cursorScreen = {-1e6, -1e6};
    std::vector<HitRegion> mainHits;
    // Leaves hitRegions empty, so the drawing collects only the viewer's regions.
    mainHits.swap(hitRegions);
    // Painted without the shift, in window coordinates. The extra 8 pixels take in the shadow,
    // which reaches 3 to the right and 5 below.
    window.fillRect(0, 0, std::max(viewer3d->width + 8, 1.0), std::max(viewer3d->height + 8, 1.0), uiPalette().panelFill);
    draw3dViewer(chrome);
    cursorScreen = mouse;
    // The new regions go to windowHits, where viewer3dWindowMouse finds them; the next swap
    // returns the main window's list and drops the viewer's previous one.
    viewer3d->windowHits.swap(hitRegions);
    hitRegions.swap(mainHits);
}

} // namespace kz
