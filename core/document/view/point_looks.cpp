/*
 * Chooses between dot, marker and label by comparing one measure, labelSize, with two limits:
 * below 4 pixels a dot or a marker, below 6 a marker, from 6 a label where there is room. A
 * drawing without styles is judged by the default style.
 */
#include "core/document/view/point_looks.h"

#include <algorithm>

#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/point_style.h"
#include "core/paint/dot_run.h"

namespace kz {

// A style's own text height follows the zoom: height 2, af 1 and scale 4 give 8 pixels. Without
// one, defaultSize holds at every scale.
double labelSize(const PointStyle& st, double af, double scale, double defaultSize) {
    return st.textHeight > 0 ? st.textHeight * af * scale : defaultSize;
}

bool labelsPossible(const Document& doc, double af, double scale, double defaultSize) {
    auto possible = [&](const PointStyle& st) { return !(labelSize(st, af, scale, defaultSize) < 6); };
    if (doc.pointStyles.empty()) return possible(defaultPointStyle());
    return std::any_of(doc.pointStyles.begin(), doc.pointStyles.end(), possible);
}

double smallestLabel(const Document& doc, double af, double scale, double defaultSize) {
    if (doc.pointStyles.empty()) return labelSize(defaultPointStyle(), af, scale, defaultSize);
    // Stays 1e300 when no style reaches 6 pixels.
    double s = 1e300;
    for (const PointStyle& st : doc.pointStyles)
        if (const double l = labelSize(st, af, scale, defaultSize); !(l < 6)) s = std::min(s, l);
    return s;
}

uint32_t markerColor(const PointStyle& st) { return st.markerColor != 0 ? aciColor(st.markerColor) : 0xFF00DCFFu; }

bool markerAlone(const PointStyle& st, double af, double scale, double defaultSize, bool room) {
    const double s = labelSize(st, af, scale, defaultSize);
    // The exact opposite of the second condition in drawsDot; change both together, or a point
    // could get both marks or neither.
    if (s < 4) return defaultSize >= 9 || st.sizeUnit != 0;
    return s < 6 || !room;
}

bool drawsDot(const PointStyle& st, double af, double scale, double defaultSize) {
    return labelSize(st, af, scale, defaultSize) < 4 && !(defaultSize >= 9 || st.sizeUnit != 0);
}

bool dotsAlone(const Document& doc, double af, double scale, double defaultSize) {
    auto dot = [&](const PointStyle& st) { return drawsDot(st, af, scale, defaultSize); };
    if (doc.pointStyles.empty()) return dot(defaultPointStyle());
    return std::all_of(doc.pointStyles.begin(), doc.pointStyles.end(), dot);
}

void addPointDot(DotRun& dots, Vec2 at, const PointStyle& st) {
    // Keeps the marker's colour but replaces its alpha with 0xC8, 200 of 255.
    dots.add(at.x - 1, at.y - 1, 2.2, (markerColor(st) & 0x00FFFFFFu) | 0xC8000000u);
}

} // namespace kz
