// Cross sections drawn as a sheet of framed sections in columns: each with its elevation and
// offset grids, centre line, terrain and design lines, cut and fill fills, design elevations,
// caption and areas, in the style of the drawing.
#include <algorithm>
#include <cmath>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/group_scope.h"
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

} // namespace

std::vector<int32_t> drawSections(Editor& editor, const Alignment& alignment,
                                  const std::vector<SectionResult>& sections, double w, Vec2 base,
                                  const std::string& name, DrawnParts* parts) {
    Document& doc = editor.doc;
    const SectionStyle& st = doc.sectionStyle;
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
    GroupScope scope(doc, doc.addGroup("Secoes " + alignment.name, false));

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
    while (gi * hs < 2.2 * Z && gi < 1e15) gi *= 2;
    const double H = (std::ceil(R / dz) + 2) * dz * ex;
    const size_t perColumn = size_t(std::max(st.sectionsPerColumn, 1));

    auto gridLine = [&](Vec2 a, Vec2 b) { addLine(editor, a, b, grid); };
    auto text = [&](Vec2 at, const std::string& t, double height, double rotation) {
        addText(editor, at, t, height, txt, rotation);
    };
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionResult& s = sections[i];
        const std::string station = s.label.empty() ? "Est " + stationText(s.station) : s.label;
        if (parts) parts->begin(doc, station);
        const double k = double(i / perColumn), r = double(i % perColumn);
        const double x0 = base.x + k * (2 * hw + 12 * Z) + hw + 7 * Z;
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
        for (double j = 0; j <= kMaxSectionGridLines; ++j) {
            const double z = zb + j * dz;
            if (!(z <= zb + H / ex + 1e-9)) break;
            const double y = y0 + (z - zb) * ex;
            if (st.gridLines && z > zb + 1e-9 && y < y0 + H - 1e-9) gridLine({x0 - hw, y}, {x0 + hw, y});
            const std::string t = formatComma(z, dz < 1 ? 1 : 0);
            text({x0 - hw - textWidth(t, 0.75 * Z) - 0.6 * Z, y - 0.35 * Z}, t, 0.75 * Z, 0);
        }
        const double firstOffset = std::ceil(-w / gi) * gi;
        for (double j = 0; j <= kMaxSectionGridLines + 1; ++j) {
            const double o = firstOffset + j * gi;
            if (!(o <= w + 1e-9)) break;
            const double x = x0 + o * hs;
            if (st.gridLines && std::fabs(o) > 1e-9 && std::fabs(std::fabs(o) - w) > 1e-9)
                gridLine({x, y0}, {x, y0 + H});
            const std::string t = formatFixed(o, 0);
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
            for (Vec2 p : s.design) {
                const Vec2 q = map(p.x, p.y);
                text({q.x + 0.25 * Z, q.y + 0.4 * Z}, formatComma(p.y, 2), 0.62 * Z, kPi / 2);
            }
        std::string caption = station;
        if (s.valid) caption += "   greide " + formatComma(s.gradeElevation, 3);
        if (std::fabs(ex / hs - 1) > 1e-9) caption += "   V/H " + formatComma(ex / hs, 2) + "x";
        text({x0 - hw, y0 + H + 0.6 * Z}, caption, 0.95 * Z, 0);
        if (st.cutFillAreas && s.valid)
            text({x0 - hw, y0 - 3.2 * Z},
                 "Corte " + formatComma(s.cutArea, 2) + " m2    Aterro " + formatComma(s.fillArea, 2) + " m2", 0.8 * Z,
                 0);
    }
    return entitiesSince(doc, firstId);
}

} // namespace kz
