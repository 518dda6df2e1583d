// The everyday total-station round: COGO points, a surface built from them, an alignment with its
// profile and a corridor on it; then one point's elevation is edited in the properties and the
// next paint brings the surface, the profile and the corridor up to date.
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/paint/null_painter.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

class TerrainEditFollow : public CorridorSession {
protected:
    // 13 x 13 points 20 m apart around a 200 m axis along y = 0, on a plane rising across it:
    // 169 points, more than the corridor's stamp samples one by one.
    void points() {
        int32_t number = 1;
        for (int i = 0; i < 13; ++i)
            for (int j = 0; j < 13; ++j) {
                kz::CogoPoint p;
                p.number = number++;
                p.easting = -20 + 20.0 * i;
                p.northing = -120 + 20.0 * j;
                p.elevation = 100 + 0.05 * p.northing;
                ed->doc.points.push_back(p);
            }
        ed->doc.assignIds();
    }
    void answer(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) line(l);
    }
    // Points, SUPERFICIE, ALINHAMENTO on a polyline, its grade by COTAEIXO, the profile by -PERFIL
    // and a corridor on both.
    void site() {
        points();
        answer({"SUPERFICIE", "TN", "", ""});
        ASSERT_EQ(ed->doc.surfaces.size(), 1u);
        ASSERT_TRUE(ed->doc.surfaces[0].fromPoints);
        kz::Entity axis = kz::makeEntity(kz::EntPolyline, "0");
        axis.vertices = {{0, 0, 0}, {200, 0, 0}};
        ed->selection = {ed->doc.addEntity(axis).id};
        answer({"ALINHAMENTO", "0", "0"});
        ASSERT_EQ(ed->doc.alignments.size(), 1u);
        ed->selection = {ed->doc.alignments[0].id};
        answer({"COTAEIXO", "101", "1"});
        ASSERT_EQ(ed->doc.alignments[0].pvis.size(), 2u);
        ed->selection.clear();
        answer({"-PERFIL", "0,300", ""});
        ASSERT_TRUE(ed->doc.alignments[0].profilePlaced);
        addCorridor("COR-1", ed->doc.alignments[0].name, "TN");
        std::string error;
        ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0], &error)) << error;
        kz::NullPainter painter;
        ed->paint(painter); // everything is current: nothing to do
        ed->history.clear();
    }
    std::vector<kz::Vec3> terrainLine() const {
        std::vector<kz::Vec3> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == "PRF-" + ed->doc.alignments[0].name + "-TN")
                out.insert(out.end(), e.vertices.begin(), e.vertices.end());
        return out;
    }
    size_t pointAt(double e, double n) const {
        for (size_t i = 0; i < ed->doc.points.size(); ++i)
            if (ed->doc.points[i].easting == e && ed->doc.points[i].northing == n) return i;
        return ed->doc.points.size();
    }
};

TEST_F(TerrainEditFollow, APointElevationEditRefreshesTheProfileAndTheCorridor) {
    struct Case {
        const char* what;
        double e, n;        // the point edited
        bool profileMoves; // the terrain line along y = 0 changes
        bool volumesMove;  // the corridor's cut and fill change
    } cases[] = {
        {"on the axis", 100, 0, true, true},
        // Not in the corridor stamp's sample, and off the axis: only the rebuilt mesh tells.
        {"beside the axis", 100, 20, false, true},
        {"far from both", 100, 120, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        site();
        if (HasFatalFailure()) return;
        const std::vector<kz::Vec3> before = terrainLine();
        ASSERT_FALSE(before.empty());
        const double cut = ed->doc.corridors[0].cutVolume, fill = ed->doc.corridors[0].fillVolume;
        const uint64_t counter = ed->doc.surfaces[0].changeCount;

        const size_t point = pointAt(c.e, c.n);
        ASSERT_LT(point, ed->doc.points.size());
        ed->selection = {ed->doc.points[point].id};
        ed->setPropertyValue("pt:z", "103");
        ASSERT_EQ(ed->doc.points[point].elevation, 103);
        kz::NullPainter painter;
        ed->paint(painter);

        EXPECT_TRUE(printed("1 superficie(s) atualizada(s) automaticamente."));
        EXPECT_GT(ed->doc.surfaces[0].changeCount, counter);
        const std::vector<kz::Vec3> after = terrainLine();
        bool moved = after.size() != before.size();
        for (size_t i = 0; !moved && i < after.size(); ++i)
            moved = std::fabs(after[i].y - before[i].y) > 1e-9 || std::fabs(after[i].x - before[i].x) > 1e-9;
        EXPECT_EQ(moved, c.profileMoves);
        // The corridor follows whatever moved, and tells so.
        EXPECT_TRUE(printed("1 corredor(es) atualizado(s) automaticamente."));
        const bool volumes = std::fabs(ed->doc.corridors[0].cutVolume - cut) > 1e-6 ||
            std::fabs(ed->doc.corridors[0].fillVolume - fill) > 1e-6;
        EXPECT_EQ(volumes, c.volumesMove);

        // Up to date now: the next paint does nothing.
        ed->history.clear();
        ed->paint(painter);
        EXPECT_TRUE(ed->history.empty()) << ed->history.front();
    }
}

} // namespace
} // namespace kztest
