// Cross sections drawn as a sheet of framed sections in columns: each with its elevation and
// offset grids, centre line, terrain and design lines, cut and fill fills, design elevations,
// caption and areas, in the style of the drawing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/sheet_labels.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Most grid levels or offsets one section draws; beyond it the interval is raised.
constexpr double kMaxSectionGridLines = 5000;

// y of a polyline ordered by x at x: the first segment holding it (1e-9 tolerance); a segment
// shorter than 1e-12 gives its first point.
bool lineAt(const std::vector<Vec2>& line, double x, double& y) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        if (!(a.x - 1e-9 <= x && x <= b.x + 1e-9)) continue;
        const double span = b.x - a.x;
        y = span < 1e-12 ? a.y : a.y + (b.y - a.y) * (x - a.x) / span;
        return true;
    }
    return false;
}

// The design elevations of one section, `height` high: each a text turned up from its point (its
// width then runs along y) where its drawn box stands clear of those placed before and inside the
// frame, so off the caption over it and the labels round it: above its point, else below it,
// moved in at the frame's sides; one with no such place is left out (a frame lower or narrower
// than a label shows none) and noted in leftOut by its value and section, so that the sheet says
// so. Always turned, so that a redraw finds them as one kind of text
// (drawn_footprint.h). The axis and the two ends are placed first, then the rest from the axis
// out; they are drawn in the design line's order. Which of them find room changes with the
// design, so each is a part of its own, named by the section, its point and the design line's
// number of points: a refresh matches the one the user erased to its point's, not to the n-th
// of a number that has changed (DrawnParts).
void addDesignElevations(Editor& editor, const std::vector<Vec2>& design,
                         const std::function<Vec2(double, double)>& map, const Box& frame, double Z, double height,
                         double gap, const std::string& layer, DrawnParts* parts, const std::string& section,
                         std::vector<PlacedOver>& leftOut) {
    std::vector<size_t> order;
    for (size_t i = 0; i < design.size(); ++i)
        if (std::isfinite(design[i].x) && std::isfinite(design[i].y)) order.push_back(i);
    if (order.empty()) return;
    size_t axis = order.front();
    for (size_t i : order)
        if (std::fabs(design[i].x) < std::fabs(design[axis].x)) axis = i;
    const size_t first = order.front(), last = order.back();
    auto rank = [&](size_t i) { return i == axis || i == first || i == last ? 0 : 1; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return std::fabs(design[a].x) < std::fabs(design[b].x);
    });
    // Off the frame's lines by a tenth of the text height.
    const Box inside{frame.xmin + 0.1 * Z, frame.ymin + 0.1 * Z, frame.xmax - 0.1 * Z, frame.ymax - 0.1 * Z};
    SheetLabelRoom room(inside, gap);
    Entity label = makeEntity(EntText, layer);
    label.height = height;
    label.rotation = kPi / 2;
    std::vector<Entity> places(2, label);
    std::vector<Vec2> at(design.size());
    std::vector<char> placed(design.size(), 0);
    for (size_t i : order) {
        const Vec2 q = map(design[i].x, design[i].y);
        const std::string t = formatComma(design[i].y, 2);
        // A turned text takes its height leftwards of its anchor: at the frame's sides it moves in.
        const double x = std::clamp(q.x + 0.25 * Z, inside.xmin + height, std::max(inside.xmax, inside.xmin + height));
        const Vec2 above{x, q.y + 0.4 * Z}, below{x, q.y - 0.4 * Z - textWidth(t, height)};
        places[0].vertices = {toVec3(above)};
        places[1].vertices = {toVec3(below)};
        places[0].text = places[1].text = t;
        const size_t k = room.place(places);
        if (k < places.size()) {
            at[i] = k == 0 ? above : below;
            placed[i] = 1;
        } else {
            leftOut.push_back({t + " na seção " + section, textExtents(places[0])});
        }
    }
    for (size_t i = 0; i < design.size(); ++i) {
        if (!placed[i]) continue;
        if (parts)
            parts->begin(editor.doc,
                         section + "\ncota " + std::to_string(i) + " de " + std::to_string(design.size()));
        addText(editor, at[i], formatComma(design[i].y, 2), height, layer, kPi / 2);
    }
}

} // namespace

std::vector<int32_t> drawSections(Editor& editor, const Alignment& alignment,
                                  const std::vector<SectionResult>& sections, double w, Vec2 base,
                                  const std::string& name, DrawnParts* parts) {
    Document& doc = editor.doc;
    const SectionStyle& st = doc.sectionStyleSettings();
    const int32_t firstId = doc.nextId;
    const double Z = st.textHeight > 0 ? st.textHeight : doc.labelTextHeight();
    double ex = st.verticalExaggeration > 0.1 ? st.verticalExaggeration : 0.1;
    const double hs = st.horizontalScale > 0.05 ? st.horizontalScale : 0.05;
    if (!std::isfinite(w) || !(w > 0)) w = 1;
    const std::string tn = name + "-TN", proj = name + "-PROJ", txt = name + "-TXT", grid = name + "-GRADE";
    doc.ensureLayer(tn, st.terrainColor).color = st.terrainColor;
    doc.ensureLayer(proj, st.designColor).color = st.designColor;
    doc.ensureLayer(txt, st.textColor).color = st.textColor;
    doc.ensureLayer(grid, st.gridColor).color = st.gridColor;
    GroupScope scope(doc, doc.addGroup("Secoes " + alignment.drawnName(), false));
    std::vector<PlacedOver> elevationsLeftOut; // the design elevations no place was free for

    auto lowHigh = [](const SectionResult& s, double& lo, double& hi) {
        lo = 1e300;
        hi = -1e300;
        for (const std::vector<Vec2>* line : {&s.terrain, &s.design})
            for (Vec2 p : *line)
                if (std::isfinite(p.y)) {
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                }
    };
    double R = 2;
    for (const SectionResult& s : sections) {
        double lo = 0, hi = 0;
        lowHigh(s, lo, hi);
        if (lo < hi && std::isfinite(hi - lo)) R = std::max(R, hi - lo);
    }
    if (st.adaptiveExaggeration) {
        const double target = w * hs / R;
        double best = 1;
        for (double c : {0.5, 1.0, 2.0, 2.5, 4.0, 5.0, 10.0, 20.0})
            if (std::fabs(std::log(c / target)) < std::fabs(std::log(best / target))) best = c;
        ex = best;
    }
    const double hw = w * hs;
    const double dz = niceInterval(R, 4);
    double gi = st.offsetGridInterval > 0 && std::isfinite(st.offsetGridInterval) ? st.offsetGridInterval
                                                                                  : niceInterval(2 * w, 6);
    // However small the interval the style holds, a section keeps to a bounded number of lines.
    if (2 * w / gi > kMaxSectionGridLines) {
        gi = niceInterval(2 * w, kMaxSectionGridLines);
        editor.print("Intervalo da grade das secoes aumentado para " + withDecimalComma(fmtNumTrim(gi, 3)) + " m.");
    }
    // Labels stand a quarter of the text height apart at least, each measured as it is drawn.
    const double gap = 0.25 * Z;
    // The offsets' lines and labels no closer than the widest label and the gap (measured with the
    // most decimals the grid's offsets need): lines and labels together, at a 1-2-5 multiple.
    {
        const int decimals = gridLabelDecimals(gi);
        const double first = std::ceil(-w / gi) * gi;
        double widest = 0;
        for (double j = 0; j <= kMaxSectionGridLines + 1; ++j) {
            const double o = first + j * gi;
            if (!(o <= w + 1e-9)) break;
            widest = std::max(widest, textWidth(formatComma(o, decimals), 0.75 * Z));
        }
        gi *= double(gridLabelStride(gi * hs, widest, gap));
    }
    // The levels are drawn every dz and labelled every `levelStride`-th, whose labels stand apart.
    const int64_t levelStride = gridLabelStride(dz * ex, 0.75 * Z, gap);
    const double H = (std::ceil(R / dz) + 2) * dz * ex;
    const size_t perColumn = size_t(std::max(st.sectionsPerColumn, 1));
    // A column is as wide as its frames with their labels, or as its widest caption or areas line
    // and a gap, so that the next column's stand clear of them.
    std::vector<std::string> captions, areas;
    double widestLine = 0;
    for (const SectionResult& s : sections) {
        std::string caption = s.label.empty() ? "Est " + stationText(s.station) : s.label;
        if (s.valid) caption += "   greide " + formatComma(s.gradeElevation, 3);
        if (std::fabs(ex / hs - 1) > 1e-9) caption += "   V/H " + formatComma(ex / hs, 2) + "x";
        widestLine = std::max(widestLine, textWidth(caption, 0.95 * Z));
        captions.push_back(std::move(caption));
        std::string area;
        if (st.cutFillAreas && s.valid)
            area = "Corte " + formatComma(s.cutArea, 2) + " m2    Aterro " + formatComma(s.fillArea, 2) + " m2";
        widestLine = std::max(widestLine, textWidth(area, 0.8 * Z));
        areas.push_back(std::move(area));
    }
    const double pitch = std::max(2 * hw + 12 * Z, widestLine + 2 * Z);

    auto gridLine = [&](Vec2 a, Vec2 b) { addLine(editor, a, b, grid); };
    auto text = [&](Vec2 at, const std::string& t, double height, double rotation) {
        addText(editor, at, t, height, txt, rotation);
    };
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionResult& s = sections[i];
        const std::string station = s.label.empty() ? "Est " + stationText(s.station) : s.label;
        if (parts) parts->begin(doc, station);
        const double k = double(i / perColumn), r = double(i % perColumn);
        const double x0 = base.x + k * pitch + hw + 7 * Z;
        const double y0 = base.y - r * (9 * Z + H) - H;
        double lo = 0, hi = 0;
        lowHigh(s, lo, hi);
        const bool points = lo <= hi;
        const double zb = points ? std::floor(lo / dz) * dz - dz : 0;
        auto map = [&](double o, double z) { return Vec2{x0 + o * hs, y0 + (z - zb) * ex}; };

        if (st.frame) {
            Entity f = makeEntity(EntPolyline, grid);
            f.vertices = {toVec3({x0 - hw, y0}), toVec3({x0 + hw, y0}), toVec3({x0 + hw, y0 + H}),
                          toVec3({x0 - hw, y0 + H})};
            f.closed = true;
            doc.addEntity(std::move(f));
        } else {
            gridLine({x0 - hw, y0}, {x0 + hw, y0});
        }
        // A section without any point shows its frame only.
        if (!points) continue;
        // The round levels of the stride, or, in a frame that holds none, its first level and
        // every stride-th from it.
        const double levelOrigin = gridLabelOrigin(zb, zb + H / ex, dz, levelStride);
        const int levelDecimals = gridLabelDecimals(levelOrigin == 0 ? double(levelStride) * dz : dz);
        for (double j = 0; j <= kMaxSectionGridLines; ++j) {
            const double z = zb + j * dz;
            if (!(z <= zb + H / ex + 1e-9)) break;
            const double y = y0 + (z - zb) * ex;
            if (st.gridLines && z > zb + 1e-9 && y < y0 + H - 1e-9) gridLine({x0 - hw, y}, {x0 + hw, y});
            if (!gridLabelled(z, dz, levelStride, levelOrigin)) continue;
            const std::string t = formatComma(z, levelDecimals);
            text({x0 - hw - textWidth(t, 0.75 * Z) - 0.6 * Z, y - 0.35 * Z}, t, 0.75 * Z, 0);
        }
        const double firstOffset = std::ceil(-w / gi) * gi;
        for (double j = 0; j <= kMaxSectionGridLines + 1; ++j) {
            const double o = firstOffset + j * gi;
            if (!(o <= w + 1e-9)) break;
            const double x = x0 + o * hs;
            if (st.gridLines && std::fabs(o) > 1e-9 && std::fabs(std::fabs(o) - w) > 1e-9)
                gridLine({x, y0}, {x, y0 + H});
            const std::string t = formatComma(o, gridLabelDecimals(gi));
            text({x - textWidth(t, 0.75 * Z) / 2, y0 - 1.3 * Z}, t, 0.75 * Z, 0);
        }
        Entity centre = makeEntity(EntLine, grid);
        centre.vertices = {toVec3({x0, y0}), toVec3({x0, y0 + H})};
        centre.color = 1;
        doc.addEntity(std::move(centre));
        auto line3d = [&](const std::vector<Vec2>& line, const std::string& layer, int32_t weight) {
            if (line.size() < 2) return;
            Entity e = makeEntity(EntPolyline, layer);
            for (Vec2 p : line) {
                const Vec2 q = map(p.x, p.y);
                e.vertices.push_back({q.x, q.y, p.y});
            }
            if (weight >= 0) e.lineweight = weight;
            doc.addEntity(std::move(e));
        };
        line3d(s.terrain, tn, -1);
        line3d(s.design, proj, 35);
        if (st.cutFillFill && s.terrain.size() >= 2 && s.design.size() >= 2) {
            std::vector<double> offsets;
            for (Vec2 p : s.terrain) offsets.push_back(p.x);
            for (Vec2 p : s.design) offsets.push_back(p.x);
            std::sort(offsets.begin(), offsets.end());
            std::vector<CutFillPoint> run;
            for (double o : offsets) {
                if (!(o >= s.design.front().x - 1e-9 && o <= s.design.back().x + 1e-9)) continue;
                double zt = 0, zd = 0;
                if (lineAt(s.terrain, o, zt) && lineAt(s.design, o, zd)) run.push_back({o, zt, zd});
            }
            Entity cut = makeSolidHatch(proj, 5), fill = makeSolidHatch(proj, 1);
            addCutFillRun(run, map, cut, fill);
            if (!cut.loops.empty()) doc.addEntity(std::move(cut));
            if (!fill.loops.empty()) doc.addEntity(std::move(fill));
        }
        if (st.designElevations)
            addDesignElevations(editor, s.design, map, {x0 - hw, y0, x0 + hw, y0 + H}, Z, 0.62 * Z, gap, txt,
                                parts, station, elevationsLeftOut);
        if (parts) parts->begin(doc, station);
        text({x0 - hw, y0 + H + 0.6 * Z}, captions[i], 0.95 * Z, 0);
        if (!areas[i].empty()) text({x0 - hw, y0 - 3.2 * Z}, areas[i], 0.8 * Z, 0);
    }
    if (const std::string line = sheetLabelsWarning(elevationsLeftOut, true, "cotas de projeto das seções de " +
                                                        alignment.name, "das cotas já postas, dentro do quadro de cada seção");
        !line.empty())
        editor.warn(line);
    return entitiesSince(doc, firstId);
}

} // namespace kz
