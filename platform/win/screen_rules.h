#pragma once
#include <cmath>
#include <cstdint>
#include <string>

// Rules the GDI+ and the Direct2D screen painters share, so that both draw the same picture
// and key their font and width tables alike. Plain C++; nothing here needs a Windows header.
namespace kz::screen {

// Lines are clipped to the target enlarged by this band before the engine sees them: the
// engines lose precision (GDI+) or time (Direct2D) on coordinates far outside the window.
constexpr double kLineBand = 2000;
// Texts anchored farther than this outside the target are skipped.
constexpr double kTextBand = 3000;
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

// False when a text is not drawn at all: empty, size outside 1..1000 or anchored far outside.
inline bool textDrawable(const std::string& text, double x, double y, double size, double width, double height) {
    return !text.empty() && size >= 1 && size <= 1000 && x >= -kTextBand && y >= -kTextBand && x <= width + kTextBand &&
        y <= height + kTextBand;
}

inline bool insideLineBand(double x, double y, double width, double height) {
    return x > -kLineBand && x < width + kLineBand && y > -kLineBand && y < height + kLineBand;
}

inline double clampCoord(double v) { return v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v); }

// Liang-Barsky clip of the segment to -band <= x <= width + band, -band <= y <= height + band.
// False when nothing of it is visible; otherwise the end points are moved onto the visible part.
inline bool clipSegment(double& x1, double& y1, double& x2, double& y2, double width, double height,
                        double band = kLineBand) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + band, width + band - x1, y1 + band, height + band - y1};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p[i]) < 1e-12) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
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

// Painter colour 0xAABBGGRR to the engines' 0xAARRGGBB.
inline uint32_t toArgb(uint32_t color) {
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

} // namespace kz::screen
