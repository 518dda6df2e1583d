#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/band_clip.h"
#include "core/paint/painter.h"
#include "core/paint/small_text.h"
#include "core/paint/stroke_figures.h"

// Rules the GDI+ and the Direct2D screen painters share, so that both draw the same picture
// and key their font and width tables alike. Plain C++; nothing here needs a Windows header.
namespace kz::screen {

// A line shorter than this (logical pixels) among the separate lines of one call (Painter::segments,
// which a run of lines too short to show their order comes in) is stroked as a speck: a level
// line one pixel long through the middle of the pixel that holds the line's middle, which marks
// exactly that pixel. The screen
// engines under Wine draw a line much shorter than a pixel only where it happens to cross a
// pixel's centre, so a dense drawing at its extents showed rectangles and bands without its
// lines, in a pattern the zoom set; a unit line at a slant may still miss every centre.
constexpr double kSpeckPx = 1.0;

// The ends of the speck of a line shorter than kSpeckPx; the same line when it is that long or
// has no length.
inline void speckEnds(Vec2& a, Vec2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || length >= kSpeckPx) return;
    const double x = std::floor(0.5 * (a.x + b.x)), y = std::floor(0.5 * (a.y + b.y)) + 0.5;
    a = {x, y};
    b = {x + 1, y};
}

// The band drawing is clipped to, shared with the PDF painter.
using kz::clipSegment;
using kz::insideLineBand;
using kz::kLineBand;
using kz::kTextBand;

// Polygon coordinates are clamped to +-kCoordLimit.
constexpr double kCoordLimit = 100000;
// Text width tables are emptied when they grow past this many entries.
constexpr size_t kWidthTableLimit = 30000;

// Integer nearest to v, halves away from zero.
inline long long nearest(double v) { return std::llround(v); }

// Font key of a text size: 2 x near(4 x size) + bold, the size limited to 1..1000, so fonts
// come in quarter-pixel steps.
inline int fontKey(double size, bool bold) {
    double s = size < 1 ? 1 : (size > 1000 ? 1000 : size);
    return int(2 * nearest(4 * s) + (bold ? 1 : 0));
}

// Em height in logical pixels of the font a key stands for.
inline float fontEm(int key) { return float(key / 2) / 4.0f; }

// Width table key: the text, a byte 1, near(8 x size) in decimal and "b" or "r".
inline std::string widthKey(const std::string& text, double size, bool bold) {
    std::string key = text;
    key += '\x01';
    key += std::to_string(nearest(8 * size));
    key += bold ? 'b' : 'r';
    return key;
}

// False when a text is not drawn at all: empty, too small for a screen to show its letters
// (smallTextDrawn), larger than 1000 or anchored far outside.
inline bool textDrawable(const std::string& text, double x, double y, double size, double width, double height) {
    return !text.empty() && smallTextDrawn(size, false) && size <= 1000 && insideTextBand(x, y, width, height);
}

inline double clampCoord(double v) { return v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v); }

// A polygon ring as an engine is given it: the ring itself when every point lies inside the line
// band, else the ring cut to the band, held in `cut`. Clamping each coordinate on its own would
// move a far corner along one axis only and so turn the edges meeting there: a sliver with one
// far point became a line across the whole view, a fill beside the paper a wedge over it. A point
// that is not finite leaves nothing to draw.
inline const std::vector<Vec2>& ringInBand(const std::vector<Vec2>& ring, double width, double height,
                                           std::vector<Vec2>& cut) {
    bool inside = true;
    for (const Vec2& p : ring)
        if (!insideLineBand(p.x, p.y, width, height)) {
            inside = false;
            break;
        }
    if (inside) return ring;
    cut = clipRingToBand(ring, width, height);
    return cut;
}

// A stroked polyline as figures the Direct2D engine strokes without stray marks. Under Wine the
// engine closes a join whose two sides lie on one line (a straight run through a vertex, or a
// turn back on itself) with a bar 25 units long beyond the vertex: lines stuck out past their
// ends, and polylines of short collinear steps (sections, slopes, frames) showed long strokes
// where nothing is drawn. Repeated points are dropped; the line is broken into open figures at
// every such vertex, where nothing joins (kz::strokeFigures).
using kz::collinearJoin;
using kz::kCollinearJoin;
using kz::StrokeFigures;
inline StrokeFigures strokeFigures(const std::vector<Vec2>& points, bool closed) {
    return kz::strokeFigures(points, closed, kz::kBreakCollinear);
}

// A rectangle in device pixels: left, top, right, bottom.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Logical rectangle to device pixels, each edge to the nearest integer.
inline PixelRect toPixels(double x, double y, double w, double h, double scale) {
    return {int(nearest(x * scale)), int(nearest(y * scale)), int(nearest((x + w) * scale)),
            int(nearest((y + h) * scale))};
}

// Logical rectangle to the device pixels it touches: edges outward to whole pixels, so that a
// part of the screen drawn again ends on pixel edges and meets the pixels around it seamlessly.
inline PixelRect coveringPixels(double x, double y, double w, double h, double scale) {
    return {int(std::floor(x * scale)), int(std::floor(y * scale)), int(std::ceil((x + w) * scale)),
            int(std::ceil((y + h) * scale))};
}

// The device pixels of a rectangle whose four sides fall on pixel edges (within a millionth of a
// pixel), false for one that cuts pixels: only a whole-pixel rectangle covers each of its pixels
// completely, so that any engine, smoothing or not, fills them with the colour itself.
inline bool wholePixels(double x, double y, double w, double h, double scale, PixelRect& out) {
    const double e[4] = {x * scale, y * scale, (x + w) * scale, (y + h) * scale};
    long long r[4];
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(e[i]) < 1e9)) return false;
        r[i] = std::llround(e[i]);
        if (std::fabs(e[i] - double(r[i])) > 1e-6) return false;
    }
    out = {int(r[0]), int(r[1]), int(r[2]), int(r[3])};
    return true;
}

// Intersection of two pixel rectangles; empty ones keep right <= left or bottom <= top.
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}

// A window rectangle moved and, when it must, shrunk to lie whole inside a work area (the screen
// less its task bars): a place that already fits is kept.
inline PixelRect placeInWorkArea(const PixelRect& window, const PixelRect& work) {
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    int w = window.right - window.left, h = window.bottom - window.top;
    if (workW <= 0 || workH <= 0) return window;
    w = w < workW ? w : workW;
    h = h < workH ? h : workH;
    int x = window.left, y = window.top;
    if (x + w > work.right) x = work.right - w;
    if (y + h > work.bottom) y = work.bottom - h;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    return {x, y, x + w, y + h};
}

// Where a glyph whose pen lies at pen (device pixels) is put together from a glyph image: its
// whole pixel and which of kGlyphPhases images rasterised at (phase / kGlyphPhases) pixel
// to the right. Rounding each pen to a whole pixel instead moves letters up to half a pixel
// apart and together, which at interface sizes reads as gaps inside words.
constexpr int kGlyphPhases = 4;
struct GlyphPlace {
    int pixel = 0, phase = 0;
};
inline GlyphPlace glyphPlace(double pen) {
    const long long steps = std::llround(pen * kGlyphPhases);
    long long whole = steps / kGlyphPhases, phase = steps % kGlyphPhases;
    if (phase < 0) {
        phase += kGlyphPhases;
        --whole;
    }
    return {int(whole), int(phase)};
}

// Painter colour 0xAABBGGRR to the engines' 0xAARRGGBB.
inline uint32_t toArgb(uint32_t color) { return imagePixelOf(color); }

} // namespace kz::screen
