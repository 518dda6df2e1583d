/*
 * Covers a terrain surface with a regular grid of downhill arrows, each labelled with the grade in
 * percent. drawSlopeArrows bounds the remembered spacing through arrowGridSide, has slopeArrows
 * compute the geometry without touching the document, and then turns each arrow into a polyline
 * and a text. Arrow, barbs, label offset and text height are all fractions of the grid side d, so
 * the drawing keeps its proportions at any spacing.
 */
#include "core/design/hydrology/slope_arrows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/design/hydrology/hydrology_values.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"

namespace kz {
namespace {

constexpr double kPi = 3.14159265358979323846;

double largerSide(const Box& box) { return box.valid() ? std::max(box.xmax - box.xmin, box.ymax - box.ymin) : 0; }

} // namespace

double fittedArrowSpacing(const Surface& surface, double remembered) {
    const double side = largerSide(pointsBounds(surface));
    // Written as a negation so that NaN is caught along with zero; without an extent there is
    // nothing to fit to.
    if (!(side > 0)) return remembered;
    // For a side of 1000, a remembered 2 would give 500 arrows and 300 barely 3, so both become
    // 25; a remembered 10 gives 100 and stays.
    if (!(remembered > 0) || side / remembered > 400 || side / remembered < 4) return side / 40;
    return remembered;
}

double arrowGridSide(const Surface& surface, double spacing) {
    const double floor = largerSide(pointsBounds(surface)) / 500;
    // With a side of 1000 the floor is 2, so a spacing of 0.5 becomes 2; an infinite spacing falls
    // to the floor too.
    return std::isfinite(spacing) ? std::max(floor, spacing) : floor;
}

std::vector<SlopeArrow> slopeArrows(const Surface& surface, double d) {
    std::vector<SlopeArrow> arrows;
    const Box box = pointsBounds(surface);
    if (!box.valid() || !(d > 0) || !std::isfinite(d)) return arrows;
    // Counted rows and columns: a side far finer than the coordinates could not advance a sum.
    const double rows = std::ceil((box.ymax - box.ymin) / d - 0.5),
                 columns = std::ceil((box.xmax - box.xmin) / d - 0.5);
    // Grid points are cell centres: a height of 10 with d = 3 gives 3 rows, at 1.5, 4.5 and 7.5
    // above ymin.
    for (double r = 0; r < rows; ++r) {
        const double y = box.ymin + d / 2 + r * d;
        if (!(y < box.ymax)) break;
        for (double c = 0; c < columns; ++c) {
            const double x = box.xmin + d / 2 + c * d;
            if (!(x < box.xmax)) break;
            const Vec2 g0{x, y};
            const int32_t t = surface.triangleAt(g0);
            if (t < 0) continue;
            const Vec2 g = surface.planeGradient(t);
            const double m = length(g);
            if (!(m >= 1e-6) || !std::isfinite(m)) continue;
            // The gradient points uphill, so v is its reverse at unit length; n is v turned a
            // quarter turn to the left. The test above keeps m from being zero here.
            const Vec2 v = -g / m, n{-v.y, v.x};
            SlopeArrow a;
            // The arrow is centred on its grid point and 0.6 d long, which leaves room between
            // neighbours of 0.4 d when they point along a row.
            a.tail = g0 - v * (0.3 * d);
            a.tip = g0 + v * (0.3 * d);
            const Vec2 base = a.tip - v * (0.12 * d);
            a.barbLeft = base + n * (0.07 * d);
            a.barbRight = base - n * (0.07 * d);
            a.labelAt = g0 + n * (0.1 * d) - v * (0.25 * d);
            a.gradePercent = 100 * m;
            double angle = std::atan2(v.y, v.x);
            // Half a turn is taken off or added so that the label is not upside down: 135 degrees
            // becomes -45, while exactly 90 stays.
            if (angle > kPi / 2) angle -= kPi;
            else if (angle < -kPi / 2) angle += kPi;
            a.labelRotation = angle;
            arrows.push_back(a);
            if (arrows.size() > kMaxSlopeArrows) return arrows;
        }
    }
    return arrows;
}

int32_t drawSlopeArrows(Editor& editor) {
    const int si = terrainSurfaceIndex(editor);
    if (si < 0) {
        editor.warn("A superficie nao existe mais.");
        return kFinish;
    }
    const Surface& surface = editor.doc.surfaces[size_t(si)];
    const double d = arrowGridSide(surface, hydrologyValues().arrowSpacing);
    const std::vector<SlopeArrow> arrows = slopeArrows(surface, d);
    // No arrow: the drawing stays as it was, without an empty undo step.
    if (!arrows.empty()) {
        // Taken before the layer is ensured, so that the undo step covers the layer as well as the
        // arrows.
        editor.pushUndo();
        editor.doc.ensureLayer("D-SETAS", 4);
        for (const SlopeArrow& a : arrows) {
            Entity arrow = makeEntity(EntPolyline, "D-SETAS");
            arrow.vertices = {toVec3(a.tail), toVec3(a.tip), toVec3(a.barbLeft), toVec3(a.tip), toVec3(a.barbRight)};
            editor.doc.addEntity(std::move(arrow));
            Entity label = makeEntity(EntText, "D-SETAS");
            label.vertices = {toVec3(a.labelAt)};
            label.height = 0.14 * d;
            label.text = formatComma(a.gradePercent, 1) + "%";
            label.rotation = a.labelRotation;
            editor.doc.addEntity(std::move(label));
        }
        editor.markChanged();
    }
    editor.print(std::to_string(arrows.size()) +
                 " setas de declividade (sentido do escoamento e rampa em %) na camada D-SETAS.");
    return kFinish;
}

} // namespace kz
