// The longitudinal profile sheet of an alignment: frame, elevation and station grids, terrain
// with its extensions and end slopes, cut and fill fills, PVI and grade labels, data bands,
// marked stations, title and scale line. The grade line itself is painted live from the PVIs.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/sheet_labels.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/profile.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The layers of a profile, after the prefix "PRF-" + alignment name.
constexpr std::string_view kProfileLayers[] = {"-GRADE", "-TN", "-TXT", "-PROJ", "-FAIXAS", "-CORTES", "-QUADRO"};

Entity& addPolyline(Document& doc, const std::string& layer, const std::vector<Vec2>& points, bool closed) {
    Entity e = makeEntity(EntPolyline, layer);
    for (Vec2 p : points) e.vertices.push_back(toVec3(p));
    e.closed = closed;
    return doc.addEntity(std::move(e));
}

// The x and y mapping the sheet is drawn with, read from the placement stored on the alignment.
// With start 0, 20 units of extension, scale 1 and origin x 500, station 100 falls at 620;
// elevation 105 over datum 100 at scale 10 stands 50 above the origin.
Vec2 profilePointOf(const Alignment& al, double station, double elevation) {
    return {(station - al.startStation + al.profileExtendBefore) * al.profileHScale + al.profileOrigin.x,
            (elevation - al.profileDatum) * al.profileVScale + al.profileOrigin.y};
}

// What the previous drawing of this alignment's profile made: the objects recorded under its id,
// or, for a drawing of before the record, the objects on its own profile layers. Found before a
// new drawing adds objects on those layers.
std::vector<int32_t> profileObjects(const Document& doc, const Alignment& al) {
    // The record wins over the layers: once it names objects, others on the profile's layers are
    // not looked for.
    std::vector<int32_t> old = ownedObjects(doc, kProfileOwnerKind, al.id);
    if (!old.empty()) return old;
    const std::string prefix = "PRF-" + al.name;
    for (const Entity& e : doc.entities.items()) {
        if (e.layer.rfind(prefix, 0) != 0) continue;
        const std::string_view rest = std::string_view(e.layer).substr(prefix.size());
        // The rest of the name has to match a suffix whole. For an alignment "A", the layer
        // "PRF-A1-TN" leaves "1-TN", which is none of them, so the profile of "A1" is not taken.
        if (std::find(std::begin(kProfileLayers), std::end(kProfileLayers), rest) != std::end(kProfileLayers))
            old.push_back(e.id);
    }
    return old;
}

void eraseIds(Document& doc, std::vector<int32_t> ids) {
    // unique drops only neighbours that are equal, so the ids are sorted first. The list is a
    // copy, and the caller's keeps its order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    doc.eraseObjects(ids);
}

bool drawProfileSheet(Editor& editor, int32_t index, const Surface& surface, Vec2 base, double exaggeration,
                      std::vector<int32_t>& fresh);

// The group a profile's objects are drawn in.
std::string profileGroupName(const Alignment& al) { return "Perfil " + al.name; }

void watchAnchor(const Document& doc, Alignment& al, const std::vector<int32_t>& drawn) {
    watchProfileAnchor(doc, al, drawn);
}

} // namespace

// The hatch comes without loops. addCutFillRun puts them in, and the sheet adds the hatch to the
// document only when it has some.
Entity makeSolidHatch(const std::string& layer, int32_t color) {
    Entity e = makeEntity(EntHatch, layer);
    e.text = "SOLID";
    e.height = 1;
    e.radius = 62; // transparency, percent
    e.color = color;
    return e;
}

void addLine(Editor& editor, Vec2 a, Vec2 b, const std::string& layer) {
    Entity e = makeEntity(EntLine, layer);
    e.vertices = {toVec3(a), toVec3(b)};
    editor.doc.addEntity(std::move(e));
}

void addText(Editor& editor, Vec2 at, const std::string& text, double height, const std::string& layer,
             double rotation) {
    Entity e = makeEntity(EntText, layer);
    e.vertices = {toVec3(at)};
    e.text = text;
    e.height = height;
    e.rotation = rotation;
    editor.doc.addEntity(std::move(e));
}

// The mean of grade minus terrain at the two ends picks the hatch: negative goes to cut, positive
// to fill. This holds only while the difference keeps one sign between a and b, which
// addCutFillRun sees to.
void addCutFillQuad(const CutFillPoint& a, const CutFillPoint& b, const std::function<Vec2(double, double)>& map,
                    Entity& cut, Entity& fill) {
    const double f = ((a.grade - a.terrain) + (b.grade - b.terrain)) / 2;
    // A strip with a mean height under 1e-6 is left out, and so is one with NaN in it.
    if (!(std::fabs(f) >= 1e-6)) return;
    // Out along the terrain and back along the grade; taking both in the same direction would give
    // a loop that crosses itself.
    std::vector<Vec2> loop = {map(a.station, a.terrain), map(b.station, b.terrain), map(b.station, b.grade),
                              map(a.station, a.grade)};
    (f < 0 ? cut : fill).loops.push_back(std::move(loop));
}

// The run has to be one unbroken stretch with terrain and grade at each point, as neighbours are
// joined without a check for gaps between them.
void addCutFillRun(const std::vector<CutFillPoint>& run, const std::function<Vec2(double, double)>& map, Entity& cut,
                   Entity& fill) {
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        const CutFillPoint& a = run[i];
        const CutFillPoint& b = run[i + 1];
        // Passes over repeated or backward stations, which enclose no strip to fill.
        if (!(b.station - a.station >= 1e-9)) continue;
        const double da = a.grade - a.terrain, db = b.grade - b.terrain;
        // Only strictly opposite signs need a split. Where one end is exactly zero, the strip is a
        // triangle that lies wholly on one side.
        if (da * db < 0) {
            // The share of the way to where grade meets terrain. Differences of 2 at station 10
            // and -1 at station 13 give 2/3, so the lines cross at 12, and each part goes to its
            // own hatch.
            const double r = da / (da - db);
            const double zx = a.terrain + r * (b.terrain - a.terrain);
            const CutFillPoint x{a.station + r * (b.station - a.station), zx, zx};
            addCutFillQuad(a, x, map, cut, fill);
            addCutFillQuad(x, b, map, cut, fill);
        } else {
            addCutFillQuad(a, b, map, cut, fill);
        }
    }
}

namespace {

// Draws the profile sheet of alignment `index` at base after recording its placement on the
// alignment; erases nothing. The ids of what it drew, in drawing order; false, with the message
// and nothing changed, when the axis and its grade give no elevation range.
bool drawProfileSheet(Editor& editor, int32_t index, const Surface& surface, Vec2 base, double exaggeration,
                      std::vector<int32_t>& fresh) {
    Document& doc = editor.doc;
    if (index < 0 || size_t(index) >= doc.alignments.size()) return false;
    const ProfileStyle& st = doc.profileStyleSettings();
    // The labels that found no free place: the slopes' put at their first place, the PIVs' left out.
    std::vector<PlacedOver> slopesOver, pvisLeftOut;
    // The lower bound of 0.01 matters because widths are divided by this scale further down.
    const double hs = std::max(std::isfinite(st.horizontalScale) ? st.horizontalScale : 1.0, 0.01);
    double ex = exaggeration;
    // Callers pass 0 for the automatic exaggeration, as the redraws do when the style is adaptive.
    if (st.adaptiveExaggeration || !(ex > 0) || !std::isfinite(ex))
        ex = editor.autoProfileExaggeration(doc.alignments[size_t(index)], surface);
    double B = 0, T = 0, dz = 0;
    // Fills the bottom, the top and the level interval, and returns the frame's height with ex
    // applied. It also counts the PVIs, so an axis off the surface still gets a sheet if it has a
    // grade. It has to come before the first change to the document, so that a failure leaves
    // nothing behind.
    const double H = editor.profileRange(doc.alignments[size_t(index)], surface, ex, &B, &T, &dz);
    if (!(H > 0) || !std::isfinite(H)) {
        editor.warn("O eixo nao cruza a superficie.");
        return false;
    }
    // The interval exceeds the style's when profileRange had to widen it to keep the number of
    // levels bounded.
    if (st.elevationInterval > 0 && dz > st.elevationInterval)
        editor.print("Intervalo de cotas do perfil aumentado para " + withDecimalComma(fmtNumTrim(dz, 3)) +
                     " m (o estilo pedia linhas demais).");
    Alignment& al = doc.alignments[size_t(index)];
    const std::string name = al.drawnName();
    const double s0 = al.startStation;
    const double L = al.elements.empty() ? 0 : alignmentLength(al);
    const double s1 = s0 + L;
    const double bx = base.x, by = base.y;
    // Axes up to 750 units long are sampled every 0.5, one of 3000 every 2. This is finer than the
    // sampling in profileRange, whose extra interval above and below leaves some room for peaks
    // between its samples.
    const double step = al.elements.empty() ? 0.5 : std::max(L / 1500, 0.5);
    const std::vector<ProfileSample> samples =
        al.elements.empty() ? std::vector<ProfileSample>{} : terrainProfile(surface, al, step);

    // The placement is stored before anything is drawn, since profilePointOf reads it back from
    // the alignment for the points below.
    al.profilePlaced = true;
    al.profileOrigin = base;
    al.profileHScale = hs;
    al.profileVScale = ex;
    al.profileDatum = B;
    // Later refreshes look the surface up by this id, so the profile stays on the one it was drawn
    // on.
    al.profileSurfaceId = surface.id;
    // Marks the start of this sheet's ids, both for the list returned in fresh and for finding the
    // texts the slope labels must avoid.
    const int32_t firstId = doc.nextId;
    const int32_t gid = doc.addGroup(profileGroupName(al), false);
    {
        GroupScope scope(doc, gid);
        const Alignment& a = doc.alignments[size_t(index)];
        const ProfileView& view = a.view();
        const AlignmentGrade& grade = a.grade();
        const int32_t N = std::max(doc.annotationScaleSetting(), 1);
        const std::string annoKey = "ANNOREF:" + std::to_string(gid);
        // The first part of the entry is the scale at which the drawing's label height would give
        // the profile's text height: with N 1000, a text height of 2 and labels of 2.5 it is
        // 800.000. A profile without its own text height has no entry, and an old one is removed.
        if (view.profileTextHeight > 0 && doc.labelTextHeight() > 0)
            doc.meta[annoKey] = formatFixed(N * view.profileTextHeight / doc.labelTextHeight(), 3) + "|Perfil " + name;
        else doc.meta.erase(annoKey);

        const std::string P = "PRF-" + name;
        const std::string grid = P + "-GRADE", tn = P + "-TN", txt = P + "-TXT", proj = P + "-PROJ",
                          bands = P + "-FAIXAS", marks = P + "-CORTES";
        // The assignment after ensureLayer gives the style's colour to a layer that already exists
        // as well, so a changed style shows on the next drawing.
        for (auto [layer, color] : {std::pair{grid, st.gridColor}, std::pair{tn, st.terrainColor},
                                    std::pair{txt, st.textColor}, std::pair{proj, st.designColor}})
            doc.ensureLayer(layer, color).color = color;
        doc.ensureLayer(bands, st.gridColor);

        // The frame covers the extensions at both ends, not only the axis, so its edges may lie
        // beyond the first and last stations.
        const double W = (L + view.profileExtendBefore + view.profileExtendAfter) * hs;
        // The unit for text sizes and offsets on the sheet: the profile's own height, else the
        // style's, else that of the drawing's labels.
        const double Z = view.profileTextHeight > 0 ? view.profileTextHeight
                                                    : (st.textHeight > 0 ? st.textHeight : doc.labelTextHeight());
        // The elevation has no part in x; B only fills the argument.
        auto X = [&](double s) { return profilePointOf(a, s, B).x; };
        auto point = [&](double s, double z) { return profilePointOf(a, s, z); };

        // Frame.
        addPolyline(doc, grid, {{bx, by}, {bx + W, by}, {bx + W, by + H}, {bx, by + H}}, true);

        // Elevation grid on every level, its labels on every m-th, where they stand 0.35 Z apart:
        // the round levels of the stride, or, in a frame that holds none, from its lowest level.
        const int64_t m = gridLabelStride(ex * dz, Z, 0.35 * Z);
        const double levelOrigin = gridLabelOrigin(B, T, dz, m);
        // From an origin of 0 the labelled levels are multiples of the stride, and the decimals
        // suit m times dz. From another origin they can be any level, so the decimals follow dz
        // itself.
        const int levelDecimals = gridLabelDecimals(levelOrigin == 0 ? double(m) * dz : dz);
        // The two beyond the maximum make room for the interval profileRange adds under the lowest
        // level and over the highest. Each level is worked out from k, so rounding does not add up
        // from line to line.
        for (int64_t k = 0; k <= kMaxProfileLevels + 2; ++k) {
            const double z = B + double(k) * dz;
            if (!(z <= T + 1e-9)) break;
            const double y = by + (z - B) * ex;
            if (st.gridLines) {
                addLine(editor, {bx, y}, {bx + W, y}, grid);
            } else {
                addLine(editor, {bx, y}, {bx + 0.6 * Z, y}, grid);
                addLine(editor, {bx + W - 0.6 * Z, y}, {bx + W, y}, grid);
            }
            if (gridLabelled(z, dz, m, levelOrigin)) {
                const std::string t = formatComma(z, levelDecimals);
                // The left labels are set back by their measured width, so they end 0.7 Z short of
                // the frame whatever their length. Lowering them by half a text height centres
                // them on the level.
                addText(editor, {bx - textWidth(t, Z) - 0.7 * Z, y - 0.5 * Z}, t, Z, txt, 0);
                addText(editor, {bx + W + 0.7 * Z, y - 0.5 * Z}, t, Z, txt, 0);
            }
        }

        // Station grid.
        const double si = a.stationLength() > 0 ? a.stationInterval : 20;
        // The frame's length in station units, with the extensions; the limits on the number of
        // lines are counted on it.
        const double Lm = W / hs;
        double o = si;
        // At most about 60 lines, in multiples of the station interval: 3000 units at 20 would be
        // 150, a factor of 2 still gives 75, and 10 gives 15, one line every 200.
        if (Lm / si > 60) {
            double k = 1;
            while (Lm / (k * si) > 60 && k < 1e15) k = std::fmod(k, 2) == 1 ? k * 2 : k * 5;
            o = k * si;
        }
        // An interval set in the style takes the place of the automatic one, doubled until the
        // frame holds no more than 400. The loop after it doubles either one until neighbours are
        // 1.2 Z apart.
        if (st.gridInterval > 0 && std::isfinite(st.gridInterval)) {
            o = st.gridInterval;
            while (Lm / o > 400) o *= 2;
        }
        while (hs * o < 1.2 * Z && o < 1e15) o *= 2;
        // Lines fall on round multiples of the step, not on offsets from the start: a start at 15
        // with a step of 20 gives 20, 40, 60. The small subtraction keeps the start itself when
        // rounding puts the quotient just above a whole number.
        const double firstStation = std::ceil(s0 / o - 1e-9) * o;
        for (double k = 0; k < 100000; ++k) {
            const double s = firstStation + k * o;
            if (!(s <= s1 + 1e-6)) break;
            const double x = X(s);
            if (st.gridLines) addLine(editor, {x, by}, {x, by + H}, grid);
            else addLine(editor, {x, by}, {x, by + 0.6 * Z}, grid);
        }

        // Terrain line, broken where the axis leaves the surface.
        std::vector<Vec3> run;
        // Called at each gap and once after the loop, for the last stretch. The clear is needed
        // after the move too, so that the next stretch begins empty.
        auto flushTerrain = [&] {
            if (run.size() >= 2) {
                Entity e = makeEntity(EntPolyline, tn);
                e.vertices = std::move(run);
                e.lineweight = 35;
                doc.addEntity(std::move(e));
            }
            run.clear();
        };
        for (const ProfileSample& s : samples) {
            if (!s.found) {
                flushTerrain();
                continue;
            }
            const Vec2 q = point(s.station, s.elevation);
            // x and y are places on the sheet, while z keeps the real elevation of the terrain.
            run.push_back({q.x, q.y, s.elevation});
        }
        flushTerrain();

        // Terrain beyond the ends, and the end slopes.
        for (int side = 0; side < 2; ++side) {
            const double e = side == 0 ? view.profileExtendBefore : view.profileExtendAfter;
            // A side without an extension gets neither the terrain beyond the end nor the end
            // slope, since both come after this.
            if (!(e > 0) || !std::isfinite(e)) continue;
            // d points away from the axis: backwards at the start, forwards at the end. The same
            // lines then serve both sides.
            const double d = side == 0 ? -1 : 1, se = side == 0 ? s0 : s1;
            Vec2 p0, p1;
            if (!a.pointAtStation(se, 0, p0)) continue;
            // The direction of the extension is taken from a second point at most 0.5 inside the
            // axis, so it carries on straight from the end even after a curve. Without a usable
            // second point it runs along x.
            const double back = std::min(0.5 * L, 0.5);
            if (!a.pointAtStation(se - d * back, 0, p1)) p1 = p0;
            Vec2 u = p0 - p1;
            const double len = kz::length(u);
            u = len > 1e-9 ? Vec2{u.x / len, u.y / len} : Vec2{1, 0};
            // About four samples per unit, at least two and at most a million: 20 units of
            // extension take 80 steps of 0.25.
            const int64_t n = std::max<int64_t>(2, int64_t(std::min(4 * e, 1e6)));
            std::vector<Vec3> ext;
            for (int64_t j = 0; j <= n; ++j) {
                const double along = double(j) * e / double(n);
                const Vec2 q{p0.x + along * u.x, p0.y + along * u.y};
                double z = 0;
                if (surface.elevationAt(q, z)) {
                    const Vec2 v = point(se + d * along, z);
                    ext.push_back({v.x, v.y, z});
                } else if (ext.size() >= 2) {
                    // Misses are passed over until two points are held; the first miss after that
                    // ends the line.
                    break;
                }
            }
            if (ext.size() >= 2) {
                Entity t = makeEntity(EntPolyline, tn);
                t.vertices = std::move(ext);
                t.lineweight = 35;
                doc.addEntity(std::move(t));
            }
            const double slope = side == 0 ? grade.startSlopeLength : grade.endSlopeLength;
            const double foot = side == 0 ? grade.startSlopeElevation : grade.endSlopeElevation;
            double g = 0;
            // An end slope needs a length above 0.01 and a grade at the end station, from which it
            // starts.
            if (slope > 0.01 && a.gradeElevationAt(se, g)) {
                // The top lies on the grade at the end of the axis, and the foot lies the slope's
                // length outwards at the elevation given for it.
                const Vec2 top = point(se, g), bottom = point(se + d * slope, foot);
                Entity sl = makeEntity(EntPolyline, proj);
                sl.vertices = {toVec3(top), toVec3(bottom)};
                sl.lineweight = 50;
                doc.addEntity(std::move(sl));
                // Outside the slope's middle, else inside it, else past its foot or over its top:
                // where it stands clear of the profile's texts (the levels beside the frame), each
                // measured as it is drawn; at a fixed place it ran into the level labels.
                SheetLabelRoom room(0.25 * Z);
                // Looks only at texts of this sheet, those with ids from firstId on. The level
                // labels have to be drawn before this point, and the label of the first slope
                // counts when the second is placed.
                for (const Entity& drawn : doc.entities.items())
                    if (drawn.id >= firstId && drawn.type == EntText) room.take(textExtents(drawn));
                const Vec2 mid = (top + bottom) * 0.5;
                std::vector<Entity> places;
                auto place = [&](Vec2 at, int32_t style) {
                    Entity label = makeEntity(EntText, proj);
                    label.vertices = {toVec3(at)};
                    label.text = "talude";
                    label.height = 0.65 * Z;
                    label.style = style;
                    places.push_back(std::move(label));
                };
                const int32_t outside = side == 0 ? 2 : 0, inside = side == 0 ? 0 : 2;
                place({mid.x + 0.4 * d * Z, mid.y + 0.4 * Z}, outside);
                place({mid.x - 0.4 * d * Z, mid.y - Z}, inside);
                place({bottom.x + 0.4 * d * Z, bottom.y - Z}, outside);
                place({top.x, top.y + 0.6 * Z}, inside);
                const size_t k = room.placeOrOver(places);
                // The labels of both sides are gathered here, so that one warning at the end
                // speaks for the whole sheet.
                slopesOver.insert(slopesOver.end(), room.over().begin(), room.over().end());
                // An index past the list means that no place was free, and the first one is used
                // all the same.
                doc.addEntity(std::move(places[k < places.size() ? k : 0]));
            }
        }

        // One PVI does not make a grade line. The fills, the labels and the design bands all
        // depend on this.
        const bool graded = grade.pvis.size() >= 2;
        // Cut and fill between the terrain and the grade.
        if (graded && st.cutFillFill) {
            // One hatch for all the cut and one for all the fill, each with as many loops as the
            // samples give.
            Entity cut = makeSolidHatch(proj, 5), fill = makeSolidHatch(proj, 1);
            const std::function<Vec2(double, double)> map = point;
            std::vector<CutFillPoint> runPoints;
            for (const ProfileSample& s : samples) {
                double g = 0;
                if (s.found && a.gradeElevationAt(s.station, g)) {
                    runPoints.push_back({s.station, s.elevation, g});
                    continue;
                }
                // A sample without terrain or without grade closes the run, so the fill does not
                // reach across the gap.
                addCutFillRun(runPoints, map, cut, fill);
                runPoints.clear();
            }
            // The last run, which no missing sample closed.
            addCutFillRun(runPoints, map, cut, fill);
            if (!cut.loops.empty()) doc.addEntity(std::move(cut));
            if (!fill.loops.empty()) doc.addEntity(std::move(fill));
        }

        // PVI labels, turned up over the frame: the first and the last PIVs', then the others' in
        // order where their drawn boxes stand clear of those kept; the title goes over the tallest.
        bool pviLabelled = false;
        double pviTop = by + H;
        // A profile with its own text height gets no PVI labels; the title then goes at its lower
        // place.
        if (graded && st.pviLabels && view.profileTextHeight <= 0) {
            const size_t n = grade.pvis.size();
            // Labels and flags go by PVI number, not by the order of placing, so the loop that
            // draws them can run along the axis.
            std::vector<Entity> labels(n, makeEntity(EntText, proj));
            std::vector<char> kept(n, 0);
            SheetLabelRoom room(0.35 * Z);
            // The ends go first because a label placed earlier wins the space: five PVIs are tried
            // as 0, 4, 1, 2, 3. There are at least two here, so the ends are different.
            std::vector<size_t> order{0, n - 1};
            for (size_t i = 1; i + 1 < n; ++i) order.push_back(i);
            for (size_t i : order) {
                const Pvi& v = grade.pvis[i];
                Entity& label = labels[i];
                label.vertices = {toVec3({point(v.station, v.elevation).x - 0.35 * Z, by + H + 1.2 * Z})};
                label.text = "PIV " + stationTextShort(v.station) + "  cota " + formatComma(v.elevation, 3);
                if (v.curveLength > 0) label.text += "  L=" + formatComma(v.curveLength, 0);
                label.height = 0.8 * Z;
                label.rotation = kPi / 2;
                // Only one place is offered, so index 0 means that it was free; any other answer
                // leaves the label out.
                kept[i] = room.place({label}) == 0;
                if (!kept[i]) room.leaveOut(label);
            }
            pvisLeftOut = room.leftOut();
            for (size_t i = 0; i < n; ++i) {
                if (!kept[i]) continue;
                const Pvi& v = grade.pvis[i];
                const Vec2 p = point(v.station, v.elevation);
                // The leader runs from the PVI up to 0.8 Z over the frame and stops short of the
                // text, which begins at 1.2 Z.
                addLine(editor, p, {p.x, by + H + 0.8 * Z}, proj);
                addText(editor, labels[i].vertices[0].xy(), labels[i].text, labels[i].height, proj, kPi / 2);
                // The highest top of the labels drawn, which the title has to clear.
                pviTop = std::max(pviTop, textExtents(labels[i]).ymax);
                pviLabelled = true;
            }
        }

        // Grade labels between PVIs.
        if (graded && st.gradeLabels)
            for (size_t i = 0; i + 1 < grade.pvis.size(); ++i) {
                const Pvi &pa = grade.pvis[i], &pb = grade.pvis[i + 1];
                // A label needs 8 Z between its PVIs on the sheet. With a positive text height
                // this also keeps the division below from a distance of zero.
                if (!(hs * (pb.station - pa.station) >= 8 * Z)) continue;
                const Vec2 A = point(pa.station, pa.elevation), Bp = point(pb.station, pb.elevation);
                // The angle comes from points on the sheet, so the text lies along the line as
                // drawn with the exaggeration.
                const double theta = std::atan2(Bp.y - A.y, Bp.x - A.x);
                // The grade comes from real stations and elevations, free of the scales: 100 to
                // 102 over 50 units is 4 %.
                const double g = (pb.elevation - pa.elevation) / (pb.station - pa.station) * 100;
                const std::string text = std::string(g >= 0 ? "+" : "") + formatComma(g, 2) + "%   " +
                    formatComma(pb.station - pa.station, 2) + " m";
                const double half = textWidth(text, 0.85 * Z) / 2;
                // Text starts at its insertion point, so that point goes back half the text's
                // width along the line to centre it, and 0.5 Z square to the line to stand above
                // it.
                const Vec2 at{(A.x + Bp.x) / 2 - 0.5 * Z * std::sin(theta) - half * std::cos(theta),
                              (A.y + Bp.y) / 2 + 0.5 * Z * std::cos(theta) - half * std::sin(theta)};
                addText(editor, at, text, 0.85 * Z, proj, theta);
            }

        // Data bands.
        struct Band {
            const char* caption;
            int kind;
        };
        std::vector<Band> shown;
        // The numbers pair each band with its case in the switch below. The order of these lines
        // is the order of the bands, from the frame downwards.
        if (st.bandStation) shown.push_back({"ESTACA", 0});
        if (st.bandTerrain) shown.push_back({"COTA DO TERRENO", 1});
        if (graded && st.bandDesign) shown.push_back({"COTA DE PROJETO", 2});
        if (graded && st.bandCutFill) shown.push_back({"CORTE (-) / ATERRO (+)", 3});
        if (!shown.empty()) {
            double w = st.valueInterval > 0 && std::isfinite(st.valueInterval) ? st.valueInterval : o;
            while (Lm / w > 400) w *= 2;
            // Columns need 1.6 Z of width, and the spacing grows by a whole factor so that it
            // keeps to the same multiples: 20 units at scale 1 with Z 15 need 24, so it becomes
            // 40.
            if (hs * w < 1.6 * Z) w *= std::ceil(1.6 * Z / (hs * w));
            std::vector<double> values;
            const double firstValue = std::ceil(s0 / w - 1e-9) * w;
            for (double k = 0; k < 100000; ++k) {
                const double s = firstValue + k * w;
                if (!(s <= s1 + 1e-6)) break;
                values.push_back(s);
            }
            // The least distance on the sheet between a value at an end and its neighbour, turned
            // into station units.
            const double gap = 1.25 * Z / hs;
            // A short axis may hold no multiple of the spacing; front and back below need one
            // value at least.
            if (values.empty()) values.push_back(s0);
            // The start is shown even when it is no multiple. A regular value closer to it than
            // the gap gives way, as the two texts would run into each other.
            if (values.front() > s0 + 1e-6) {
                if (values.front() < s0 + gap) values.erase(values.begin());
                values.insert(values.begin(), s0);
            }
            // The same for the end: with a gap of 5 and an end at 103, the value at 100 makes room
            // for 103. The last remaining value is not removed, so the start stays on a very short
            // axis.
            if (s1 > values.back() + 1e-6) {
                if (values.size() > 1 && values.back() > s1 - gap) values.pop_back();
                values.push_back(s1);
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                // Each band is 6.2 Z high and begins where the one above ends, the first at the
                // bottom of the frame.
                const double t = by - 6.2 * Z * double(i);
                addPolyline(doc, bands,
                            {{bx - 15 * Z, t}, {bx + W, t}, {bx + W, t - 6.2 * Z}, {bx - 15 * Z, t - 6.2 * Z}}, true);
                addLine(editor, {bx, t - 6.2 * Z}, {bx, t}, bands);
                addText(editor, {bx - 14.5 * Z, t - 3.45 * Z}, shown[i].caption, 0.72 * Z, txt, 0);
                for (double s : values) {
                    Vec2 plan;
                    double zt = 0, zg = 0;
                    // Terrain is read from the surface at the exact station, not from the samples,
                    // which may not fall on it.
                    const bool hasTerrain = a.pointAtStation(s, 0, plan) && surface.elevationAt(plan, zt);
                    const bool hasGrade = a.gradeElevationAt(s, zg);
                    std::string value;
                    switch (shown[i].kind) {
                    case 0: value = stationTextShort(s); break;
                    case 1: value = hasTerrain ? formatComma(zt, 2) : ""; break;
                    case 2: value = hasGrade ? formatComma(zg, 2) : ""; break;
                    // Grade minus terrain, with the signs of the caption: a grade of 104.50 under
                    // terrain at 105.75 gives -1.25, a cut.
                    default: value = hasTerrain && hasGrade ? formatComma(zg - zt, 2) : ""; break;
                    }
                    // A station without the value keeps its tick and stays blank.
                    if (!value.empty())
                        addText(editor, {X(s) + 0.35 * Z, t - 6.2 * Z + 0.4 * Z}, value, 0.8 * Z, txt, kPi / 2);
                    addLine(editor, {X(s), t}, {X(s), t - 0.3 * Z}, bands);
                }
            }
        }

        // Marked stations.
        if (!view.profileMarks.empty()) {
            doc.ensureLayer(marks, 6);
            for (const ProfileMark& mk : view.profileMarks) {
                const double x = X(mk.station);
                // Marks are judged by the frame, so one in the stretch of an extension is drawn
                // and one beyond it is passed over.
                if (!(x >= bx - 1e-6 && x <= bx + W + 1e-6)) continue;
                // The circle is kept 1.1 Z inside the frame's sides. In a frame narrower than 2.2
                // Z the upper limit would fall under the lower, which clamp does not allow, so max
                // raises it.
                const double cx = std::clamp(x, bx + 1.1 * Z, std::max(bx + W - 1.1 * Z, bx + 1.1 * Z));
                const double cy = by + H - 1.2 * Z;
                Entity dash = makeEntity(EntLine, marks);
                // The line ends at the bottom of the circle, 1.2 Z plus its radius of 0.9 Z under
                // the top. When the circle was pushed aside, the line goes all the way up.
                dash.vertices = {toVec3({x, by}), toVec3({x, std::fabs(cx - x) > 1e-9 ? by + H : by + H - 2.1 * Z})};
                dash.linetype = "DASHED";
                // Divided by the drawing's own linetype scale, so that the two multiplied come to
                // 1.2 Z whatever that setting is.
                dash.linetypeScale = 1.2 * Z / std::max(doc.linetypeScaleSetting(), 1e-9);
                doc.addEntity(std::move(dash));
                Entity circle = makeEntity(EntCircle, marks);
                circle.vertices = {toVec3({cx, cy})};
                circle.radius = 0.9 * Z;
                doc.addEntity(std::move(circle));
                Entity label = makeEntity(EntText, marks);
                label.vertices = {toVec3({cx, cy})};
                label.text = mk.text;
                label.height = 0.8 * Z;
                label.style = 21;
                doc.addEntity(std::move(label));
            }
        }

        // Title and scale line.
        const std::string title = !view.profileTitle.empty() ? view.profileTitle
            : !st.title.empty()                              ? st.title
                                                             : "PERFIL LONGITUDINAL - " + name;
        // The scale line, 0.8 Z high, 1.6 Z under the title's baseline, stands 0.5 Z over the frame
        // or over the PVI labels.
        const double yt = pviLabelled ? std::max(by + H + 20 * Z, pviTop + 2.1 * Z) : by + H + 2.1 * Z;
        addText(editor, {bx, yt}, title, 1.5 * Z, txt, 0);
        // The ratios divide the annotation scale by each factor: with N 1000, a horizontal scale
        // of 1 and an exaggeration of 10 the line gives 1000 for H, 100 for V and 10 for V/H.
        addText(editor, {bx, yt - 1.6 * Z},
                "Escala H " + scaleRatioText(N / hs) + "   V " + scaleRatioText(N / std::max(ex, 0.01)) +
                    "   (V/H = " + formatComma(ex / hs, 2) + "x)   estacas de " + formatFixed(si, 0) + " m",
                0.8 * Z, txt, 0);
    }
    // Taken after the last object is drawn, so the list covers the whole sheet.
    fresh = entitiesSince(doc, firstId);
    const std::string of = " do perfil " + name;
    for (const std::string& line :
         {sheetLabelsWarning(slopesOver, false, "rótulos de talude" + of, "dos textos do perfil"),
          sheetLabelsWarning(pvisLeftOut, true, "rótulos de PIV" + of, "dos rótulos de PIV postos antes")})
        if (!line.empty()) editor.warn(line);
    return true;
}

} // namespace

// Picks the first drawn object that has a vertex and remembers where that vertex is;
// sheetMovedWhole compares the two later to notice a move. An anchor id of 0 means that nothing is
// watched.
void watchProfileAnchor(const Document& doc, Alignment& al, const std::vector<int32_t>& drawn) {
    al.profileAnchorId = 0;
    for (int32_t id : drawn)
        if (const Entity* e = doc.findEntity(id); e && !e->vertices.empty()) {
            al.profileAnchorId = id;
            al.profileAnchor = e->vertices.front().xy();
            return;
        }
}

namespace {

// The profile's sources: what its drawing read, as `reading` noted it.
void recordProfile(Editor& editor, int32_t index, const SourceReading& reading, int32_t firstId) {
    const Alignment& al = editor.doc.alignments[size_t(index)];
    recordSources(editor.doc, alignmentOwnerKey(kProfileOwnerKind, al.id), {"perfil do eixo " + al.name, "PERFIL", {}},
                  reading, firstId);
}

} // namespace

bool drawProfile(Editor& editor, int32_t index, const Surface& surface, Vec2 base, double exaggeration,
                 bool replacing) {
    Document& doc = editor.doc;
    if (index < 0 || size_t(index) >= doc.alignments.size()) return false;
    const Alignment& was = doc.alignments[size_t(index)];
    // When replacing, a drawing without a record is also found by its layers; otherwise only
    // recorded objects are erased. The list is made before drawing, when the new objects are not
    // yet on those layers.
    const std::vector<int32_t> old =
        replacing ? profileObjects(doc, was) : ownedObjects(doc, kProfileOwnerKind, was.id);
    // A sheet drawn anew where the command puts it replaces the last one whole: what the user did
    // to that one is said, as it is not kept.
    const std::string discarded =
        userWorkText(readUserWork(doc, alignmentOwnerKey(kProfileOwnerKind, was.id), was.profileOrigin));
    // The user's work had to be read by now, because it is measured against the old origin, which
    // drawProfileSheet overwrites.
    const std::string name = was.name;
    std::vector<int32_t> fresh;
    const int32_t firstId = doc.nextId;
    // Has to exist before the sheet is drawn, as it notes what is read meanwhile; recordProfile
    // stores it once the drawing stands.
    const SourceReading reading(doc); // what the sheet is drawn from
    // Nothing has been erased at this point, so without an elevation range the old sheet and its
    // record stay.
    if (!drawProfileSheet(editor, index, surface, base, exaggeration, fresh)) return false;
    if (!discarded.empty())
        editor.warn("O perfil anterior do eixo " + name +
                     " foi substituído pelo novo; o que foi feito nele não foi mantido: " + discarded + ".");
    Alignment& done = doc.alignments[size_t(index)];
    // The old objects go only after the new sheet is complete, and the record is then pointed at
    // the new ids.
    eraseIds(doc, old);
    setOwnedObjects(doc, kProfileOwnerKind, done.id, fresh);
    recordDrawn(doc, alignmentOwnerKey(kProfileOwnerKind, done.id), fresh, base, done.name);
    // The anchor watched so far may be among the erased objects, so one is picked from the new
    // sheet.
    watchAnchor(doc, done, fresh);
    recordProfile(editor, index, reading, firstId);
    return true;
}

void recordProfileReads(Editor& editor, int32_t index, const Surface& surface) {
    Document& doc = editor.doc;
    if (index < 0 || size_t(index) >= doc.alignments.size()) return;
    const Alignment& al = doc.alignments[size_t(index)];
    // The same origin and exaggeration rule as a refresh, so that this drawing reads what a real
    // redraw would.
    const double ex = doc.profileStyle.adaptiveExaggeration ? 0 : al.profileVScale;
    const Vec2 base = al.profileOrigin;
    // The surface goes into the callback by id and is looked up when the callback runs, so no
    // reference to it has to stay valid until then.
    const int32_t surfaceId = surface.id;
    recordReadsOfDrawing(editor, alignmentOwnerKey(kProfileOwnerKind, al.id),
                         {"perfil do eixo " + al.name, "PERFIL", {}}, [&editor, index, surfaceId, base, ex] {
                             const Surface* s = std::as_const(editor.doc).findSurface(surfaceId);
                             std::vector<int32_t> fresh;
                             // A surface no longer found counts as a failed drawing.
                             return s && drawProfileSheet(editor, index, *s, base, ex, fresh);
                         });
}

ProfileRedraw redrawProfileKeepingUserWork(Editor& editor, int32_t index, const Surface& surface, double exaggeration,
                                           std::string& why, const Vec2* at) {
    Document& doc = editor.doc;
    if (index < 0 || size_t(index) >= doc.alignments.size()) return ProfileRedraw::NoRange;
    // A full copy, not a reference: drawing the sheet overwrites the placement, and this copy is
    // what is put back if the work cannot be carried over.
    const Alignment before = doc.alignments[size_t(index)];
    const std::string key = alignmentOwnerKey(kProfileOwnerKind, before.id);
    // A drawing of before the record of its objects: those on its own layers are what it drew.
    if (!hasOwnedObjects(doc, key)) setOwnedObjects(doc, kProfileOwnerKind, before.id, profileObjects(doc, before));
    UserWork work = readUserWork(std::as_const(doc), key, before.profileOrigin);
    // The user erased the sheet. Nothing is drawn here, and the callers decide: refreshProfiles
    // drops the profile, redrawProfileInPlace draws a new one.
    if (!work.standing) return ProfileRedraw::Erased;
    if (at) { // a command puts it there: that is where it was put
        work.base = *at;
        work.placed = *at;
    }
    // What drawing the sheet changes besides adding objects, given back when the user's work
    // cannot be carried over to it.
    const std::map<int32_t, std::string> groups = doc.groups;
    // The key is found through the group that carries the profile's name; it stays empty when
    // there is none, and then there is no entry to give back.
    std::string annoKey;
    for (const auto& [gid, name] : groups)
        if (name == profileGroupName(before)) annoKey = "ANNOREF:" + std::to_string(gid);
    // An entry that was missing is told apart from one that was there, as the first has to be
    // erased again and the second gets its old text.
    const auto anno = annoKey.empty() ? doc.meta.end() : doc.meta.find(annoKey);
    const std::optional<std::string> annoBefore =
        anno == doc.meta.end() ? std::nullopt : std::optional<std::string>(anno->second);
    // Together these tell three failures apart: the sheet was not tried, it had no elevation
    // range, or it was drawn but the user's work did not fit it.
    bool drew = false, range = true;
    const int32_t firstId = doc.nextId;
    const SourceReading reading(doc); // what the sheet is drawn from
    // The callback draws at the base it is handed, not at the stored origin, and leaves the ids in
    // fresh for the user's work to be carried over to.
    const FollowResult result = redrawKeepingUserWork(
        editor, key, work,
        [&](Vec2 base, DrawnObjects& fresh, std::string&) {
            drew = true;
            range = drawProfileSheet(editor, index, surface, base, exaggeration, fresh.ids);
            return range;
        },
        why, before.name, kProfileTurned);
    // Anchor and sources are recorded only for a sheet that stands; after a failure the old ones
    // still describe what is in the drawing.
    if (result == FollowResult::Drawn) {
        Alignment& done = doc.alignments[size_t(index)];
        watchAnchor(doc, done, ownedObjects(doc, kProfileOwnerKind, done.id));
        recordProfile(editor, index, reading, firstId);
        return ProfileRedraw::Drawn;
    }
    if (drew) {
        // Gives back the origin, scales, datum and surface id, so the alignment again describes
        // the old sheet.
        doc.alignments[size_t(index)] = before;
        doc.groups = groups;
        if (!annoKey.empty()) {
            if (annoBefore) doc.meta[annoKey] = *annoBefore;
            else doc.meta.erase(annoKey);
        }
    }
    // range stays true when the sheet was never tried, so that case is NotCarried as well. Only a
    // drawing that found no elevations gives NoRange, which refreshProfiles does not try again
    // until the sources change.
    return range ? ProfileRedraw::NotCarried : ProfileRedraw::NoRange;
}

} // namespace kz
