/*
 * Builds an earthwork slope from a line down or up to the terrain. The line is sampled at an even
 * step, each sample gets a top elevation and a direction, and a search along that direction finds
 * where the slope face meets the ground. The resulting sections feed the crest and toe lines, the
 * ticks, a mesh surface and a volume row. Everything that can refuse the job runs before the undo
 * step, so a refusal adds nothing to the drawing and only sets the message. The parameters come
 * from the shared feature-line values.
 */
#include "core/design/featurelines/line_slope.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design/featurelines/feature_line_values.h"
#include "core/design/grading/slopes/slope_layers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// Returns a reference into the shared set, so what the dialog or the command changes here is what
// buildLineSlope reads.
LineSlopeParams& lineSlopeParams() { return featureLineValues().lineSlope; }

namespace {

// The messages of buildLineSlope spell out this 400 m in their text and have to change with it.
constexpr double kMaxDaylightDistance = 400; // m
constexpr int64_t kMaxSlopeSamples = 1000000;  // a line of 5,000 km at the 5 m step

// One point of the sampled line: where it lies, its top elevation, and the unit direction toward
// the side the slope goes to.
struct SlopeSample {
    Vec2 p;
    double top = 0;
    Vec2 dir;
};

double planDistance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Gives 0 where there is no terrain, which is also a possible height, so `found` has to be read to
// tell the two apart.
double terrainAt(const Surface& s, Vec2 p, bool& found) {
    double z = 0;
    found = s.elevationAt(p, z);
    return found ? z : 0;
}

// +1 when the slope goes to the left of the line's direction, -1 to the right: the side the
// click is on.
double sideOf(const std::vector<Vec3>& v, bool closed, Vec2 p) {
    // For a ring, the left of a counter-clockwise outline is its inside, and for a clockwise one
    // its outside. A click inside a counter-clockwise ring therefore gives +1, and a click outside
    // it -1.
    if (closed) {
        std::vector<Vec2> polygon;
        double area2 = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            polygon.push_back(v[i].xy());
            const Vec3& a = v[i];
            const Vec3& b = v[(i + 1) % v.size()];
            // Sums twice the signed area: a unit square walked counter-clockwise gives +2, walked
            // clockwise -2.
            area2 += a.x * b.y - b.x * a.y;
        }
        const bool inside = pointInPolygon(polygon, p);
        const bool counterClockwise = area2 > 0;
        return inside == counterClockwise ? 1.0 : -1.0;
    }
    // An open line is judged by the segment nearest to the click; on equal distances the earlier
    // segment decides.
    double best = 1e300;
    double side = 1;
    for (size_t i = 1; i < v.size(); ++i) {
        const Vec2 a = v[i - 1].xy(), b = v[i].xy();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        Vec2 nearest = a;
        if (len2 > 1e-9) {
            // The clamp keeps the foot point on the segment, so a click beyond an end is measured
            // to that end.
            const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
            nearest = {a.x + t * dx, a.y + t * dy};
        }
        const double d = planDistance(nearest, p);
        if (d < best) {
            best = d;
            // The sign of the cross product tells the side: for a segment from (0,0) to (10,0), a
            // click at (5,3) gives 30, so left. A click exactly on the line counts as left.
            side = dx * (p.y - a.y) - dy * (p.x - a.x) >= 0 ? 1.0 : -1.0;
        }
    }
    return side;
}

// The samples of the line every `step` metres at most, with their top elevations and the
// directions smoothed round the corners.
std::vector<SlopeSample> sampleLine(const std::vector<Vec3>& v, bool closed, double side, double step,
                                    const LineSlopeParams& params, const Surface& terrain) {
    // The top elevation of a sample by mode: constant, terrain plus a height, a ramp along the
    // line, or the line's own elevations interpolated. For the ramp `along` counts from the first
    // vertex, so 100 at 2% is 101 after 50 m. Without terrain, mode 2 gives the bare height, but
    // findDaylight then reports NoTerrain for that sample and it is dropped.
    auto topAt = [&](Vec2 p, double along, double za, double zb, double t) {
        switch (params.topMode) {
        case 1:
            return params.topElevation;
        case 2: {
            bool found = false;
            return terrainAt(terrain, p, found) + params.heightAboveTerrain;
        }
        case 3:
            return params.topElevation + params.rampPercent / 100 * along;
        default:
            return za + t * (zb - za);
        }
    };
    std::vector<SlopeSample> out;
    const size_t segments = closed ? v.size() : v.size() - 1;
    double along = 0;
    bool lastSegmentKept = false;
    Vec2 lastDir;
    for (size_t s = 0; s < segments; ++s) {
        const Vec3& a = v[s];
        const Vec3& b = v[(s + 1) % v.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        lastSegmentKept = false;
        // A segment without length has no direction to turn into a normal.
        if (length < 1e-9) continue;
        // The left normal of the segment, turned over for side -1: a segment heading along +x
        // gives (0, 1) for the left and (0, -1) for the right.
        const Vec2 dir{side * -dy / length, side * dx / length};
        // Rounded up so that the pieces never exceed the step: 12 m at a step of 5 m gives 3
        // pieces of 4 m.
        const int64_t m = std::max<int64_t>(1, int64_t(std::ceil(length / step)));
        // The far end is left out, because the next segment begins with it; shared vertices are
        // thus sampled once.
        for (int64_t j = 0; j < m; ++j) {
            const double t = double(j) / double(m);
            const Vec2 p{a.x + t * dx, a.y + t * dy};
            out.push_back({p, topAt(p, along + t * length, a.z, b.z, t), dir});
        }
        along += length;
        lastSegmentKept = true;
        lastDir = dir;
    }
    if (!closed && lastSegmentKept) {
        const Vec3& end = v.back();
        // The loop gives only the points where pieces begin, so the end of an open line is added
        // separately, with the direction of its last segment.
        out.push_back({end.xy(), topAt(end.xy(), along, end.z, end.z, 0), lastDir});
    }
    // Each direction is averaged with the previous one, which has itself been smoothed already, so
    // a corner is spread over several samples. After (0,1) a sample of (1,0) becomes (0.71, 0.71),
    // and the next one (0.92, 0.38). A ring's first sample looks back to its last; an open line's
    // first keeps its own direction.
    for (size_t i = 0; i < out.size(); ++i) {
        const SlopeSample& prev = i == 0 ? (closed ? out.back() : out[0]) : out[i - 1];
        const Vec2 sum{out[i].dir.x + prev.dir.x, out[i].dir.y + prev.dir.y};
        const double len = std::hypot(sum.x, sum.y);
        // Opposite directions cancel out and have no mean, and samples more than one and a half
        // steps apart are no neighbours; both keep their direction.
        if (len > 1e-9 && planDistance(out[i].p, prev.p) < 1.5 * step) out[i].dir = {sum.x / len, sum.y / len};
    }
    return out;
}

// Takes the lowest free number. The name serves the surface, the group and the volume row, so it
// is settled before any of them is made.
std::string freeSlopeSurfaceName(const Document& doc) {
    for (int n = 1;; ++n) {
        const std::string name = "TALUDE-" + std::to_string(n);
        if (!doc.findSurfaceByName(name)) return name;
    }
}

void addTriangle(Surface& s, int32_t a, int32_t b, int32_t c) {
    const Vec3 &pa = s.vertices[size_t(a)], &pb = s.vertices[size_t(b)], &pc = s.vertices[size_t(c)];
    // Twice the signed area in plan. Triangles with practically none are dropped, such as those
    // between sections whose daylight point lies on the top, and the rest are turned
    // counter-clockwise.
    const double cross = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
    if (std::fabs(cross) < 1e-9) return;
    if (cross < 0) std::swap(b, c);
    s.triangles.insert(s.triangles.end(), {a, b, c});
}

// The slope's cross lines joined section to section.
void meshCrossLines(Surface& s, const std::vector<SlopeSection>& sections, bool withPlatform, bool closedOutline) {
    std::vector<std::vector<int32_t>> lines;
    for (const SlopeSection& sec : sections) {
        std::vector<int32_t> line;
        auto add = [&](Vec3 p) {
            line.push_back(int32_t(s.vertices.size()));
            s.vertices.push_back(p);
        };
        // The order runs across the slope: daylight, top, platform edge, daylight of the edge
        // slope. Points at the same place in two neighbouring lines are joined, so the order has
        // to be the same for each section.
        add(sec.daylight);
        add(sec.top);
        if (withPlatform) {
            add(sec.platformEdge);
            if (sec.hasEdgeSlope) add(sec.edgeDaylight);
        }
        lines.push_back(std::move(line));
    }
    // Needs at least one section, or the unsigned subtraction would wrap; the caller stops below
    // two.
    const size_t joins = closedOutline ? lines.size() : lines.size() - 1;
    for (size_t i = 0; i < joins; ++i) {
        const std::vector<int32_t>& a = lines[i];
        const std::vector<int32_t>& b = lines[(i + 1) % lines.size()];
        // Where one section has an edge slope and its neighbour has none, only the points both
        // have are joined: 4 against 3 points gives two strips, and the edge slope ends there.
        const size_t k = std::min(a.size(), b.size());
        for (size_t l = 0; l + 1 < k; ++l) {
            addTriangle(s, a[l], b[l], a[l + 1]);
            addTriangle(s, a[l + 1], b[l], b[l + 1]);
        }
    }
}

// A grid inside the line at the sections' mean top elevation, triangulated with the crest (the
// sections' top points) and the daylight line as breaklines, rings when the outline is closed:
// left to the points alone, triangles would join a daylight point to the platform across the
// crest between two samples and cut the slope band short. The surface keeps them as its own
// breaklines, so that a later rebuild of its vertices (a surface edit, a changed triangulation
// option) keeps them too.
void meshInteriorPlatform(Surface& s, const std::vector<SlopeSection>& sections, const std::vector<Vec3>& v,
                          bool closedOutline) {
    // The platform is level, at the mean of the tops, even where the crest itself rises and falls.
    // The division below needs at least one section.
    double sumTop = 0;
    std::vector<Vec3> crest, daylight;
    for (const SlopeSection& sec : sections) {
        crest.push_back(sec.top);
        daylight.push_back(sec.daylight);
        sumTop += sec.top.z;
    }
    // Repeating the first point closes a breakline into a ring.
    if (closedOutline) {
        crest.push_back(crest.front());
        daylight.push_back(daylight.front());
    }
    const double level = sumTop / double(sections.size());
    Box box;
    std::vector<Vec2> polygon;
    for (const Vec3& p : v) {
        box.add(p.xy());
        polygon.push_back(p.xy());
    }
    const double area = (box.xmax - box.xmin) * (box.ymax - box.ymin);
    // The spacing gives about 1600 cells over the bounding box: 200 m by 200 m gives 5 m. It does
    // not go below 1 m, so small outlines get fewer points.
    double r = area > 1 ? std::sqrt(area) / 40 : 1;
    if (r <= 1) r = 1;
    // Rows and columns counted by index: far from the origin, y += r could leave y where it was.
    for (int64_t i = 0;; ++i) {
        const double y = box.ymin + r / 2 + double(i) * r;
        if (!(y < box.ymax)) break;
        for (int64_t j = 0;; ++j) {
            const double x = box.xmin + r / 2 + double(j) * r;
            if (!(x < box.xmax)) break;
            // Only grid points are pushed as vertices; the crest and daylight points come in
            // through the breaklines.
            if (pointInPolygon(polygon, {x, y})) s.vertices.push_back({x, y, level});
        }
    }
    s.breaklines = {std::move(crest), std::move(daylight)};
    s.build(s.breaklines, 0);
}

} // namespace

// Walks outward from the start in equal steps until the slope face passes the terrain, then halves
// that last step to find the meeting point. It takes the first crossing, even if the terrain
// crosses the face again further out. The direction has to be a unit vector, since distances along
// it are used as metres.
DaylightEnd findDaylight(const Surface& terrain, Vec2 start, double top, Vec2 direction, double cutRatio,
                         double fillRatio, Vec2& daylight, double& daylightElevation, bool& cut) {
    double z0 = 0;
    // Returns before any output is written, so the caller must not read the daylight values after
    // NoTerrain.
    if (!terrain.elevationAt(start, z0)) return DaylightEnd::NoTerrain;
    cut = z0 > top;
    // Ratios are horizontal to vertical: at 1.5 the face rises or falls 2 m over 3 m. The lower
    // bound of 0.05 keeps a ratio of zero from dividing by zero.
    const double ratio = std::max(cut ? cutRatio : fillRatio, 0.05);
    // A top already on the terrain counts as met, with a slope of no length.
    if (std::fabs(z0 - top) < 1e-6) {
        daylight = start;
        daylightElevation = top;
        return DaylightEnd::Met;
    }
    auto at = [&](double d) { return Vec2{start.x + d * direction.x, start.y + d * direction.y}; };
    auto face = [&](double d) { return cut ? top + d / ratio : top - d / ratio; };
    // Off the terrain's edge: the slope ends at d, its last step on the terrain, on its own face.
    auto offEdge = [&](double d) {
        daylight = at(d);
        daylightElevation = face(d);
        return DaylightEnd::OffEdge;
    };
    // No daylight within reach: no slope, the top stays.
    auto none = [&] {
        daylight = start;
        daylightElevation = top;
        return DaylightEnd::None;
    };
    // A quarter of the terrain's cell, but at least 0.25 m: cells of 2 m are walked in steps of
    // 0.5 m.
    const double h = std::max(0.25, 0.25 * terrain.gridCell);
    if (h > kMaxDaylightDistance) return none();
    // The terrain's height above (cut) or below (fill) the slope at distance d; false without terrain.
    auto gapAt = [&](double d, double& gap) {
        double z = 0;
        if (!terrain.elevationAt(at(d), z)) return false;
        gap = cut ? z - face(d) : face(d) - z;
        return true;
    };
    double low = 0, high = 0;
    for (int64_t k = 1;; ++k) {
        // Multiplied out instead of added up, so rounding does not gather over the walk.
        const double d = double(k) * h;
        double gap = 0;
        // A missing height, or an absurdly large gap, ends the slope at the previous step, the
        // last one known to lie on the terrain.
        if (!gapAt(d, gap) || gap > 1e299) return offEdge(double(k - 1) * h);
        // The crossing now lies between the previous step and this one. With the top at 100, level
        // terrain at 103 and a cut ratio of 1.5, the face reaches the terrain at 4.5 m.
        if (gap <= 0) {
            low = double(k - 1) * h;
            high = d;
            break;
        }
        if (d + h > kMaxDaylightDistance) return none();
    }
    // Forty halvings shrink a step of 0.25 m to far below a micrometre. `high` stays on the side
    // where the face has reached the terrain, which is why the result is read there.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        double gap = 0;
        if (!gapAt(mid, gap) || gap > 0) low = mid;
        else high = mid;
    }
    double z = 0;
    if (!terrain.elevationAt(at(high), z)) return offEdge(low);
    daylight = at(high);
    // The height is taken from the terrain and not from the face, so the toe lies on the ground.
    daylightElevation = z;
    return DaylightEnd::Met;
}

int32_t addFeaturePolyline(Editor& editor, const std::vector<Vec3>& vertices, const std::string& layer, bool closed,
                           int32_t lineweight) {
    Entity e = makeEntity(EntPolyline, layer);
    e.style = 1;
    e.vertices = vertices;
    e.closed = closed;
    // A lineweight of -1 leaves the one makeEntity gave.
    if (lineweight != -1) e.lineweight = lineweight;
    return editor.doc.addEntity(std::move(e)).id;
}

void addSlopeTick(Editor& editor, Vec3 top, Vec3 daylight, bool cut, int32_t index) {
    // A slope of no length, as when no daylight was found, gets no tick.
    if (planDistance(top.xy(), daylight.xy()) < 1e-6) return;
    // Ticks start at the higher end: the daylight point in cut, the crest in fill. Even indices
    // run the whole slope and odd ones stop halfway, which gives the alternating long and short
    // marks.
    const Vec3 from = cut ? daylight : top, to = cut ? top : daylight;
    const double f = index % 2 == 0 ? 1.0 : 0.5;
    Entity line = makeEntity(EntLine, kSlopeTickLayer);
    line.color = cut ? 5 : 1;
    line.vertices = {from, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, from.z + (to.z - from.z) * f}};
    editor.doc.addEntity(std::move(line));
}

// Runs in three stages: checks and sampling, then the sections, then the drawing, surface and
// volume. `message` is set on each way out, as the reason when the result is 0 and as the summary
// otherwise.
int32_t buildLineSlope(Editor& editor, int32_t lineId, Vec2 side, std::string& message) {
    const LineSlopeParams& params = lineSlopeParams();
    Document& doc = editor.doc;
    // The remembered index may come from another drawing or from a list that has since become
    // shorter, so it is checked against this document before it is used.
    const int surfaceIndex = params.surfaceIndex >= 0 && size_t(params.surfaceIndex) < doc.surfaces.size()
                                 ? params.surfaceIndex
                                 : terrainSurfaceIndex(doc);
    const Entity* line = lineId != 0 ? doc.findEntity(lineId) : nullptr;
    if (surfaceIndex < 0 || !line) {
        message = "precisa de uma linha e de uma superficie de terreno";
        return 0;
    }
    // A copy, so that a repeated closing point can be dropped without changing the drawn line, and
    // because entities are added further down.
    std::vector<Vec3> v = line->vertices;
    bool closed = line->closed;
    // A polyline that returns to its first point is treated as a ring; the repeated point goes, or
    // it would form a segment of no length.
    if (line->type == EntPolyline && !closed && v.size() > 2 && planDistance(v.front().xy(), v.back().xy()) <= 1e-9) {
        closed = true;
        v.pop_back();
    }
    if (v.size() < 2) {
        message = "linha sem vertices";
        return 0;
    }
    // Only mode 0 takes the tops from the line itself, so only there does a line lying wholly at
    // zero stop the job.
    if (params.topMode == 0 && std::none_of(v.begin(), v.end(), [](const Vec3& p) { return std::fabs(p.z) > 1e-9; })) {
        message = "a linha nao tem cotas (Z = 0): escolha Cota constante, Terreno + altura ou Rampa, ou de cotas com "
                  "LRELEV";
        return 0;
    }
    Surface& terrainRef = doc.surfaces[size_t(surfaceIndex)];
    if (terrainRef.gridColumns == 0 && !terrainRef.triangles.empty()) terrainRef.buildBorder();
    const Surface& terrain = terrainRef;
    // Copied because the new surface is pushed into the same vector later, which can move the
    // surfaces and leave the reference to the terrain dangling; the volume row and the message
    // still need the name.
    const std::string terrainName = terrain.name;

    double length = 0;
    for (size_t i = 1; i < v.size(); ++i) length += planDistance(v[i - 1].xy(), v[i].xy());
    if (closed) length += planDistance(v.back().xy(), v.front().xy());
    // Half a terrain cell or a 400th of the line, whichever is larger, held between 0.5 and 5 m. A
    // 1000 m line over cells of 1 m is sampled every 2.5 m.
    const double step = std::min(5.0, std::max({0.5, 0.5 * terrain.gridCell, length / 400}));
    // The step is at most 5 m: a line thousands of kilometres long (a damaged drawing) would ask
    // for samples by the billion.
    double sampleCount = closed ? 0 : 1;
    // Counts as sampleLine will, one piece at least for each segment, but in floating point, so a
    // huge length cannot overflow an integer before it is refused.
    for (size_t i = 0; i < (closed ? v.size() : v.size() - 1); ++i)
        sampleCount += std::max(1.0, std::ceil(planDistance(v[i].xy(), v[(i + 1) % v.size()].xy()) / step));
    // Written as a negated test so that a NaN from bad coordinates is refused too.
    if (!(sampleCount <= double(kMaxSlopeSamples))) {
        message = "linha longa demais: mais de " + std::to_string(kMaxSlopeSamples) + " amostras";
        return 0;
    }
    const double s = sideOf(v, closed, side);
    const std::vector<SlopeSample> samples = sampleLine(v, closed, s, step, params, terrain);

    std::vector<Vec2> polygon;
    for (const Vec3& p : v) polygon.push_back(p.xy());
    // A click inside a ring sends the slope inward, and the interior then cannot serve as a
    // platform. The strip on the opposite side is for open lines only, so the two kinds of
    // platform never meet.
    const bool clickedInside = closed && pointInPolygon(polygon, side);
    const bool interiorPlatform = closed && !clickedInside && params.interiorAsPlatform;
    const bool oppositePlatform = !closed && params.platformWidth > 0;

    std::vector<SlopeSection> sections;
    int32_t skipped = 0, inCut = 0, inFill = 0, met = 0, offEdge = 0, noDaylight = 0;
    for (const SlopeSample& sample : samples) {
        SlopeSection sec;
        Vec2 day;
        double dayZ = 0;
        const DaylightEnd end =
            findDaylight(terrain, sample.p, sample.top, sample.dir, params.cutRatio, params.fillRatio, day, dayZ, sec.cut);
        if (end == DaylightEnd::NoTerrain) {
            ++skipped;
            continue;
        }
        sec.end = end;
        sec.top = {sample.p.x, sample.p.y, sample.top};
        sec.daylight = {day.x, day.y, dayZ};
        // Without a platform the edge coincides with the top.
        sec.platformEdge = sec.top;
        if (oppositePlatform) {
            // The sample's direction points down the slope side, so subtracting it puts the
            // platform on the other side of the line.
            const Vec2 edge{sample.p.x - params.platformWidth * sample.dir.x,
                            sample.p.y - params.platformWidth * sample.dir.y};
            double ez = 0;
            // A platform edge off the terrain drops the whole section, main slope included, and
            // counts as skipped.
            if (!terrain.elevationAt(edge, ez)) {
                ++skipped;
                continue;
            }
            sec.platformEdge = {edge.x, edge.y, sample.top};
            if (params.slopeAtPlatformEdge) {
                Vec2 edgeDay;
                double edgeDayZ = 0;
                // The edge slope runs away from the line, hence the reversed direction; it starts
                // from the same top elevation and may be in fill where the main slope is in cut.
                const DaylightEnd edgeEnd = findDaylight(terrain, edge, sample.top, {-sample.dir.x, -sample.dir.y},
                                                         params.cutRatio, params.fillRatio, edgeDay, edgeDayZ,
                                                         sec.edgeCut);
                if (edgeEnd != DaylightEnd::NoTerrain) {
                    sec.hasEdgeSlope = true;
                    sec.edgeEnd = edgeEnd;
                    sec.edgeDaylight = {edgeDay.x, edgeDay.y, edgeDayZ};
                } else {
                    sec.edgeCut = false;
                }
            }
        }
        ++(sec.cut ? inCut : inFill);
        met += sec.end == DaylightEnd::Met;
        offEdge += sec.end == DaylightEnd::OffEdge;
        noDaylight += sec.end == DaylightEnd::None;
        // Edge slopes add to these two counts as well, so they can exceed the number of sections,
        // while the cut, fill and met counts look at the main slope only.
        if (sec.hasEdgeSlope) {
            offEdge += sec.edgeEnd == DaylightEnd::OffEdge;
            noDaylight += sec.edgeEnd == DaylightEnd::None;
        }
        sections.push_back(sec);
    }
    // Slopes of which none meets the terrain are no slopes: the top is wrong, not the terrain.
    if (met == 0) sections.clear();
    // A mesh needs two sections to span anything. The first sample then decides the message: no
    // terrain under it means the line is off the surface, otherwise the top elevation is blamed.
    if (sections.size() <= 1) {
        bool found = false;
        const double z = samples.empty() ? 0 : terrainAt(terrain, samples.front().p, found);
        if (!found)
            message = "a linha esta fora da superficie " + terrainName;
        else
            message = "o talude nao encontrou o terreno em 400 m (topo " + formatComma(samples.front().top, 2) +
                      ", terreno " + formatComma(z, 2) + "): confira a cota do topo";
        return 0;
    }
    // After a skipped sample the outline stays open, so the last section is not joined back to the
    // first.
    const bool closedOutline = closed && skipped == 0;

    // From here on nothing refuses, so the layers, lines, surface and volume row fall under one
    // undo step.
    editor.pushUndo();
    const std::string name = freeSlopeSurfaceName(doc);
    int32_t daylightId = 0;
    {
        // The scope ends with this block, so the lines and ticks drawn within it form the group.
        GroupScope scope(doc, doc.addGroup("Talude " + name, true));
        ensureSlopeLayers(doc);
        std::vector<Vec3> tops, daylights;
        for (const SlopeSection& sec : sections) {
            tops.push_back(sec.top);
            daylights.push_back(sec.daylight);
        }
        addFeaturePolyline(editor, tops, kSlopeCrestLayer, closedOutline, 35);
        daylightId = addFeaturePolyline(editor, daylights, kSlopeToeLayer, closedOutline, -1);
        if (oppositePlatform) {
            std::vector<Vec3> edges, edgeDaylights;
            for (const SlopeSection& sec : sections) {
                edges.push_back(sec.platformEdge);
                if (sec.hasEdgeSlope) edgeDaylights.push_back(sec.edgeDaylight);
            }
            addFeaturePolyline(editor, edges, kSlopeCrestLayer, false, 35);
            // Some sections may have no edge slope, and a polyline needs two points.
            if (edgeDaylights.size() >= 2) addFeaturePolyline(editor, edgeDaylights, kSlopeToeLayer, false, -1);
        }
        // About 60 tick intervals along the line, no closer than 1 m: 600 m gives one every 10 m.
        // Ticks sit on sections, so the real distance is rounded up to the next one.
        const double spacing = std::max(length / 60, 1.0);
        auto tick = [&](const SlopeSection& sec, int32_t index) {
            addSlopeTick(editor, sec.top, sec.daylight, sec.cut, index);
            if (sec.hasEdgeSlope) addSlopeTick(editor, sec.platformEdge, sec.edgeDaylight, sec.edgeCut, index);
        };
        int32_t index = 0;
        tick(sections[0], index);
        double walked = 0;
        for (size_t i = 1; i < sections.size(); ++i) {
            walked += planDistance(sections[i - 1].top.xy(), sections[i].top.xy());
            if (walked >= spacing) {
                tick(sections[i], ++index);
                walked = 0;
            }
        }
    }

    Surface surface;
    surface.name = name;
    surface.styleName = "Padrao";
    surface.layer = kSlopeTickLayer;
    // The grid platform needs a ring clicked from outside; in the other cases the strips between
    // the sections are the whole surface.
    if (interiorPlatform) meshInteriorPlatform(surface, sections, v, closedOutline);
    else meshCrossLines(surface, sections, oppositePlatform, closedOutline);
    doc.applySurfaceStyle(surface);
    surface.showTriangles = true;
    surface.showContours = false;
    surface.showElevationColours = false;
    surface.buildBorder();
    // Moved into the document before the volume is computed, because the row refers to both
    // surfaces by name.
    doc.surfaces.push_back(std::move(surface));
    doc.assignIds();

    VolumeRow row;
    row.name = name;
    row.base = terrainName;
    row.comparison = name;
    row.level = 0;
    row.cutFactor = 1;
    row.fillFactor = 1;
    // Half the sampling step, but at least 0.25 m: samples every 2.5 m give a volume grid of 1.25
    // m.
    row.gridSpacing = std::max(0.5 * step, 0.25);
    // Fills in the cut and fill volumes, so it comes before the row is copied into the document
    // and before the message reads them.
    editor.computeVolume(row);
    doc.volumeRows.push_back(row);
    editor.markChanged();

    message = "Talude " + name + " sobre " + terrainName + ": " + std::to_string(inCut) + " secoes em corte, " +
              std::to_string(inFill) + " em aterro";
    if (oppositePlatform) message += ", plataforma de " + formatComma(params.platformWidth, 2) + " m do lado contrario";
    if (interiorPlatform) message += ", interior como plataforma";
    if (offEdge > 0)
        message += " (" + std::to_string(offEdge) +
            " talude(s) saem da superfície antes de encontrar o terreno: terminam na borda dela, e o volume conta o "
            "talude até ali)";
    if (noDaylight > 0)
        message += " (" + std::to_string(noDaylight) +
            " talude(s) sem encontrar o terreno em 400 m: ali o talude fica fora do volume, a linha fica)";
    if (skipped > 0) message += " (" + std::to_string(skipped) + " ponto(s) sem terreno ignorados)";
    message += "; corte " + formatComma(row.cut, 2) + " m3, aterro " + formatComma(row.fill, 2) +
               " m3. Selecionar uma peca seleciona o talude inteiro; EXPLODIR separa.";
    // The toe line's id stands for the whole result, and since 0 means refusal, the caller can
    // test it directly.
    return daylightId;
}

} // namespace kz
