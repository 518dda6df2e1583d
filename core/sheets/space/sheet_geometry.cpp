/*
 * Works out where things stand on a sheet's paper and converts between paper and model. The frame
 * rectangle is the base: the main plan's rectangle and the title block are both cut from it, so
 * changing its margins moves both. The other functions hold the rules for scales, round lengths
 * and the north arrow's place. The results depend on the arguments alone, and neither sheet nor
 * document is changed.
 */
#include "core/sheets/space/sheet_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/geometry/base/free_place.h"
#include "core/document/records/paper_size.h"

namespace kz {

Box frameRect(const Sheet& sheet) {
    const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
    // The index is clamped first, so one below 0 gets 10 mm and one above 4 gets 7 mm. A 420 x 297
    // mm paper at index 3 has its frame at x 25 to 413 and y 7 to 290.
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

Vec2 northArrowPlace(const Box& view, double lower, const std::vector<Box>& taken, bool* free) {
    // Set before the early returns, which therefore report a free place without looking at taken.
    if (free) *free = true;
    const Vec2 usual{view.xmax - 16, view.ymin + 8 + lower};
    if (!view.valid()) return usual;
    FreePlaceSearch search;
    search.within = {view.xmin + 1, view.ymin + 1, view.xmax - 1, view.ymax - 1};
    search.prefer = {0, 1}; // down the right edge before across the plan
    if (!search.within.valid()) return usual;
    return usual + freePlaceShift(taken, northArrowBox(usual), search, free);
}

Box viewDrawingRect(const SheetView& v) {
    const double band = v.decorated && v.titleVisible ? 6.0 : 0.0;
    // In a view lower than the band the rectangle shrinks to no height instead of turning over.
    return {v.x, v.y + std::min(band, v.height), v.x + v.width, v.y + v.height};
}

double niceLength(double v) {
    // For v = 37, p is 10 and the ratio 3.7, which gives 50. The floor of 1e-12 keeps the
    // logarithm defined for zero and negative lengths.
    const double p = std::pow(10.0, std::floor(std::log10(std::max(v, 1e-12))));
    const double r = v / p;
    if (r < 1.5) return p;
    if (r < 3.5) return 2 * p;
    if (r < 7.5) return 5 * p;
    return 10 * p;
}

Vec2 paperDeltaToModel(Vec2 d, double scale, double r) {
    // Paper y runs down and model y up, hence the minus. 10 mm to the right at 1:500 is (5, 0) m,
    // and (0, -5) in a view turned by a quarter turn.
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

double annotativeFactor(bool annotative, int32_t scale, int32_t annotationScale, double textFactor) {
    if (!annotative || annotationScale < 1) return 1;
    return std::max(double(std::max(scale, 1)) / annotationScale, 0.05) * textFactor;
}

double titleBlockExtra(int32_t frameTemplate) {
    return frameTemplate == 3 ? 22 : frameTemplate == 4 ? 26 : frameTemplate == 6 ? 40 : 0;
}

Box titleBlockRect(const Sheet& sheet) {
    const int32_t type = std::clamp(sheet.frameTemplate, 0, 7);
    if (type == 5 || type == 7) return {};
    const Box f = frameRect(sheet);
    if (type == 2) return {(f.xmin + f.xmax) / 2, f.ymax - 6, f.xmax, f.ymax};
    const double u = std::min(f.xmax - f.xmin, kTitleBlockWidth);
    return {f.xmax - u, f.ymax - kTitleBlockHeight - titleBlockExtra(type), f.xmax, f.ymax};
}

} // namespace kz
