/*
 * Paints the background grid, as lines when gridStyle is 1 and as dots otherwise. drawGrid first
 * settles the spacing f in world units, then finds the world box B that the drawing area covers,
 * then picks colours from the background's brightness and the spacing in pixels. It returns
 * without painting when the grid is off, too dense or not finite. Lines and dots sit at whole
 * multiples of the spacing from the world origin, so they stay put on the drawing during a pan.
 */
#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// Halves away from zero.
double nearest(double v) { return std::round(v); }

uint32_t withAlpha(uint32_t rgb, double alpha) {
    return (rgb & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0.0, 255.0)) << 24);
}

} // namespace

void Editor::drawGrid(Painter& p) {
    if (!grid || !(gridUnit > 0)) return;
    double scale = viewScale;
    double m = std::max<int32_t>(2, gridMajor);
    double f = gridUnit;
    if (gridAdaptive) {
        // With gridUnit 1, m 5 and scale 0.5, f goes 1, 5, 25 and stops at 12.5 pixels. The second
        // loop shrinks f only above 9 * m pixels, so its result still exceeds 9.
        while (f * scale < 9) {
            double next = f * m;
            if (!(next > f)) return;
            f = next;
        }
        while (f * scale > 9 * m) {
            double smaller = f / m;
            if (smaller < gridUnit * 1e-6) break;
            f = smaller;
        }
    } else if (f * scale < 4) {
        return;
    }
    if (!std::isfinite(f)) return;

    Box area = drawingArea();
    double top = layout.topBandHeight, bottom = windowHeight - layout.bottomBandHeight;
    Box B;
    B.add(screenToWorld({area.xmin, bottom}));
    B.add(screenToWorld({area.xmax, top}));
    bool turned = planRotation != 0;
    // Two opposite corners do not bound a turned view, so the other two are added.
    if (turned) {
        B.add(screenToWorld({area.xmin, top}));
        B.add(screenToWorld({area.xmax, bottom}));
    }
    if (!B.valid() || (B.xmax - B.xmin) / f > 600 || (B.ymax - B.ymin) / f > 600) return;

    // t strengthens the minor marks as they spread, from 0 at 9 pixels to 1 at 31; over a light
    // background their line alpha goes from 30 to 80.
    double t = std::clamp((scale * f - 9) / 22, 0.0, 1.0);
    uint32_t back = editorHooks().drawingBackground(*this);
    int light = int(back & 0xFF) + int((back >> 8) & 0xFF) + int((back >> 16) & 0xFF);
    uint32_t minor, major;
    if (light > 299) {
        minor = withAlpha(0x787878u, std::trunc(t * 50 + 30));
        major = 0x825A5A5Au;
    } else {
        minor = withAlpha(0x8C7A6Eu, std::trunc(t * 52 + 28));
        major = 0x78A59182u;
    }

    double mf = m * f;
    auto isMajor = [&](double c) { return std::fabs(c / mf - nearest(c / mf)) < 1e-6; };
    // At most 600 lines a direction pass the test above; the cap only guards against steps
    // lost in the rounding of far coordinates.
    constexpr int64_t kMaxSteps = 2000;

    if (gridStyle == 1) {
        double x0 = std::floor(B.xmin / f) * f, y0 = std::floor(B.ymin / f) * f;
        // Minor lines go first so that major ones lie over them at the crossings.
        for (int pass = 0; pass < 2; ++pass) {
            bool wantMajor = pass == 1;
            uint32_t color = wantMajor ? major : minor;
            for (int64_t i = 0;; ++i) {
                double x = x0 + double(i) * f;
                if (x > B.xmax || i > kMaxSteps) break;
                if (isMajor(x) != wantMajor) continue;
                p.setPen(color, 1.0, false);
                if (turned) {
                    drawWorldLine(p, {x, B.ymin}, {x, B.ymax});
                } else {
                    // Rounding to a whole pixel and adding half centres a one-pixel line on a
                    // pixel column, which keeps it sharp.
                    double sx = nearest(worldToScreen({x, 0}).x) + 0.5;
                    p.line(sx, top, sx, bottom);
                }
            }
            for (int64_t i = 0;; ++i) {
                double y = y0 + double(i) * f;
                if (y > B.ymax || i > kMaxSteps) break;
                if (isMajor(y) != wantMajor) continue;
                p.setPen(color, 1.0, false);
                if (turned) {
                    drawWorldLine(p, {B.xmin, y}, {B.xmax, y});
                } else {
                    double sy = nearest(worldToScreen({0, y}).y) + 0.5;
                    p.line(area.xmin, sy, area.xmax, sy);
                }
            }
        }
        return;
    }

    double step = f;
    // Above 12000 cells just the major points are drawn: 200 by 100 cells with m 5 becomes about
    // 40 by 20.
    if (((B.xmax - B.xmin) / f) * ((B.ymax - B.ymin) / f) > 12000) step = mf;
    double x0 = std::floor(B.xmin / step) * step, y0 = std::floor(B.ymin / step) * step;
    uint32_t majorDot = withAlpha(major, 0xC8);
    uint32_t minorDot = withAlpha(minor, std::trunc(t * 100 + 90));
    for (int64_t i = 0;; ++i) {
        double x = x0 + double(i) * step;
        if (x > B.xmax || i > kMaxSteps) break;
        bool mx = isMajor(x);
        for (int64_t j = 0;; ++j) {
            double y = y0 + double(j) * step;
            if (y > B.ymax || j > kMaxSteps) break;
            Vec2 s = worldToScreen({x, y});
            if (mx && isMajor(y)) p.fillRect(nearest(s.x) - 1, nearest(s.y) - 1, 2.0, 2.0, majorDot);
            else p.fillRect(nearest(s.x) - 0.5, nearest(s.y) - 0.5, 1.2, 1.2, minorDot);
        }
    }
}

} // namespace kz
