// The recurring pieces of the drainage detail drawings: dimensions, slope marks, leader notes,
// titles and the gravel texture.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/dim_geom.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// An angle turned by pi when it would write a text upside down.
double upright(double a) {
    // std::remainder brings the angle into -pi to pi, so one turn by pi is enough: 135 degrees
    // becomes -45. The 1e-9 keeps vertical text from flipping through rounding.
    a = std::remainder(a, kTwoPi);
    if (a > kPi / 2 + 1e-9) a -= kPi;
    else if (a < -(kPi / 2 + 1e-9)) a += kPi;
    return a;
}

} // namespace

// Draws a dimension between p1 and p2 with its line moved by x along d, which should be a unit
// vector for the offsets to be true lengths. A negative x puts it on the other side. An empty
// given text is replaced by the measured length in centimetres.
void drnDimension(Document& doc, Vec2 p1, Vec2 p2, Vec2 d, double x, const std::string& given) {
    const double L = distance(p1, p2);
    // Written as a negation so that a NaN length also returns.
    if (!(L >= 1e-9)) return;
    const Vec2 u = L <= 1e-9 ? Vec2{1, 0} : (p2 - p1) / L;
    std::string text = given;
    if (text.empty()) {
        const double cm = 100 * L;
        // A length within 0.05 cm of a whole number is written without decimals: 0.15 m as 15,
        // while 0.125 m keeps one decimal as 12.5.
        text = fmtComma(cm, std::fabs(cm - std::round(cm)) <= 0.05 ? 0 : 1);
    }
    // The extension lines start a little off the measured points and run 0.024 past the dimension
    // line; both offsets change sign with x to stay on its side.
    double g = std::min(0.3 * std::fabs(x), 0.015), e = 0.024;
    if (x < 0) g = -g, e = -e;
    const Vec2 A = p1 + d * x, W = p2 + d * x;
    const DrnPen pen{&doc, "DRN-DETALHE-COTA", 256};
    pen.line(p1 + d * g, p1 + d * (x + e));
    pen.line(p2 + d * g, p2 + d * (x + e));
    pen.line(A, W);
    // The arrowheads shrink with short dimensions, so the two together take at most 60 % of the
    // line: 0.015 each for a length of 0.05.
    const double c = std::min(0.3 * L, 0.033), h = 0.18 * c;
    const Vec2 n{-u.y, u.x};
    pen.solid({A, A + u * c - n * h, A + u * c + n * h});
    pen.solid({W, W - u * c + n * h, W - u * c - n * h});
    const double a = upright(std::atan2(u.y, u.x));
    const double w = textWidth(text, 0.048);
    // Text wider than 90 % of the line would run into the arrows, so it moves beyond the p2 end
    // and starts 0.024 past it.
    Vec2 at = w > 0.9 * L ? W + u * (w / 2 + 0.024) : (A + W) * 0.5;
    at += Vec2{-std::sin(a), std::cos(a)} * 0.015;
    pen.text(at, text, 0.048, kDrnCentreBase, a, 7);
}

void drnSlopeMark(Document& doc, Vec2 p, double z) {
    // Keeps the longer leg at 0.15: z 1.5 gives 0.10 down and 0.15 across, z 0.5 gives 0.15 down
    // and 0.075 across. Dividing only when z is above 1 also keeps z 0 valid.
    const double b = z > 1 ? 0.15 / z : 0.15;
    const DrnPen pen{&doc, "DRN-DETALHE-COTA", 256};
    pen.line(p, {p.x, p.y - b});
    pen.line({p.x, p.y - b}, {p.x + b * z, p.y - b});
    pen.text({p.x - 0.018, p.y - b / 2}, "1", 0.042, kDrnRightMiddle, 0, 7);
    pen.text({p.x + b * z / 2, p.y - b - 0.057}, fmtComma(z, std::fabs(z - std::round(z)) <= 1e-9 ? 0 : 2), 0.042,
             kDrnCentreBase, 0, 7);
}

void drnLeaderNote(Document& doc, Vec2 target, Vec2 elbow, const std::vector<std::string>& lines, bool toRight) {
    // Empty lines are dropped before the rows are counted, so they leave no gap. The pointers
    // refer to the caller's strings, which outlive this call.
    std::vector<const std::string*> kept;
    double w = 0;
    for (const std::string& l : lines)
        if (!l.empty()) {
            kept.push_back(&l);
            w = std::max(w, textWidth(l, 0.048));
        }
    const double e = w + 0.018;
    const DrnPen pen{&doc, "DRN-DETALHE-TEXTO", 256};
    pen.line(target, elbow);
    pen.line(elbow, {toRight ? elbow.x + e : elbow.x - e, elbow.y});
    // Text is left-aligned on both sides, so on the left it starts at the far end of the shoulder
    // and ends 0.009 short of the elbow.
    const double x = toRight ? elbow.x + 0.009 : elbow.x - e + 0.009;
    const size_t n = kept.size();
    // The last line sits 0.018 above the shoulder and earlier ones stack upward: with three lines
    // the first is at 0.168.
    for (size_t i = 0; i < n; ++i)
        pen.text({x, elbow.y + 0.018 + double(n - 1 - i) * 0.075}, *kept[i], 0.048, kDrnLeftBase, 0);
    pen.circle(target, 0.0048);
}

// Covers the entities from index firstEntity to the end of the list, so a caller notes the list's
// size before it draws. The box stays invalid when nothing there has valid extents.
Box drnExtentsFrom(const Document& doc, size_t firstEntity) {
    Box box;
    const std::vector<Entity>& list = doc.entities.items();
    for (size_t i = firstEntity; i < list.size(); ++i) {
        const Box b = entityExtents(list[i]);
        if (!b.valid()) continue;
        box.add(Vec2{b.xmin, b.ymin});
        box.add(Vec2{b.xmax, b.ymax});
    }
    return box;
}

// Centres three lines of text below what was drawn since firstEntity, so it must run after the
// detail's other pieces. Returns the base line of the subtitle, 0.372 below the drawing, or 0 when
// there is nothing to title.
double drnDetailTitle(Document& doc, size_t firstEntity, int32_t number, const std::string& title,
                      const std::string& subtitle) {
    const Box box = drnExtentsFrom(doc, firstEntity);
    if (!box.valid()) return 0;
    const double cx = (box.xmin + box.xmax) / 2;
    double y = box.ymin - 0.156;
    const DrnPen heading{&doc, "DRN-DETALHE-TITULO", 256};
    heading.text({cx, y}, "DETALHE " + std::to_string(number), 0.096, kDrnCentreBase, 0);
    y -= 0.126;
    heading.text({cx, y}, title, 0.096, kDrnCentreBase, 0);
    y -= 0.09;
    const DrnPen note{&doc, "DRN-DETALHE-TEXTO", 256};
    note.text({cx, y}, subtitle, 0.054, kDrnCentreBase, 0);
    return y;
}

// Fills the polygon with circles on a jittered grid; s scales the grid step. An exclusion is a
// circle with its centre in x and y and its radius in z.
void drnGravelFill(Document& doc, const std::vector<Vec2>& polygon, const std::vector<Vec3>& exclusions, double s) {
    if (polygon.empty()) return;
    Box box;
    for (Vec2 p : polygon) box.add(p);
    double g = 2.3 * s;
    const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    // A step that is zero or not finite would keep the loop below from ending, so such input draws
    // nothing.
    if (!(g > 0) || !std::isfinite(g) || !std::isfinite(w) || !std::isfinite(h)) return;
    // About 700 cells at most; a long thin polygon is also held to a bounded number of candidates.
    while ((w / g) * (h / g) > 700 || (w / g + 1) * (h / (0.87 * g) + 1) > 100000) g *= 1.25;
    // The fixed start value makes the same polygon give the same stones on each drawing.
    uint32_t state = 12345;
    const auto draw = [&state] {
        state = state * 1103515245u + 12345u;
        // Takes the middle bits, because the lowest bits of such a generator repeat quickly; the
        // result runs from 0 to 1.
        return double((state >> 8) & 0xFFFF) / 65535.0;
    };
    const DrnPen pen{&doc, "DRN-DETALHE-HACH", 256};
    int32_t row = 0;
    // Rows 0.87 steps apart with odd ones shifted by half a step form a nearly triangular grid.
    for (double y = box.ymin + 0.5 * g; y < box.ymax; y += 0.87 * g, ++row) {
        for (double x = box.xmin + 0.25 * g + (row % 2 ? 0.5 * g : 0); x < box.xmax; x += g) {
            // All three numbers are drawn before any test can skip the candidate, so an added
            // exclusion removes stones without moving the others.
            const double r1 = draw(), r2 = draw(), r3 = draw();
            const Vec2 p{x + 0.3 * g * (r2 - 0.5), y + 0.3 * g * (r1 - 0.5)};
            const double rho = (0.14 * r3 + 0.28) * g;
            if (!pointInPolygon(polygon, p)) continue;
            bool clear = true;
            // The whole stone with a 5 % margin must be inside, not just its centre; the modulo
            // adds the closing edge.
            for (size_t k = 0; k < polygon.size() && clear; ++k)
                clear = distanceToSegment(p, Segment{polygon[k], polygon[(k + 1) % polygon.size()]}) >= 1.05 * rho;
            for (const Vec3& c : exclusions)
                if (clear) clear = distance(p, c.xy()) >= c.z + 1.05 * rho;
            if (clear) pen.circle(p, rho);
        }
    }
}

} // namespace kz
