// Balances and design surfaces on steep ground: PLATOSIMPLES, NIVELAR and PLATAFORMA, each run as
// the user runs it, on domes, bowls, ridges, saddles and a cliff of grades 30 to 200 %, some with
// slopes gentler than the terrain (their rays never meet it), some with no balance at all, some at
// survey coordinates, some outlines clockwise, some over a terrain that ends inside them. Each is
// held against a dense scan of the program's own net volume over the levels of the whole terrain,
// each sign change bisected: "compensado" / "compensada" is said exactly when the volumes of the
// surface built agree within the tolerance the program states, a balance the scan finds is found,
// and where none exists the program comes as close as the scan and says how far apart cut and fill
// stayed. The design surface covers the whole outline at its level.
#include <algorithm>
#include <memory>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/grading/design_surfaces.h"
#include "core/design/grading/levelling/apply_level.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/grading/plateau/plateau.h"
#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/design/platform/platform_volumes.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "support/dense_balance.h"
#include "tests/design/grading/grading_fixture.h"
#include "tests/design/grading/terrain_fixtures.h"

namespace kztest {
namespace {

enum class Shape { Dome, Bowl, Ridge, Saddle, Cliff };

// One steep terrain: a shape of the given grade (rise per metre of its flanks, rounded within
// 5 m of its axis) about a centre, and the slopes designed on it over a rectangle.
struct SteepCase {
    const char* name;
    Shape shape;
    double grade;
    kz::Vec2 centre;
    double cutSlope, fillSlope; // H:1V
    kz::Vec2 offset;            // of the outline's centre from the terrain's
    kz::Vec2 half{20, 20};      // of the outline's sides
    double extent = 100;        // of the terrain each way from its centre, in 40 cells
    bool clockwise = false;     // the outline's order
};

double steepZ(const SteepCase& c, double x, double y) {
    const double u = x - c.centre.x, v = y - c.centre.y, g = c.grade;
    switch (c.shape) {
    case Shape::Dome: return 100 - g * std::sqrt(u * u + v * v + 25);
    case Shape::Bowl: return 100 + g * std::sqrt(u * u + v * v + 25);
    case Shape::Ridge: return 100 - g * std::sqrt(u * u + 25) + 0.05 * v;
    case Shape::Saddle: return 100 - g * std::sqrt(u * u + 25) + g * std::sqrt(v * v + 25);
    case Shape::Cliff: return 100 + 0.05 * v + (u > 2.5 ? g * 5 : u < -2.5 ? 0 : g * (u + 2.5));
    }
    return 100;
}

kz::Surface steepTerrain(const SteepCase& c) {
    return gridTin("TN", c.centre.x - c.extent, c.centre.y - c.extent, c.centre.x + c.extent,
                   c.centre.y + c.extent, 40, [&c](double x, double y) { return steepZ(c, x, y); });
}

const kz::Vec2 kSurvey{500000, 7500000};

// Grades 30 to 90 %; default slopes (1 and 1.5 H:1V), slopes gentler than the terrain (2.27 H:1V
// is 44 %), off-centre outlines, survey coordinates.
const SteepCase kCases[] = {
    {"dome 30 %", Shape::Dome, 0.30, {0, 0}, 1, 1.5, {0, 0}},
    {"dome 42 %, fill 2.2", Shape::Dome, 0.42, {0, 0}, 1, 2.2, {0, 0}},
    {"dome 60 %, fill 2.27, off centre", Shape::Dome, 0.60, {0, 0}, 1, 2.27, {15, -10}},
    {"dome 60 %, no balance", Shape::Dome, 0.60, {0, 0}, 1, 1.5, {0, 0}},
    {"dome 90 %, survey", Shape::Dome, 0.90, kSurvey, 1, 1.5, {0, 0}},
    {"bowl 52 %, 2.27", Shape::Bowl, 0.52, {0, 0}, 2.27, 1.5, {0, 0}},
    {"bowl 75 %, survey, off centre", Shape::Bowl, 0.75, kSurvey, 2.27, 2.27, {-12, 8}},
    {"bowl 90 %, no balance", Shape::Bowl, 0.90, {0, 0}, 1, 1.5, {0, 0}},
    {"ridge 42 %", Shape::Ridge, 0.42, {0, 0}, 1, 1.5, {0, 0}},
    {"ridge 42 %, fill 2.0, on the flank", Shape::Ridge, 0.42, {0, 0}, 1, 2.0, {20, 0}},
    {"ridge 80 %, survey", Shape::Ridge, 0.80, kSurvey, 1, 1.5, {5, 0}},
    {"saddle 42 %, fill 2.2", Shape::Saddle, 0.42, {0, 0}, 1, 2.2, {0, 0}},
    {"saddle 60 %, survey, off centre", Shape::Saddle, 0.60, kSurvey, 1.2, 2.27, {18, -6}},
    // Large areas whose slopes move the balance metres from the level without them: 4.1 to
    // 4.5 m below on the ridges, 3.4 m on the saddle.
    {"ridge 42 %, 100 x 60 m, off centre", Shape::Ridge, 0.42, {0, 0}, 1, 1.5, {30, 0}, {50, 30}, 300},
    {"ridge 42 %, 100 x 60 m, fill 2.0, survey", Shape::Ridge, 0.42, kSurvey, 1, 2.0, {0, 0}, {50, 30}, 300},
    {"saddle 42 %, 100 x 60 m, fill 2.0", Shape::Saddle, 0.42, {0, 0}, 1, 2.0, {0, 0}, {50, 30}, 300},
    // Outlines given clockwise: a cliff of 2 m a metre between two benches; a terrain that ends
    // inside the outline, so that rays start off it and others run off its edge.
    {"cliff 10 m over 5 m, survey, clockwise", Shape::Cliff, 2.0, {700000, 7500000}, 1, 1.5, {4, 0}, {20, 20}, 100,
     true},
    {"bowl 60 %, terrain ending inside, clockwise", Shape::Bowl, 0.60, {0, 0}, 1, 1.5, {0, 12}, {20, 20}, 25, true},
};

std::vector<kz::Vec2> outlineOf(const SteepCase& c) {
    const kz::Vec2 o{c.centre.x + c.offset.x, c.centre.y + c.offset.y}, h = c.half;
    std::vector<kz::Vec2> ring{
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    if (c.clockwise) std::reverse(ring.begin(), ring.end());
    return ring;
}

// The points of a 1 m grid inside the outline over the terrain where the design surface gives no
// elevation, or not the design's: none where it covers the outline.
int uncovered(const kz::Surface& design, const kz::Surface& terrain, const std::vector<kz::Vec2>& outline,
              const std::function<double(kz::Vec2)>& level) {
    kz::Box box;
    for (kz::Vec2 p : outline) box.add(p);
    int missing = 0;
    for (double y = box.ymin + 0.5; y < box.ymax; y += 1)
        for (double x = box.xmin + 0.5; x < box.xmax; x += 1) {
            double zt = 0, zd = 0;
            if (!kz::pointInPolygon(outline, {x, y}) || !terrain.elevationAt({x, y}, zt)) continue;
            missing += !design.elevationAt({x, y}, zd) || std::fabs(zd - level({x, y})) > 1e-6;
        }
    return missing;
}

// The whole terrain's levels, a metre beyond: the range the scans cover.
void levelsOf(const kz::Surface& terrain, double& lo, double& hi) {
    lo = 1e300;
    hi = -1e300;
    for (const kz::Vec3& v : terrain.vertices) lo = std::min(lo, v.z), hi = std::max(hi, v.z);
    lo -= 1;
    hi += 1;
}

// What a compensated run said against what a scan of its own net found: compensated exactly when
// the volumes it measured agree within its tolerance; compensated wherever the scan found a
// balance; else as close as the scan comes, with a line saying how far apart.
void expectHonest(const std::string& what, bool saidBalanced, bool saidApart, double apart, double tolerance,
                  const DenseBalance& dense) {
    SCOPED_TRACE(what + "; a scan found " + std::to_string(dense.best) + " m3 apart at " +
                 std::to_string(dense.level) + ", the run " + std::to_string(apart) + " (tolerance " +
                 std::to_string(tolerance) + ")");
    EXPECT_EQ(saidBalanced, apart <= tolerance);
    EXPECT_NE(saidBalanced, saidApart);
    if (dense.best <= tolerance) EXPECT_TRUE(saidBalanced);
    else EXPECT_LE(apart, 1.05 * dense.best + tolerance);
}

template <class Lines>
bool anyLineHas(const Lines& lines, size_t from, const std::string& text) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return true;
    return false;
}

class SteepBalance : public GradingSession {
protected:
    void terrain(const SteepCase& c) {
        ed->doc = kz::Document{};
        ed->doc.surfaces.push_back(steepTerrain(c));
        ed->doc.assignIds();
    }
    int32_t outline(const std::vector<kz::Vec2>& ring) {
        std::vector<kz::Vec3> points;
        for (kz::Vec2 p : ring) points.push_back({p.x, p.y, 0});
        return addPolyline(points, true);
    }
    const kz::VolumeRow* row(const std::string& comparison) const {
        for (const kz::VolumeRow& r : ed->doc.volumeRows)
            if (r.comparison == comparison) return &r;
        return nullptr;
    }
    std::string lineStarting(const std::string& head, size_t from) const {
        for (size_t i = ed->history.size(); i-- > from;)
            if (ed->history[i].rfind(head, 0) == 0) return ed->history[i];
        return {};
    }
};

// PLATOSIMPLES, Enter for the level: against plateauNetAt scanned over the whole terrain's levels;
// its surface PLATO covers the outline at the plateau's level (on the bowl of 52 % with 2.27:1
// slopes the cut rays that never met the terrain were dropped with their crest points, leaving
// part of the outline out of PLATO, and "(compensado)" was said of the part left).
TEST_F(SteepBalance, PlateauBalancesWhereItsOwnNetDoesAndCoversItsOutline) {
    for (const SteepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        terrain(c);
        const kz::Surface& ground = ed->doc.surfaces.front();
        const std::vector<kz::Vec2> ring = outlineOf(c);
        double lo = 0, hi = 0, under = 0, over = 0;
        levelsOf(ground, lo, hi);
        ASSERT_TRUE(kz::terrainRangeUnder(ground, ring, under, over));
        const double resolution = (over - under) / double(1 << 18);
        const DenseBalance dense = denseBalance(
            [&](double z, double& g) { return kz::plateauNetAt(ground, ring, z, c.cutSlope, c.fillSlope, g); }, lo,
            hi, 120, resolution);
        const size_t from = ed->history.size();
        ed->selection = {outline(ring)};
        line("PLATOSIMPLES");
        line("");
        line(kz::formatFixed(c.cutSlope, 2));
        line(kz::formatFixed(c.fillSlope, 2));
        const kz::VolumeRow* r = row("PLATO");
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->valid);
        const std::string said = lineStarting("Plato na cota ", from);
        double level = 0;
        const size_t at = std::string("Plato na cota ").size();
        ASSERT_TRUE(kz::parseNum(said.substr(at, said.find_first_of(" :", at) - at), level)) << said;
        const bool balanced = said.find(" (compensado): corte ") != std::string::npos;
        expectHonest(said, balanced, anyLineHas(ed->history, from, "se compensaram"), std::fabs(r->cut - r->fill),
                     std::max(r->area * resolution, 0.01), dense);
        const kz::Surface* plato = ed->doc.findSurfaceByName("PLATO");
        ASSERT_NE(plato, nullptr);
        // The level as printed, to its three decimals.
        EXPECT_EQ(uncovered(*plato, *ed->doc.findSurfaceByName("TN"), ring,
                            [&](kz::Vec2) { return plato->vertices.front().z; }),
                  0);
        EXPECT_NEAR(plato->vertices.front().z, level, 5e-4);
    }
}

// NIVELAR, a horizontal plane compensated with its slopes to the terrain: against typed levels of
// the same area and slopes scanned over the whole terrain's levels. On a ridge its search kept to
// 3 m of the level without slopes and said "(compensada)" 10 % apart where the balance lay below;
// elsewhere it said "(compensada)" of whatever the search ended on. Its surface covers the area
// at the level.
TEST_F(SteepBalance, LevelledAreaBalancesWhereItsOwnNetDoesAndCoversItsOutline) {
    namespace g = kz::grading;
    for (const SteepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        terrain(c);
        const std::vector<kz::Vec2> ring = outlineOf(c);
        std::vector<kz::Vec3> area;
        for (kz::Vec2 p : ring) area.push_back({p.x, p.y, 0});
        g::LevelSettings s;
        s.gridLabels = false;
        s.sectionGraphs = false;
        s.summaryTable = false;
        s.slopesToTerrain = true;
        s.cutSlope = c.cutSlope;
        s.fillSlope = c.fillSlope;
        s.compensated = false;
        double lo = 0, hi = 0;
        levelsOf(ed->doc.surfaces.front(), lo, hi);
        const DenseBalance dense = denseBalance(
            [&](double z, double& gap) {
                s.baseLevel = z;
                const g::LevelResult typed = g::applyLevel(*ed, s, area, 1, false);
                gap = typed.cutVolume - typed.fillVolume;
                return typed.ok;
            },
            lo, hi, 120, 6.0 / double(1 << 26));
        terrain(c);
        const int32_t id = outline(ring);
        ed->selection = {id};
        line("NIVELAR");
        ASSERT_FALSE(ed->dialogs.empty());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->fields[g::kFormGridLabels].value = "0";
        d->fields[g::kFormSectionGraphs].value = "0";
        d->fields[g::kFormSlopesToTerrain].value = "1";
        d->fields[g::kFormCutSlope].value = kz::formatFixed(c.cutSlope, 2);
        d->fields[g::kFormFillSlope].value = kz::formatFixed(c.fillSlope, 2);
        const size_t from = ed->history.size();
        d->onOk(*ed, *d);
        const kz::VolumeRow* r = row("NIV-1");
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->valid);
        const std::string said = lineStarting("NIV-1: ", from);
        const double plan = 4 * c.half.x * c.half.y;
        expectHonest(said, said.find(" (compensada), ") != std::string::npos,
                     anyLineHas(ed->history, from, "se compensaram"), std::fabs(r->cut - r->fill),
                     std::max(plan * 2 * 6.0 / double(1 << 26), 0.01), dense);
        const kz::Surface* niv = ed->doc.findSurfaceByName("NIV-1");
        ASSERT_NE(niv, nullptr);
        double level = 0;
        const size_t at = said.find("cota base ");
        ASSERT_NE(at, std::string::npos) << said;
        ASSERT_TRUE(kz::parseNum(said.substr(at + 10, said.find(',', at + 10) + 4 - at - 10), level)) << said;
        double zc = 0;
        ASSERT_TRUE(niv->elevationAt({(ring[0].x + ring[2].x) / 2, (ring[0].y + ring[2].y) / 2}, zc));
        EXPECT_NEAR(zc, level, 5e-4);
        EXPECT_EQ(uncovered(*niv, *ed->doc.findSurfaceByName("TN"), ring, [&](kz::Vec2) { return zc; }), 0);
    }
}

// PLATAFORMA over a closed contour with its slopes from the ring, the start elevation compensated:
// against exactBalanceDifference scanned over the whole terrain's levels, and the line the build
// prints with its volume row. On a ridge it landed beside a jump, rounded onto its far side, and
// said "compensada (corte = aterro)" 181 m3 apart; on a dome with no balance it said so 1,688 m3
// apart where 634 m3 was reachable.
TEST_F(SteepBalance, PlatformStartElevationBalancesWhereItsOwnNetDoes) {
    for (const SteepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        terrain(c);
        const std::vector<kz::Vec2> ring = outlineOf(c);
        kz::VolAxisParams p;
        kz::Entity centre = kz::makeEntity(kz::EntPolyline, "0");
        centre.vertices = {{ring[0].x, (ring[0].y + ring[2].y) / 2, 0}, {ring[1].x, (ring[0].y + ring[2].y) / 2, 0}};
        p.axis = ed->doc.addEntity(centre).id;
        p.left = p.right = outline(ring);
        p.contour = true;
        p.talude = true;
        p.tCut = c.cutSlope;
        p.tFill = c.fillSlope;
        p.slope = 0;
        p.cmp = false;
        p.bal = true;
        // The program's own net at a start elevation: what exactBalanceDifference measures.
        kz::PlatformAxis axis;
        std::string error;
        ASSERT_TRUE(kz::buildPlatformAxis(ed->doc, p, axis, error)) << error;
        kz::PlatformSectionInputs in;
        in.terrain = &ed->doc.surfaces.front();
        in.params = p;
        in.axis = &axis.alignment;
        in.axisLength = axis.length;
        in.stations = axis.stations;
        in.outline = ed->doc.findEntity(p.left);
        in.outlineRing = ring;
        in.contourSlopes = true;
        double lo = 0, hi = 0;
        levelsOf(*in.terrain, lo, hi);
        const DenseBalance dense = denseBalance(
            [&](double z, double& g) {
                g = kz::exactBalanceDifference(in, z);
                return in.toeRing.size() >= 3;
            },
            lo, hi, 120, 5e-4);
        kz::setCurrentPlatform(*ed, p);
        const size_t from = ed->history.size();
        kz::runVolAxis(*ed, false, {0, 0});
        const kz::VolumeRow* r = row("NIV-EIXO-1");
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->valid);
        const double z0 = kz::platformModule().currentVolAxis.z0;
        // The net the search measured is the volume row's (to the rounding of survey coordinates);
        // the build moved the drawing's lists.
        in.terrain = ed->doc.findSurfaceByName("TN");
        in.outline = ed->doc.findEntity(p.left);
        EXPECT_NEAR(kz::exactBalanceDifference(in, z0), r->cut - r->fill, 1e-5 * std::max(r->cut, r->fill) + 0.01);
        const bool balanced = anyLineHas(ed->history, from, "Cota inicial compensada (corte = aterro");
        expectHonest(lineStarting("  Volume exato", from), balanced, anyLineHas(ed->history, from, "se compensaram"),
                     std::fabs(r->cut - r->fill), std::max(4 * c.half.x * c.half.y * 5e-4, 0.01), dense);
    }
}

} // namespace
} // namespace kztest
