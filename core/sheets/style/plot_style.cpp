/*
 * Turns drawing colours and pen widths into those of a plot style. ColorMapPainter stands between
 * the drawing code and the real painter: each pen, text, fill or image passes through the colour,
 * pen or surface rule of its mode, then goes on to the target. The rules themselves are free
 * functions without state, so they can be used without the painter. They do not check the mode;
 * the painter clamps it once, when it is made.
 */
#include "core/sheets/style/plot_style.h"

#include <algorithm>
#include <cstdlib>

namespace kz {

namespace {

struct Rgb {
    int r, g, b, a;
};

// Red is in the lowest byte and alpha in the highest; join packs them the same way.
Rgb split(uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24)}; }

uint32_t join(int r, int g, int b, int a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// The weights add up to 100, so the result runs from 0 to 25500 and the thresholds below are in
// hundredths of a grey level.
int luma(const Rgb& c) { return 30 * c.r + 59 * c.g + 11 * c.b; }

// NBR 8403 pens by the colours of indices 1 to 9, widths in mm.
struct Pen {
    int r, g, b;
    double mm;
};
constexpr Pen kNbrPens[] = {{255, 0, 0, 0.18},     {255, 255, 0, 0.25},   {0, 255, 0, 0.35},
                            {0, 255, 255, 0.5},    {0, 0, 255, 0.25},     {255, 0, 255, 0.35},
                            {235, 235, 235, 0.5},  {128, 128, 128, 0.13}, {192, 192, 192, 0.13}};

double nbrPenMm(const Rgb& c) {
    // The first pen within a summed channel difference of 23 wins; other colours go by brightness.
    // White is 60 away from the 235 grey, so it falls through and gets 0.5 mm by its luma of
    // 25500.
    for (const Pen& p : kNbrPens)
        if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= 23) return p.mm;
    const int y = luma(c);
    return y > 20099 ? 0.5 : y > 8999 ? 0.25 : 0.18;
}

} // namespace

std::vector<std::string> plotStyleNames() {
    // The position is the mode less one, so a new style belongs at the end: inserted earlier, it
    // would change what stored indices mean.
    return {"Colorido",
            "Monocromatico (preto)",
            "Tons de cinza",
            "NBR 8403 monocromatico (penas por cor)",
            "NBR 8403 colorido (penas por cor)",
            "Rascunho (cinza claro, traco fino)",
            "Executivo (preto, superficie clara)"};
}

uint32_t plotColor(int32_t mode, uint32_t color) {
    const Rgb c = split(color);
    if (mode == 2 || mode == 4 || mode == 7) return join(15, 15, 15, c.a);
    if (mode == 6) return join(150, 150, 150, c.a);
    const int y = luma(c);
    const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    // Comes before the grey of mode 3, so white ends at 20 there and not at 127.
    if (spread < 70 && y > 18599) return join(20, 20, 20, c.a);
    if (mode == 3) return join(y / 200, y / 200, y / 200, c.a);
    // Pure yellow has a luma of 22695 and becomes (178, 178, 0); pure red, at 7650, stays as it
    // is.
    if (y <= 17099) return color;
    return join(int(c.r * 0.7), int(c.g * 0.7), int(c.b * 0.7), c.a);
}

double plotPenWidth(int32_t mode, uint32_t color, double width, double k) {
    // Without a positive k a width in millimetres cannot be converted, and the caller's width
    // stands. At k = 10 a red pen is 1.8 units wide; at k = 1 its 0.18 is raised to 0.35.
    if (k > 0 && (mode == 4 || mode == 5 || mode == 7)) return std::max(nbrPenMm(split(color)) * k, 0.35);
    if (k > 0 && mode == 6) return std::max(0.13 * k, 0.3);
    return width;
}

uint32_t plotSurfaceColor(int32_t mode, uint32_t color) {
    const Rgb c = split(color);
    // Brightness from 0 to 255, squeezed into 225 to 250 or 180 to 250 below, so that dark
    // surfaces stay pale but still differ from light ones.
    const int t = luma(c) / 100;
    if (mode == 6 || mode == 7) {
        const int g = 225 + t * 25 / 255;
        return join(g, g, g, c.a);
    }
    if (mode >= 2 && mode <= 4) {
        const int g = 180 + t * 70 / 255;
        return join(g, g, g, c.a);
    }
    return color;
}

// smallFill_ is initialised before k_, following the order of declaration, so it must use the
// parameter k and not the member.
ColorMapPainter::ColorMapPainter(Painter& target, int32_t mode, double k, bool images)
    : target_(target), mode_(std::clamp(mode, 1, 7)), smallFill_(2.2 * k), k_(k), images_(images) {}

bool ColorMapPainter::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    if (!images_) return false;
    // Modes 1 and 5 keep a surface's colours.
    if (mode_ == 1 || mode_ == 5 || !pixels || width <= 0 || height <= 0)
        return target_.image(pixels, width, height, x, y, w, h);
    // Image pixels are 0xAARRGGBB, the colour rules take 0xAABBGGRR: red and blue change places
    // on the way in and out.
    auto swapped = [](uint32_t c) { return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16; };
    // The buffer is kept between calls to reuse its memory, so the next mapped image overwrites
    // these pixels. Both factors are widened before multiplying, which keeps a large image from
    // overflowing int.
    mapped_.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < mapped_.size(); ++i)
        mapped_[i] = pixels[i] >> 24 == 0 ? pixels[i] : swapped(plotSurfaceColor(mode_, swapped(pixels[i])));
    return target_.image(mapped_.data(), width, height, x, y, w, h);
}

void ColorMapPainter::setPen(uint32_t color, double width, bool dashed) {
    // The width is looked up by the original colour, since after plotColor the pens of modes 4 and
    // 7 would all be the same black.
    target_.setPen(plotColor(mode_, color), plotPenWidth(mode_, color, width, k_), dashed);
}

uint32_t ColorMapPainter::fillColor(double area, uint32_t color) const {
    // Compares areas, not sides: at k = 10 the limit is 484 square units, so a strip of 100 x 2 is
    // still small.
    return smallFill_ * smallFill_ > area ? plotColor(mode_, color) : plotSurfaceColor(mode_, color);
}

void ColorMapPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    target_.fillRect(x, y, w, h, fillColor(w * h, color));
}

void ColorMapPainter::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    if (points.empty()) {
        target_.fillPolygon(points, plotSurfaceColor(mode_, color));
        return;
    }
    // The size is that of the bounding box, so a thin diagonal sliver can count as a large fill.
    Box b;
    for (Vec2 p : points) b.add(p);
    target_.fillPolygon(points, fillColor((b.xmax - b.xmin) * (b.ymax - b.ymin), color));
}

void ColorMapPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    target_.text(x, y, text, size, angle, plotColor(mode_, color));
}

void ColorMapPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    // Takes the surface rule whatever its size, unlike the plain polygon.
    target_.fillPolygonWithHoles(rings, plotSurfaceColor(mode_, color));
}

} // namespace kz
