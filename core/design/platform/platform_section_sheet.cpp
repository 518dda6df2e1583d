// The cross-section sheet of a platform: one framed cell per drawn graphic section, in up to four
// columns, with its terrain and design lines, cut and fill, elevation and offset grids, the
// cross-fall, axis height and width dimensions, captions and the four bands of values under it.
#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_draw.h"
#include "core/design/platform/platform_report.h"
#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/sheet_labels.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Most samples one line of a cell takes, whatever the widths say.
constexpr int64_t kMaxCellSamples = 20000;
// Most elevation levels one cell's grid draws.
constexpr double kMaxCellLevels = 500;

// One point of a line sampled across a section: the offset from the axis and the elevation there.
struct Sample {
    double o = 0, z = 0;
};

// Offsets are signed along the section's direction, which points to the left of the axis: +5 is
// five metres left, -5 five metres right.
Vec2 at(const PlatformSection& s, double o) { return {s.axisPoint.x + o * s.dir.x, s.axisPoint.y + o * s.dir.y}; }

// Elevations of the surface across the section every step from a to b (up to 1e-9 beyond).
std::vector<Sample> across(const Surface& surface, const PlatformSection& s, double a, double b, double step) {
    // A point off the surface leaves no sample, so neighbours in the result can stand more than
    // one step apart.
    std::vector<Sample> out;
    // Written as a negation so that a NaN step also returns the empty list instead of entering the
    // loop.
    if (!(step > 0)) return out;
    for (int64_t k = 0; k <= kMaxCellSamples; ++k) {
        // Multiplying from a, instead of adding the step again and again, keeps rounding from
        // building up along thousands of samples.
        const double o = a + double(k) * step;
        if (!(o <= b + 1e-9)) break;
        double z = 0;
        if (surface.elevationAt(at(s, o), z)) out.push_back({o, z});
    }
    return out;
}

// What every cell shares.
struct SheetConstants {
    // W is the widest section with its slopes, ext the ground shown beyond either toe, E the
    // vertical exaggeration and D the drawn width. CW and CH are the cell's width and height, R
    // the tallest elevation range, v the step between grid levels and B the height of the bands.
    // Lengths across are in drawing units; only elevations are multiplied by E.
    double W = 0, ext = 0, E = 1, D = 0, CW = 0, R = 0, v = 1, CH = 0, B = 0;
    // N is the number of level steps that cover R; C below is the number of columns.
    int64_t N = 0;
    size_t C = 1;
};

// The other platforms' surfaces a section also shows, beyond its own extent.
std::vector<const Surface*> otherPlatforms(const Document& doc, const PlatformReport& r) {
    std::vector<const Surface*> out;
    // Without an explicit extension the neighbours are left out altogether, and they count neither
    // in the sheet's measures nor in its lines.
    if (!(r.params->secExt > 0)) return out;
    for (const Surface& s : doc.surfaces)
        if (s.name.compare(0, 4, "VOL-") == 0 && s.name.find('+') == std::string::npos && s.name != r.terrainName &&
            s.name != r.designName)
            out.push_back(&s);
    return out;
}

// The toes can stay in the comparison when a side has no slope, since buildPlatformSections then
// gives them the edge's level.
double lowestDesign(const PlatformSection& s) {
    return std::min({s.axisZ, s.leftEdgeZ, s.rightEdgeZ, s.leftToeZ, s.rightToeZ});
}
double highestDesign(const PlatformSection& s) {
    return std::max({s.axisZ, s.leftEdgeZ, s.rightEdgeZ, s.leftToeZ, s.rightToeZ});
}

// One set of measures serves the whole sheet, so that cells line up in rows and can be compared by
// eye. It is taken over the whole drawn list, sections that are not graphic included.
SheetConstants sheetConstants(const PlatformReport& r, const Surface& terrain,
                              const std::vector<const Surface*>& others) {
    const VolAxisParams& p = *r.params;
    const double h = r.h;
    SheetConstants c;
    for (const DrawnSection& d : *r.drawn) {
        const PlatformSection& s = (*r.sections)[d.index];
        c.W = std::max(c.W, s.leftWidth + s.rightWidth + s.leftSlopeLength + s.rightSlopeLength);
    }
    // With no extension given it is 12% of the widest section but at least 3: a width of 40 gives
    // 4.8, a width of 20 gives 3 and not 2.4.
    c.ext = p.secExt > 0 ? p.secExt : std::max(0.12 * c.W, 3.0);
    c.E = std::max(p.secExag, 0.5);
    c.D = 2 * c.ext + c.W;
    // The 13h are the side margins that drawCell divides into 7h left of the grid and 6h right of
    // it for the level labels.
    c.CW = c.D + 13 * h;
    // Half a metre until D passes 10000; beyond that the step widens so that kMaxCellSamples still
    // reach across the whole section.
    const double sampleStep = std::max(0.5, c.D / double(kMaxCellSamples));
    for (const DrawnSection& d : *r.drawn) {
        const PlatformSection& s = (*r.sections)[d.index];
        double lo = lowestDesign(s), hi = highestDesign(s);
        // From the right toe to the left toe, both moved out by the extension; the right side is
        // the negative one.
        const double a = -(s.rightWidth + s.rightSlopeLength + c.ext), b = s.leftWidth + s.leftSlopeLength + c.ext;
        for (const Sample& t : across(terrain, s, a, b, sampleStep)) lo = std::min(lo, t.z), hi = std::max(hi, t.z);
        for (const Surface* o : others)
            for (const Sample& t : across(*o, s, a, b, sampleStep)) lo = std::min(lo, t.z), hi = std::max(hi, t.z);
        c.R = std::max(c.R, hi - lo);
    }
    // The drawn height of the range decides the first step, and the loop then raises it until two
    // levels stand at least 1.25h apart, enough for labels 0.75h high. With h = 2.5, R = 5 and E =
    // 1 the first choice is 1, and the loop moves it to 5 because 1 and 2 are both under 3.125.
    const double RE = c.R * c.E;
    c.v = RE > 30 * h ? 5 : RE > 12 * h ? 2 : c.R > 4 ? 1 : 0.5;
    for (double v : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
        if (v >= c.v && c.E * v >= 1.25 * h) {
            c.v = v;
            break;
        }
    // A terrain hundreds of metres deep under a section (a damaged surface) would give every cell
    // thousands of grid lines: the step grows tenfold until a cell has at most kMaxCellLevels.
    while (c.R / c.v > kMaxCellLevels && c.v < 1e12) c.v *= 10;
    // Rounded up so that a partial step gets a level too: a range of 7.3 at a step of 2 takes 4.
    c.N = int64_t(std::ceil(c.R / c.v));
    // Two steps more than the range needs, because drawCell starts one step under the level below
    // the lowest point. With R = 7.3, v = 2 and a lowest point of 101.9, the base is 98 and the
    // top 110, so the highest point at 109.2 fits. The 9h are the 4.5h margins under and over the
    // grid.
    c.CH = double(c.N + 2) * c.v * c.E + 9 * h;
    // Four bands of 4.6h and the gap of 0.8h above them; drawCell places the bands with the same
    // figures, so the two must change together.
    c.B = p.secBands ? 4 * 4.6 * h + 0.8 * h : 0;
    c.C = std::clamp<size_t>(r.drawn->size(), 1, 4);
    return c;
}

// The offsets the bands show: multiples of the interval and the section's breaks, thinned so that
// their values never overlap, a break winning over an ordinary offset.
std::vector<double> bandOffsets(const PlatformSection& s, const VolAxisParams& p, double h) {
    // Here a is the left toe and b the right toe, so b is the smaller of the two.
    const double a = s.leftWidth + s.leftSlopeLength, b = -(s.rightWidth + s.rightSlopeLength);
    double I = p.secBandInt;
    // No usable interval given: the smallest round one that cuts the span into at most about five
    // parts and is no tighter than 1.25h. A span of 32 with h = 1 needs 6.4 and gets 10; when none
    // of them is enough it stays at 50.
    if (!(I > 0)) {
        I = 50;
        const double span = std::max(a - b, 1e-6);
        for (double v : {0.25, 0.5, 1.0, 2.0, 2.5, 5.0, 10.0, 20.0, 25.0, 50.0})
            if (v >= span / 5 - 1e-9 && v >= 1.25 * h) {
                I = v;
                break;
            }
    }
    std::vector<double> all;
    // The first multiple inside the right toe: b = -12 with I = 5 starts at -10. The small
    // allowance keeps a toe that is itself a multiple, so -20 stays -20 despite rounding.
    const double first = std::ceil(b / I - 1e-9) * I;
    for (int64_t k = 0; k <= kMaxCellSamples; ++k) {
        const double o = first + double(k) * I;
        if (!(o <= a + 1e-9)) break;
        all.push_back(o);
    }
    // The edges and toes may repeat one another or a multiple already listed; the distance tests
    // below drop the repeats. The axis needs no entry of its own, zero being a multiple of any
    // interval.
    for (double o : {s.leftWidth, -s.rightWidth, a, b})
        if (o >= b - 1e-9 && o <= a + 1e-9) all.push_back(o);
    std::sort(all.begin(), all.end());
    std::vector<double> kept;
    // Tells whether the last offset kept is a break, since a break may replace an ordinary offset
    // but not another break.
    bool lastBreak = false;
    for (double o : all) {
        const bool isBreak = s.isBreakOffset(o, a, b);
        if (kept.empty()) {
            kept.push_back(o);
            lastBreak = isBreak;
            continue;
        }
        const double d = std::fabs(o - kept.back());
        // With h = 1, a break at 10.8 after an ordinary 10 takes its place, and a break at 10.5
        // after a break at 10 is dropped. Replacing needs no look further back: the list rises, so
        // the new value is only farther from the one before.
        if (isBreak) {
            if (lastBreak && d < 0.7 * h) continue;
            if (!lastBreak && d < 1.15 * h) kept.back() = o;
            else kept.push_back(o);
            lastBreak = true;
        } else {
            // An ordinary offset gives way to whatever was kept before it, break or not.
            if (d < 1.15 * h) continue;
            kept.push_back(o);
            lastBreak = false;
        }
    }
    return kept;
}

// Draws one cell with its lower left frame corner at x0, y0, the bands hanging below y0. The order
// matters: the grid texts go in first, the free labels are then placed around them, and the lines
// and marks that follow use the places found.
void drawCell(PlatformPen& pen, const PlatformReport& r, const DrawnSection& d, const SheetConstants& c,
              const Surface& terrain, const std::vector<const Surface*>& others, double x0, double y0) {
    const VolAxisParams& p = *r.params;
    const PlatformSection& s = (*r.sections)[d.index];
    const double h = pen.h;
    const double wl = s.leftWidth, wr = s.rightWidth, sl = s.leftSlopeLength, sr = s.rightSlopeLength;
    const double from = -(wr + sr + c.ext), to = wl + sl + c.ext;
    // About 250 steps over the drawn width but none under 0.2; the same samples give the terrain
    // line, the fills and the lowest point.
    const std::vector<Sample> ground = across(terrain, s, from, to, std::max(c.D / 250, 0.2));
    double m = lowestDesign(s);
    for (const Sample& t : ground) m = std::min(m, t.z);
    for (const Surface* o : others)
        for (const Sample& t : across(*o, s, from, to, std::max(0.5, c.D / double(kMaxCellSamples))))
            m = std::min(m, t.z);
    // The level at or under the lowest point, less one whole step, so that the lines never touch
    // the bottom of the grid and the levels fall on multiples of the step.
    const double base = std::floor(m / c.v) * c.v - c.v;
    // Undoes the sum that gave CH, which leaves N + 2 steps above the base.
    const double top = base + (c.CH - 9 * h) / c.E;
    const double left = x0 + 7 * h, right = x0 + 7 * h + c.D, bottom = y0 + 4.5 * h, areaTop = y0 + c.CH - 4.5 * h;
    SectionCell cell;
    // Puts the axis where a section narrower than D stands centred. If D = 49.6 and this section
    // takes 14.8 left and 24.8 right, 10 are spare, and the axis stands 5 + 14.8 = 19.8 from the
    // left of the grid.
    cell.X = x0 + 7 * h + (c.D - (wl + sl + c.ext) - (wr + sr + c.ext)) / 2 + (wl + sl + c.ext);
    cell.Y = bottom;
    cell.zb = base;
    cell.e = c.E;
    auto P = [&cell](double o, double z) { return sectionSheetPoint(cell, o, z); };
    // Positive offsets run towards smaller x, so the left of the axis is drawn on the left of the
    // cell.
    auto X = [&cell](double o) { return cell.X - o; };
    auto Y = [&cell](double z) { return cell.Y + (z - cell.zb) * cell.e; };

    // Remembers where this cell's entities start, so that the search for occupied places below
    // looks at its own texts and not at those of other cells.
    const size_t cellFirst = pen.doc.entities.size();
    addPlatformPolyline(pen, "VE-MOLDURA", {{x0, y0}, {x0 + c.CW, y0}, {x0 + c.CW, y0 + c.CH}, {x0, y0 + c.CH}}, true);

    for (int64_t k = 0; k <= c.N + 2 + 1; ++k) {
        const double z = base + double(k) * c.v;
        if (!(z <= top + 1e-9)) break;
        const double y = Y(z);
        addPlatformLine(pen, "VE-GRADE", {left, y}, {right, y});
        // The step is never under 0.5, so one decimal is enough to tell neighbouring levels apart.
        const std::string label = formatComma(z, c.v < 1 ? 1 : 0);
        addPlatformText(pen, "VE-TEXTO", {left - 0.4 * h, y - 0.35 * h}, label, 0.75 * h, 0, 2);
        addPlatformText(pen, "VE-TEXTO", {right + 0.4 * h, y - 0.35 * h}, label, 0.75 * h, 0, 0);
    }
    const double g = c.D > 120 ? 20 : c.D > 50 ? 10 : 5;
    // The first multiple inside the cell's right end: from = -24.8 with lines every 5 starts at
    // -20.
    const double firstOffset = std::ceil(from / g) * g;
    // Every line is marked; labelled every `every`-th, where the widest label and a gap fit.
    double widest = 0;
    // A pass of its own, since the stride between labels depends on the widest of them and must be
    // known before the first is drawn.
    for (int64_t k = 0; k <= kMaxCellSamples; ++k) {
        const double o = firstOffset + double(k) * g;
        if (!(o <= to + 1e-9)) break;
        widest = std::max(widest, textWidth(formatComma(std::fabs(o), 0), 0.75 * h));
    }
    const int64_t every = gridLabelStride(g, widest, 0.25 * h);
    const double origin = gridLabelOrigin(firstOffset, to, g, every);
    for (int64_t k = 0; k <= kMaxCellSamples; ++k) {
        const double o = firstOffset + double(k) * g;
        if (!(o <= to + 1e-9)) break;
        const double x = X(o);
        if (x < left - 1e-6 || x > right + 1e-6) continue;
        addPlatformLine(pen, "VE-GRADE", {x, bottom}, {x, areaTop});
        addPlatformLine(pen, "VE-TEXTO", {x, bottom}, {x, bottom - 0.6 * h});
        if (gridLabelled(o, g, every, origin))
            addPlatformText(pen, "VE-TEXTO", {x, bottom - 1.7 * h}, formatComma(std::fabs(o), 0), 0.75 * h, 0, 1);
    }
    addPlatformLine(pen, "VE-MOLDURA", {left, bottom}, {right, bottom});
    addPlatformLine(pen, "VE-MOLDURA", {left, bottom}, {left, areaTop});
    addPlatformLine(pen, "VE-MOLDURA", {right, bottom}, {right, areaTop});
    addPlatformText(pen, "VE-TEXTO", {(left + right) / 2, y0 + 0.6 * h}, "afastamento (m)   ESQ.  |  DIR.", 0.65 * h, 0,
                    1);

    // The labels the cell places by itself (the cut height at the axis, the width, the grades)
    // stand inside its frame, a quarter of a height clear of one another and of its fixed texts
    // (the grids' values, the captions over the grid), each measured as it is drawn: at fixed
    // places the width and the cut height ran into each other ("20,00C -3,10").
    SheetLabelRoom room(Box{x0 + 0.1 * h, y0 + 0.1 * h, x0 + c.CW - 0.1 * h, y0 + c.CH - 0.1 * h}, 0.25 * h);
    // Only texts are taken as occupied; grid lines may run behind a label.
    for (size_t i = cellFirst; i < pen.doc.entities.size(); ++i)
        if (pen.doc.entities[i].type == EntText) room.take(textExtents(pen.doc.entities[i]));
    // These texts are drawn last, after the free labels have chosen their places, so their strip
    // has to be reserved by its measures. It starts a little under the baseline of the lower
    // caption, at 3.3h from the top.
    room.take({x0, y0 + c.CH - 3.3 * h - 0.3 * 0.72 * h, x0 + c.CW, y0 + c.CH}); // the captions and marker
    double axisTerrain = 0;
    const bool terrainAtAxis = terrain.elevationAt(s.axisPoint, axisTerrain);
    // False when the axis runs along an edge of the platform or one side has no width; the height
    // mark and the ridge point at the axis are then left out.
    const bool bothSides = wl > 1e-6 && wr > 1e-6;
    // The cut or fill height at the axis: right of its mark at its middle, else at its upper or
    // lower end, else left of the axis.
    const bool axisMark = bothSides && terrainAtAxis && std::fabs(s.axisZ - axisTerrain) > 0.01;
    // Holds the chosen label until its mark is drawn further down; it is not in the document
    // before that.
    Entity axisText;
    if (axisMark) {
        // The mark will stand 0.8h right of the axis with ticks of 0.35h, so a label starting at
        // 1.2h just clears them.
        const double ya = Y(axisTerrain), yb = Y(s.axisZ), xr = X(0) + 1.2 * h, xl = X(0) - 0.4 * h;
        // The fill's plus sign is written here, while the cut's minus comes with the number: a
        // platform at 100 over ground at 98.5 reads "A +1,50".
        const std::string text =
            std::string(s.axisZ > axisTerrain ? "A +" : "C ") + formatComma(s.axisZ - axisTerrain, 2);
        const double mid = (ya + yb) / 2 - 0.3 * h, hi = std::max(ya, yb) + 0.3 * h, lo = std::min(ya, yb) - h;
        std::vector<Entity> places;
        for (Vec2 at : {Vec2{xr, mid}, Vec2{xr, hi}, Vec2{xr, lo}})
            places.push_back(platformText("VE-TEXTO", at, text, 0.7 * h, 0, 0));
        for (double y : {mid, hi, lo}) places.push_back(platformText("VE-TEXTO", {xl, y}, text, 0.7 * h, 0, 2));
        axisText = placedLabel(room, places);
    }
    // The width between the edges: its dimension line over the highest of the design, raised a
    // label's height at a time until its value stands clear.
    const double dimY = [&] {
        // The toes are left out because they lie outside the width being measured, even where a
        // cut slope climbs above the platform.
        const double y0d = Y(std::max({s.axisZ, s.leftEdgeZ, s.rightEdgeZ})) + 1.4 * h;
        const double xa = X(wl), xb = X(-wr);
        std::vector<Entity> places;
        // Eight candidates 1.2h apart, the last 8.4h above the first.
        for (int k = 0; k < 8; ++k)
            places.push_back(platformText("VE-TEXTO", {(xa + xb) / 2, y0d + 1.2 * h * k + 0.3 * h},
                                          formatComma(wl + wr, 2), 0.8 * h, 0, 1));
        const Entity chosen = placedLabel(room, places);
        // Gives back the height of the line from that of the label, which stands 0.3h over it.
        // Only the height leaves this step; the text is drawn later with the line.
        return chosen.vertices.empty() ? y0d : chosen.vertices[0].y - 0.3 * h;
    }();

    for (size_t i = 0; i + 1 < ground.size(); ++i) {
        const Sample &a = ground[i], &b = ground[i + 1];
        double d1 = 0, d2 = 0;
        // Nothing is filled where the design ends, past the toes.
        if (!s.designZ(a.o, d1) || !s.designZ(b.o, d2)) continue;
        const double e1 = d1 - a.z, e2 = d2 - b.z;
        if (std::fabs(e1) < 1e-4 && std::fabs(e2) < 1e-4) continue;
        // The lines cross between the samples, so the strip becomes two triangles that meet at the
        // crossing. With 1.5 of fill at one end and 0.5 of cut at the other, f = 1.5 / 2 = 0.75:
        // fill for three quarters of the way, then cut.
        if (e1 * e2 < 0) {
            const double f = e1 / (e1 - e2);
            const Vec2 x = P(a.o + f * (b.o - a.o), a.z + f * (b.z - a.z));
            addSolidFill(pen, e1 < 0 ? "VE-CORTE" : "VE-ATERRO", {P(a.o, d1), x, P(a.o, a.z)}, 55);
            addSolidFill(pen, e2 < 0 ? "VE-CORTE" : "VE-ATERRO", {x, P(b.o, d2), P(b.o, b.z)}, 55);
        } else {
            // No change of sign, though one end may be zero, so the sum is enough to tell cut from
            // fill.
            addSolidFill(pen, e1 + e2 < 0 ? "VE-CORTE" : "VE-ATERRO",
                         {P(a.o, d1), P(b.o, d2), P(b.o, b.z), P(a.o, a.z)}, 55);
        }
    }
    std::vector<Vec2> line;
    line.reserve(ground.size());
    for (const Sample& t : ground) line.push_back(P(t.o, t.z));
    addPlatformPolyline(pen, "VE-TN", line, false);

    if (!others.empty()) {
        const double step = std::max((to - from) / 400, 0.2);
        for (const Surface* o : others) {
            if (o->triangles.empty()) continue;
            std::vector<Vec2> run;
            for (int64_t k = 0; k <= kMaxCellSamples; ++k) {
                const double off = from + double(k) * step;
                if (!(off <= to + 1e-9)) break;
                double z = 0;
                // Inside its own toes the section shows just its own design; neighbours appear
                // only in the ground beyond.
                const bool own = off >= -(wr + sr) - 1e-6 && off <= wl + sl + 1e-6;
                if (!own && o->elevationAt(at(s, off), z)) run.push_back(P(off, z));
                else flushDashedRun(pen, run);
            }
            // The last run ends with the loop and not with a gap, so it is drawn here.
            flushDashedRun(pen, run);
        }
    }

    std::vector<Vec2> design;
    // Without a slope the toe would repeat the edge's point.
    if (sl > 0) design.push_back(P(wl + sl, s.leftToeZ));
    design.push_back(P(wl, s.leftEdgeZ));
    // Modes 3 and 4 change direction at the axis, as crossTerm takes the distance without its
    // sign; in the others the platform is one straight line from edge to edge.
    if (s.cross >= 3 && bothSides) design.push_back(P(0, s.axisZ));
    design.push_back(P(-wr, s.rightEdgeZ));
    if (sr > 0) design.push_back(P(-(wr + sr), s.rightToeZ));
    addPlatformPolyline(pen, "VE-PROJ", design, false);

    if (p.cross != 0 && p.xs > 1e-9) {
        // The platform lies on one side of the axis, so a single label spans the whole width.
        if (wl < 1e-6 || wr < 1e-6) {
            addSectionGradeLabel(pen, s, cell, wl, -wr, room);
        } else if (p.cross >= 3) {
            // Two falls, two labels, both stopping a tenth of their side's width short of the axis
            // to leave its line free.
            addSectionGradeLabel(pen, s, cell, wl, 0.1 * wl, room);
            addSectionGradeLabel(pen, s, cell, -0.1 * wr, -wr, room);
        } else if (wl >= wr) {
            // A single fall from edge to edge is labelled once, on the wider side, where there is
            // more room.
            addSectionGradeLabel(pen, s, cell, wl, 0.1 * wl, room);
        } else {
            addSectionGradeLabel(pen, s, cell, -0.1 * wr, -wr, room);
        }
    }
    // One level step above the platform, cut at the top of the grid so that it does not run into
    // the captions.
    addPlatformLine(pen, "VE-GRADE", {X(0), Y(base)}, {X(0), Y(std::min(s.axisZ + c.v, top))}, "CENTER");
    if (axisMark) {
        const double x = X(0) + 0.8 * h, ya = Y(axisTerrain), yb = Y(s.axisZ);
        addPlatformLine(pen, "VE-TEXTO", {x, ya}, {x, yb});
        addPlatformLine(pen, "VE-TEXTO", {x - 0.35 * h, ya}, {x + 0.35 * h, ya});
        addPlatformLine(pen, "VE-TEXTO", {x - 0.35 * h, yb}, {x + 0.35 * h, yb});
        // The text was placed earlier and is moved in now; axisText is not used after this.
        pen.doc.addEntity(std::move(axisText));
    }
    {
        const double y = dimY;
        const double xa = X(wl), xb = X(-wr);
        addPlatformLine(pen, "VE-TEXTO", {xa, y}, {xb, y});
        addPlatformLine(pen, "VE-TEXTO", {xa, y - 0.5 * h}, {xa, y + 0.5 * h});
        addPlatformLine(pen, "VE-TEXTO", {xb, y - 0.5 * h}, {xb, y + 0.5 * h});
        // Same point, text and height as the candidate chosen for dimY. If one changes the other
        // must, or the label leaves the place kept free for it.
        addPlatformText(pen, "VE-TEXTO", {(xa + xb) / 2, y + 0.3 * h}, formatComma(wl + wr, 2), 0.8 * h, 0, 1);
    }

    if (p.secBands) {
        static const char* const kTitles[] = {"AFAST.", "COTA TN", "COTA PROJ.", "C(-) / A(+)"};
        const std::vector<double> offsets = bandOffsets(s, p, h);
        // This is the right end of the grid, so the bands line up with it and leave the margin of
        // the level labels empty.
        const double bandRight = x0 + c.CW - 6 * h;
        for (int i = 0; i < 4; ++i) {
            // The first band starts 0.8h under the frame and the next ones follow without a gap:
            // band 2 has its top at y0 - 10h.
            const double bt = y0 - 0.8 * h - 4.6 * double(i) * h, bb = bt - 4.6 * h;
            addPlatformPolyline(pen, "VE-MOLDURA", {{x0, bb}, {bandRight, bb}, {bandRight, bt}, {x0, bt}}, true);
            addPlatformLine(pen, "VE-MOLDURA", {x0 + 7 * h, bb}, {x0 + 7 * h, bt});
            addPlatformText(pen, "VE-TEXTO", {x0 + 0.3 * h, (bt + bb) / 2 - 0.25 * h}, kTitles[i], 0.55 * h, 0, 0);
            for (double o : offsets) {
                const double x = X(o);
                if (x < x0 + 7 * h - 1e-6 || x > bandRight + 1e-6) continue;
                addPlatformLine(pen, "VE-GRADE", {x, bt}, {x, bt - 0.3 * h});
                double tz = 0, dz = 0;
                const bool hasTerrain = terrain.elevationAt(at(s, o), tz);
                const bool hasDesign = s.designZ(o, dz);
                std::string value;
                // The sign becomes a letter: 12.5 reads "12,50E", -7 reads "7,00D" and the axis
                // "0,00" alone. The last band is design less terrain, hence negative in cut.
                if (i == 0) value = formatComma(std::fabs(o), 2) + (o > 1e-6 ? "E" : o < -1e-6 ? "D" : "");
                else if (i == 1 && hasTerrain) value = formatComma(tz, 3);
                else if (i == 2 && hasDesign) value = formatComma(dz, 3);
                else if (i == 3 && hasTerrain && hasDesign) value = formatComma(dz - tz, 3);
                // An offset without a value keeps its tick and gets no text. The values are turned
                // upright, so along the section they take only their height of 0.55h, which is
                // what lets bandOffsets keep breaks 0.7h apart.
                if (!value.empty())
                    addPlatformText(pen, "VE-TEXTO", {x + 0.3 * h, bb + 0.3 * h}, value, 0.55 * h, kPi / 2, 0);
            }
        }
    }

    addSectionMarker(pen, {x0 + 1.6 * h, y0 + c.CH - 1.6 * h}, d.name, false, h);
    // A section counts its station from the start of the axis; the report's first station is added
    // for the reader.
    const std::string station = stationTextShort(r.startStation + s.station);
    addPlatformText(pen, "VE-TEXTO", {x0 + 3.2 * h, y0 + c.CH - 1.95 * h},
                    "CORTE " + d.name + "-" + d.name + " (" + p.an0 + ")   EST. " + station + "   cota " +
                        formatComma(s.axisZ, 3),
                    h, 0, 0);
    addPlatformText(pen, "VE-TEXTO", {x0 + 3.2 * h, y0 + c.CH - 3.3 * h},
                    accentuate("Area de corte ") + formatComma(s.cutArea, 2) + accentuate(" m2   Area de aterro ") +
                        formatComma(s.fillArea, 2) + " m2",
                    0.72 * h, 0, 0);
    // The section's name is added because these notes from the cells end up in one list for the
    // whole report.
    if (pen.labelsOver)
        for (const PlacedOver& o : room.over()) pen.labelsOver->push_back({o.what + " (corte " + d.name + ")", o.box});
}

} // namespace

// Starts at layout.Y and works downwards, then leaves the layout enlarged by what it drew. With
// sections off, no graphic section or no terrain it returns before adding an entity, and the
// layout stays as it was.
void drawPlatformSectionSheet(Editor& editor, const PlatformReport& r, ReportLayout& layout) {
    const VolAxisParams& p = *r.params;
    Document& doc = editor.doc;
    if (!p.sections || !r.drawn) return;
    const bool any = std::any_of(r.drawn->begin(), r.drawn->end(), [](const DrawnSection& d) { return d.graphic; });
    const Surface* terrain = reportTerrain(doc, r);
    if (!any || !terrain) return;
    const double h = r.h;
    const std::vector<const Surface*> others = otherPlatforms(doc, r);
    const SheetConstants c = sheetConstants(r, *terrain, others);
    PlatformPen pen{doc, h, &layout.labelsOver};
    // Marks the first entity of the sheet, from which its extents are measured at the end.
    const size_t first = doc.entities.size();
    const double px = r.base.x, Y = layout.Y;
    if (r.parts) r.parts->begin(doc, "SECOES TRANSVERSAIS");
    addPlatformText(pen, "VE-TEXTO", {px, Y + 1.5 * h},
                    accentuate("SECOES TRANSVERSAIS - ") + r.name + accentuate("  (escala vertical ") +
                        formatComma(c.E, 1) + accentuate("x a horizontal; areas em m2)"),
                    1.3 * h, 0, 0);
    // Counts only the cells drawn, so a skipped section leaves no hole in the grid.
    size_t k = 0;
    for (const DrawnSection& d : *r.drawn) {
        if (!d.graphic) continue;
        // With three columns the fifth cell, k = 4, goes to column 1 of row 1.
        const double col = double(k % c.C), row = double(k / c.C);
        const double x0 = px + col * (c.CW + 6 * h);
        // A row takes the cell, its bands and a gap of 6h. Adding B back puts y0 at the bottom of
        // the frame with the bands below it: in row 0, y0 is Y - 8h - CH and the bands reach down
        // to y0 - B.
        const double y0 = Y - 2 * h - (row + 1) * (c.CH + c.B + 6 * h) + c.B;
        GroupScope group(doc, doc.addGroup("Secao " + d.name + " [" + r.name + "]", true));
        if (r.parts) r.parts->begin(doc, "Secao " + d.name);
        drawCell(pen, r, d, c, *terrain, others, x0, y0);
        ++k;
    }
    const Box box = extentsSince(doc, first);
    if (box.valid()) {
        layout.box.add(box);
        layout.X = std::max(layout.X, box.xmax);
        // The lowest point drawn becomes the new Y, so what is laid out next from it starts under
        // the sheet.
        layout.Y = std::min(layout.Y, box.ymin);
    }
}

} // namespace kz
