// The profile frame and the section sheets in the least form PERFIL, GREIDE, SECOES and VOLUME
// need until the corridor and profile module draws them with its styles and data bands: a frame
// with elevation and station labels and the terrain line for the profile, and one small sheet
// per section. The frame placement stored on the alignment is the one that module keeps.
#include <algorithm>
#include <cmath>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/profile.h"

namespace kz {

namespace {

// Most terrain samples one profile takes.
constexpr double kMaxProfileSamples = 4000;

// The step is one unit, or the axis length over 4000 where that is more: 10000 units are sampled
// every 2.5, 800 every 1. The range of the frame and the line drawn in it both take their samples
// here, so the terrain stays inside the frame.
std::vector<ProfileSample> sampleTerrain(const Alignment& al, const Surface& surface) {
    double length = alignmentLength(al);
    return terrainProfile(surface, al, std::max(1.0, length / kMaxProfileSamples));
}

// 1, 2 or 5 times a power of ten, the smallest that cuts the span into at most ten parts.
double niceInterval(double span) {
    // A flat terrain gives a span of 0, whose logarithm is not finite; the interval is then 1. The
    // negated test also catches NaN.
    if (!(span > 0) || !std::isfinite(span)) return 1.0;
    // A span of 37 gives raw 3.7 and p 1; 1 and 2 fall short, so the interval is 5 and the span
    // takes eight parts.
    double raw = span / 10, p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

Entity& addPolyline(Document& doc, const std::string& layer, const std::vector<Vec2>& points, bool closed) {
    Entity e = makeEntity(EntPolyline, layer);
    for (Vec2 p : points) e.vertices.push_back(toVec3(p));
    e.closed = closed;
    return doc.addEntity(std::move(e));
}

void addText(Document& doc, const std::string& layer, Vec2 at, const std::string& text, double height) {
    Entity e = makeEntity(EntText, layer);
    e.vertices = {toVec3(at)};
    e.text = text;
    e.height = height;
    doc.addEntity(std::move(e));
}

// A zero, negative or non-finite scale in the style counts as 1, so the frame keeps its width.
double horizontalScale(const Document& doc) {
    double hs = doc.profileStyle.horizontalScale;
    return hs > 0 && std::isfinite(hs) ? hs : 1.0;
}

} // namespace

// Terrain has to be found at one sample at least: PVIs widen the range but do not make one alone.
// On false the three outputs are left as they came.
bool profileElevationRange(const Alignment& alignment, const Surface& surface, double& bottom, double& top,
                           double& grid) {
    // The limits start inverted, so the first elevation found sets both.
    double lo = 1e300, hi = -1e300;
    bool any = false;
    for (const ProfileSample& s : sampleTerrain(alignment, surface))
        if (s.found) {
            lo = std::min(lo, s.elevation);
            hi = std::max(hi, s.elevation);
            any = true;
        }
    if (!any) return false;
    for (const Pvi& v : alignment.pvis)
        if (std::isfinite(v.elevation)) {
            lo = std::min(lo, v.elevation);
            hi = std::max(hi, v.elevation);
        }
    grid = niceInterval(hi - lo);
    // Both limits go outwards to whole levels: 101.3 to 118.9 has a span of 17.6 and a grid of 2,
    // and the frame runs from 100 to 120.
    bottom = std::floor(lo / grid) * grid;
    top = std::ceil(hi / grid) * grid;
    // Flat terrain exactly on a level, such as 100 with a grid of 1, gives equal limits. One
    // interval is added, as autoProfileExaggeration divides by the difference.
    if (!(top > bottom)) top = bottom + grid;
    return true;
}

// A height of 0 means that the axis found no terrain. The exaggeration is used as given, without
// asking the style.
double profileFrameHeight(const Alignment& alignment, const Surface& surface, double exaggeration) {
    double bottom = 0, top = 0, grid = 0;
    if (!profileElevationRange(alignment, surface, bottom, top, grid)) return 0;
    return (top - bottom) * exaggeration;
}

double autoProfileExaggeration(const Alignment& alignment, const Surface& surface) {
    double bottom = 0, top = 0, grid = 0;
    if (!profileElevationRange(alignment, surface, bottom, top, grid)) return 10.0;
    // Aims at a frame a quarter as high as the axis is long: 1000 units over a range of 20 give
    // 12.5, and the result is held between 1 and 50.
    double v = alignmentLength(alignment) * 0.25 / (top - bottom);
    return std::isfinite(v) ? std::clamp(v, 1.0, 50.0) : 10.0;
}

// Both reasons to return false come before the erasing below, so a call that fails leaves the
// previous drawing and the stored placement as they were.
bool drawProfile(Editor& editor, int32_t index, const Surface& surface, Vec2 corner, double exaggeration) {
    Document& doc = editor.doc;
    if (index < 0 || size_t(index) >= doc.alignments.size()) return false;
    double bottom = 0, top = 0, grid = 0;
    if (!profileElevationRange(doc.alignments[size_t(index)], surface, bottom, top, grid)) {
        editor.print("O eixo nao cruza a superficie.");
        return false;
    }
    Alignment& al = doc.alignments[size_t(index)];
    double ve = exaggeration;
    // An exaggeration of zero, a negative one or NaN asks for the automatic one, even where the
    // style is not adaptive.
    if (doc.profileStyle.adaptiveExaggeration || !(ve > 0)) ve = autoProfileExaggeration(al, surface);
    const double hs = horizontalScale(doc), length = alignmentLength(al);
    const double width = length * hs, height = (top - bottom) * ve, h = doc.labelHeight;
    const std::string base = "PRF-" + al.name;
    const std::string frameLayer = base + "-QUADRO", terrainLayer = base + "-TN", textLayer = base + "-TXT";
    eraseOwnedObjects(doc, "PRF", al.id);
    // Ids from here on belong to this drawing: entitiesSince gathers them at the end, so no object
    // of the profile may be added before this line.
    const int32_t firstId = doc.nextId;
    doc.ensureLayer(frameLayer, 8);
    doc.ensureLayer(terrainLayer, 30);
    doc.ensureLayer(textLayer, 7);

    addPolyline(
        doc, frameLayer,
        {corner, {corner.x + width, corner.y}, {corner.x + width, corner.y + height}, {corner.x, corner.y + height}},
        true);
    for (int64_t k = 0;; ++k) {
        double z = bottom + double(k) * grid;
        // The tolerance keeps the top level when rounding puts it a hair above top, and the count
        // bounds the loop if the grid is tiny.
        if (!(z <= top + 1e-9) || k > 1000) break;
        double y = corner.y + (z - bottom) * ve;
        addPolyline(doc, frameLayer, {{corner.x, y}, {corner.x + width, y}}, false);
        addText(doc, textLayer, {corner.x - 6 * h, y}, formatFixed(z, 2), 0.8 * h);
    }
    const double I = al.stationInterval > 0 ? al.stationInterval : 20.0;
    // Station labels no closer than ten label heights apart on the frame.
    double every = I * std::max(1.0, std::ceil(10 * h / std::max(I * hs, 1e-9)));
    // For an interval of 20, a scale of 1 and labels 2.5 high, 25 units are needed and a label
    // comes every 40. They count from the start station, so a start at 5 gives 5, 45, 85.
    for (int64_t k = 0;; ++k) {
        double st = al.startStation + double(k) * every;
        if (!(st <= al.startStation + length + 1e-6) || k > 100000) break;
        double x = corner.x + (st - al.startStation) * hs;
        addPolyline(doc, frameLayer, {{x, corner.y}, {x, corner.y - h}}, false);
        addText(doc, textLayer, {x, corner.y - 2.5 * h}, stationText(st, I), 0.8 * h);
    }
    std::vector<Vec2> run;
    // Each gap in the surface ends a run, so the line does not bridge it. A run of one point makes
    // no line and is dropped.
    auto flush = [&] {
        if (run.size() >= 2) addPolyline(doc, terrainLayer, run, false);
        run.clear();
    };
    for (const ProfileSample& s : sampleTerrain(al, surface)) {
        if (!s.found) {
            flush();
            continue;
        }
        run.push_back({corner.x + (s.station - al.startStation) * hs, corner.y + (s.elevation - bottom) * ve});
    }
    // The last run has no gap after it to end it.
    flush();
    addText(doc, textLayer, {corner.x, corner.y + height + 1.5 * h}, "PERFIL LONGITUDINAL - " + al.name, h);

    // The fields below hold the same mapping the lines above were drawn with; whatever is placed
    // on this frame later has to use them.
    al.profilePlaced = true;
    al.profileOrigin = corner;
    al.profileVScale = ve;
    al.profileDatum = bottom;
    al.profileHScale = hs;
    // This frame begins at the start station. profilePointOf adds this length to stations, so a
    // value left from another drawing would shift what it places.
    al.profileExtendBefore = 0;
    ++al.profileStamp;
    // Recorded under the alignment's id, which is how the next call finds these objects to erase
    // them.
    setOwnedObjects(doc, "PRF", al.id, entitiesSince(doc, firstId));
    return true;
}

// Erases nothing and records no owner: the returned ids are the caller's means to do so.
std::vector<int32_t> drawSections(Editor& editor, const std::vector<SectionResult>& sections, double halfWidth, Vec2 at,
                                  const std::string& base) {
    Document& doc = editor.doc;
    const int32_t firstId = doc.nextId;
    const double h = doc.labelHeight;
    const std::string tn = base + "-TN", proj = base + "-PROJ", txt = base + "-TXT", grade = base + "-GRADE";
    // Sheets in columns of five, each as wide as the band and as high as its tallest section.
    double tallest = 0;
    // A pass of its own, because the height of a cell has to be known before the first sheet is
    // placed.
    for (const SectionResult& s : sections) {
        double lo = 1e300, hi = -1e300;
        for (const std::vector<Vec2>* line : {&s.terrain, &s.design})
            for (Vec2 p : *line) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        // A section without points keeps its inverted limits and does not count.
        if (hi >= lo && std::isfinite(hi - lo)) tallest = std::max(tallest, hi - lo);
    }
    const double cellW = 2 * halfWidth + 6 * h, cellH = tallest + 6 * h;
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionResult& s = sections[i];
        double lo = 1e300;
        for (Vec2 p : s.terrain) lo = std::min(lo, p.y);
        for (Vec2 p : s.design) lo = std::min(lo, p.y);
        // With neither line present, the grade elevation serves as the base of the sheet.
        if (!(lo < 1e299)) lo = s.gradeElevation;
        // The origin lies on the section's centre, half a width in from the cell's left edge.
        // Section 7 goes to column 1, row 2.
        Vec2 origin{at.x + double(i / 5) * cellW + halfWidth, at.y - double(i % 5) * cellH};
        auto place = [&](const std::vector<Vec2>& line) {
            std::vector<Vec2> out;
            // Offsets and heights keep the same scale; only the lowest elevation is taken off, so
            // each section stands on its own base.
            for (Vec2 p : line) out.push_back({origin.x + p.x, origin.y + (p.y - lo)});
            return out;
        };
        if (s.terrain.size() >= 2) addPolyline(doc, tn, place(s.terrain), false);
        if (s.design.size() >= 2) addPolyline(doc, proj, place(s.design), false);
        if (s.valid)
            addPolyline(doc, grade, {{origin.x, origin.y - h}, {origin.x, origin.y + (s.gradeElevation - lo) + h}},
                        false);
        std::string label = s.label.empty() ? stationText(s.station) : s.label;
        if (s.valid) label += "  C " + formatFixed(s.cutArea, 2) + " m2  A " + formatFixed(s.fillArea, 2) + " m2";
        addText(doc, txt, {origin.x - halfWidth, origin.y - 2.5 * h}, label, 0.8 * h);
    }
    return entitiesSince(doc, firstId);
}

} // namespace kz
