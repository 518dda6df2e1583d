/*
 * Works out on-screen sizes for pens and point markers, and paints markers and gradients. The
 * Editor methods that return pixel sizes hold them between fixed limits, with a fallback for NaN,
 * which std::clamp would pass through. Crosses, kinds 1 and 2, take their lines from
 * pointSymbolLines, so a marker gathered in a LineRun and one painted directly by drawPointSymbol
 * share the same geometry.
 */
#include <algorithm>
#include <cmath>

#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/line_run.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

void circle(Painter& p, double x, double y, double r) {
    constexpr int kSides = 24;
    std::vector<Vec2> pts;
    pts.reserve(kSides);
    for (int i = 0; i < kSides; ++i) {
        double a = i * kTwoPi / kSides;
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    p.polyline(pts, true);
}

void diagonalCross(Painter& p, double x, double y, double h) {
    p.line(x - h, y - h, x + h, y + h);
    p.line(x - h, y + h, x + h, y - h);
}

void uprightCross(Painter& p, double x, double y, double h) {
    p.line(x - h, y, x + h, y);
    p.line(x, y - h, x, y + h);
}

} // namespace

double Editor::lineweightPx(const Entity& e) const {
    // hundredths of a millimetre to pixels at 96 per inch
    double px = doc.lineweightOf(e) / 100.0 * 96.0 / 25.4 * lwScale;
    // At lwScale 1, a weight of 100 gives 3.78 pixels, while 25 gives 0.94 and is raised to 1.
    return std::clamp(std::isnan(px) ? 1.0 : px, 1.0, 12.0);
}

double Editor::entityPenWidth(const Entity& e) const { return lwDisplay ? lineweightPx(e) : 1.0; }

double Editor::pointSymbolPx() const {
    // A relative size is a percentage of the height left between the two bands: 5 with 800 pixels
    // left gives 40.
    double size = doc.pointSizeAbsolute
        ? doc.pointSize * viewScale
        : doc.pointSize / 100.0 * (windowHeight - layout.topBandHeight - layout.bottomBandHeight);
    return std::clamp(std::isnan(size) ? 2.0 : size, 2.0, 400.0);
}

// A pixel of a marker sized in pixels, taken onto paper: a quarter millimetre, about one pixel of
// an ordinary screen.
constexpr double kMarkerPixelMm = 0.25;

double Editor::pointMarkerPx(const PointStyle& style) const {
    double size = style.size;
    if (style.sizeUnit == 2) {
        size = style.size * viewScale;
    } else if (viewAnchored) {
        // A sheet view: the marker keeps its size on paper at the annotation scale, which the
        // view's annotation factor carries to the view's own scale.
        const double mm = style.sizeUnit == 1 ? style.size : style.size * kMarkerPixelMm;
        size = viewScale * (doc.annotationScale * mm / 1000.0) * paperSpace.annotationFactor;
    } else if (style.sizeUnit == 1) {
        // Millimetres on paper become world units through the annotation scale: 2 mm at 1000 is 2
        // units, or 10 pixels at a viewScale of 5.
        size = viewScale * (doc.annotationScale * style.size / 1000.0);
    }
    return std::clamp(std::isnan(size) ? 1.0 : size, 1.0, 400.0);
}

void Editor::drawWorldLine(Painter& painter, Vec2 a, Vec2 b) const {
    Vec2 sa = worldToScreen(a), sb = worldToScreen(b);
    painter.line(sa.x, sa.y, sb.x, sb.y);
}

void fillGradient(Painter& p, double x, double y, double width, double height, uint32_t top, uint32_t bottom) {
    double raw = std::ceil(height);
    // One strip per pixel of height, rounded up; the limits keep the division below from zero and
    // the cast within int32_t, and NaN gives one strip.
    int32_t n = !(raw >= 1) ? 1 : (raw > 1e6 ? 1000000 : int32_t(raw));
    double s = height / n;
    for (int32_t i = 0; i < n; ++i) {
        // Dividing by n - 1 gives the first strip exactly top and the last exactly bottom; a
        // single strip takes top.
        double t = n >= 2 ? double(i) / (n - 1) : 0.0;
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            double a = double((top >> shift) & 0xFF), b = double((bottom >> shift) & 0xFF);
            c |= uint32_t(a + t * (b - a)) << shift;
        }
        // Each strip is 0.6 pixel taller than its step, so fractional strip heights leave no gap;
        // the following strip paints over the excess.
        p.fillRect(x, y + i * s, width, s + 0.6, c);
    }
}

bool pointSymbolLines(int32_t kind, double x, double y, double size, std::vector<Vec2>& ends) {
    const double h = size / 2;
    if (kind == 1) {
        ends.insert(ends.end(), {{x - h, y - h}, {x + h, y + h}, {x - h, y + h}, {x + h, y - h}});
        return true;
    }
    if (kind == 2) {
        ends.insert(ends.end(), {{x - h, y}, {x + h, y}, {x, y - h}, {x, y + h}});
        return true;
    }
    return false;
}

bool addPointSymbolLines(LineRun& run, int32_t kind, double x, double y, double size, uint32_t color) {
    run.reserveFor(2);
    // On false nothing has been added to run.ends, so the caller can end its run and paint the
    // marker with drawPointSymbol instead.
    if (!pointSymbolLines(kind, x, y, size, run.ends)) return false;
    run.colorNew(color);
    return true;
}

void drawPointSymbol(Painter& p, int32_t kind, double x, double y, double size, uint32_t color) {
    p.setPen(color, 1.2, false);
    double h = size / 2;
    thread_local std::vector<Vec2> ends;
    ends.clear();
    if (pointSymbolLines(kind, x, y, size, ends)) {
        for (size_t i = 1; i < ends.size(); i += 2) p.line(ends[i - 1].x, ends[i - 1].y, ends[i].x, ends[i].y);
        return;
    }
    switch (kind) {
    case 0: p.fillRect(x - 1.6, y - 1.6, 3.2, 3.2, color); break;
    case 3: circle(p, x, y, h); break;
    case 4:
        circle(p, x, y, h);
        // Each arm reaches 0.72 * 1.414 = 1.02 times h from the centre, so the tips just meet the
        // circle.
        diagonalCross(p, x, y, 0.72 * h);
        break;
    case 5:
        p.polyline({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, true);
        p.fillRect(x - 0.8, y - 0.8, 1.6, 1.6, color);
        break;
    case 6:
        p.polyline({{x, y - h}, {x + 0.95 * h, y + 0.7 * h}, {x - 0.95 * h, y + 0.7 * h}}, true);
        p.fillRect(x - 0.8, y - 0.8, 1.6, 1.6, color);
        break;
    default:
        circle(p, x, y, h);
        uprightCross(p, x, y, 1.4 * h);
        break;
    }
}

} // namespace kz
