#include "core/sheets/space/sheet_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"

namespace kz {

Box frameRect(const Sheet& sheet) {
    const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
    const double m = std::clamp(sheet.paperIndex, 0, 4) <= 1 ? 10.0 : 7.0;
    Box r;
    r.xmax = w - m;
    r.ymax = h - m;
    r.xmin = std::min(25.0, r.xmax);
    r.ymin = std::min(m, r.ymax);
    return r;
}

Box mainViewRect(const Sheet& sheet) {
    Box r = frameRect(sheet);
    if (sheet.frameTemplate == 5) r.xmax = std::max(r.xmin, r.xmax - 65);
    return r;
}

Box northArrowBox(Vec2 place) { return {place.x - 5, place.y - 6.5, place.x + 5, place.y + 16.5}; }

Vec2 northArrowPlace(const Box& view, double lower, const std::vector<Box>& taken) {
    const Vec2 usual{view.xmax - 16, view.ymin + 8 + lower};
    const auto free = [&taken](Vec2 p) {
        const Box b = northArrowBox(p);
        return std::none_of(taken.begin(), taken.end(), [&b](const Box& t) { return t.valid() && t.intersects(b); });
    };
    if (free(usual) || !view.valid()) return usual;
    const Box inner{view.xmin + 6, view.ymin + 7, view.xmax - 6, view.ymax - 17.5}; // 1 mm inside the view
    if (!inner.valid()) return usual;
    // Bounded whatever the paper: at most 400 steps each way.
    const double step = std::max(1.0, std::max(inner.xmax - inner.xmin, inner.ymax - inner.ymin) / 400);
    Vec2 best = usual;
    double bestDistance = 1e300;
    // The grid runs through the usual place, so that a small move is a whole step.
    const double x0 = usual.x - std::floor((usual.x - inner.xmin) / step) * step;
    const double y0 = usual.y - std::floor((usual.y - inner.ymin) / step) * step;
    for (double y = y0; y <= inner.ymax; y += step)
        for (double x = x0; x <= inner.xmax; x += step) {
            const double d = (x - usual.x) * (x - usual.x) + (y - usual.y) * (y - usual.y);
            if (d < bestDistance && free({x, y})) {
                best = {x, y};
                bestDistance = d;
            }
        }
    return best;
}

Box viewDrawingRect(const SheetView& v) {
    const double band = v.decorated && v.titleVisible ? 6.0 : 0.0;
    return {v.x, v.y + std::min(band, v.height), v.x + v.width, v.y + v.height};
}

double niceLength(double v) {
    const double p = std::pow(10.0, std::floor(std::log10(std::max(v, 1e-12))));
    const double r = v / p;
    if (r < 1.5) return p;
    if (r < 3.5) return 2 * p;
    if (r < 7.5) return 5 * p;
    return 10 * p;
}

Vec2 paperDeltaToModel(Vec2 d, double scale, double r) {
    const double f = d.x * scale / 1000, b = -d.y * scale / 1000;
    if (r == 0) return {f, b};
    const double c = std::cos(r), s = std::sin(r);
    return {f * c + b * s, b * c - f * s};
}

std::vector<std::string> scaleChoices(const Document& doc, int32_t scale) {
    std::vector<std::string> out;
    bool listed = false;
    for (int32_t n : doc.annotationScales) {
        out.push_back("1:" + std::to_string(n));
        listed = listed || n == scale;
    }
    if (!listed) out.push_back("1:" + std::to_string(scale));
    return out;
}

} // namespace kz
