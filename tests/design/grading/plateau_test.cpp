#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/design/grading/plateau/plateau.h"
#include "core/design/grading/slopes/slope_projection.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

using namespace kz;
using kztest::square;

namespace {

class Plateau : public kztest::EditorSession {
protected:
    void withTerrain(Surface t) {
        ed->doc.surfaces.push_back(std::move(t));
        ed->doc.assignIds();
    }
    size_t count(const std::string& layer, int32_t type) const {
        size_t n = 0;
        for (const Entity& e : ed->doc.entities) n += e.layer == layer && e.type == type;
        return n;
    }
    const VolumeRow* plateauRow() const {
        for (const VolumeRow& r : ed->doc.volumeRows)
            if (r.comparison == "PLATO") return &r;
        return nullptr;
    }
};

} // namespace

TEST_F(Plateau, TypedLevelDrawsCrestToeHachuresSurfacesAndRow) {
    withTerrain(kztest::flatTerrain(100));
    ASSERT_TRUE(designPlateau(*ed, square(80, 80, 40), "102,5", 1.0, 1.5));
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_EQ(count("C-PLATO", EntPolyline), 1u);
    EXPECT_EQ(count("C-OFFSET", EntPolyline), 1u);
    EXPECT_GT(count("C-TALUDE", EntLine), 100u);
    for (const Entity& e : ed->doc.entities) {
        if (e.layer == "C-PLATO") {
            EXPECT_TRUE(e.closed);
            for (const Vec3& v : e.vertices) EXPECT_EQ(v.z, 102.5);
        }
        if (e.layer == "C-TALUDE") {
            EXPECT_EQ(e.color, 1); // all fill
        }
        EXPECT_EQ(ed->doc.groups.at(e.group), "Plato com taludes 102.50");
    }
    ASSERT_NE(ed->doc.findSurfaceByName("PLATO"), nullptr);
    ASSERT_NE(ed->doc.findSurfaceByName("TN+PLATO"), nullptr);
    EXPECT_EQ(ed->doc.findSurfaceByName("PLATO")->layer, "C-PLATO");
    const VolumeRow* row = plateauRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, "Plato 102.50");
    EXPECT_EQ(row->base, "TN");
    EXPECT_TRUE(row->valid);
    // A frustum: 2.5 m high, 40 x 40 on top, sides falling 1.5 H:1V to 47.5 x 47.5 (the fanless
    // corners cut the toe diagonally, so the computed fill lies a little below the full frustum).
    const double top = 40 * 40, foot = 47.5 * 47.5, frustum = 2.5 / 3 * (top + foot + std::sqrt(top * foot));
    EXPECT_NEAR(row->fill, frustum, 0.01 * frustum);
    EXPECT_LT(row->fill, frustum);
    EXPECT_NEAR(row->cut, 0, 1e-6);
    EXPECT_EQ(lastLine(),
              "Plato na cota 102,500: corte " + formatComma(row->cut, 2) + " m3, aterro " + formatComma(row->fill, 2) +
                  " m3, liquido (corte - aterro) " + formatComma(row->cut - row->fill, 2) +
                  " m3. Superficies PLATO e TN+PLATO criadas; volume no painel (PLANILHA > Volumes).");
}

// On the inclined plane the compensated level balances raw cut and fill.
TEST_F(Plateau, EnterGivesTheCompensatedLevel) {
    withTerrain(kztest::inclinedTerrain());
    ASSERT_TRUE(designPlateau(*ed, square(60, 60, 80), "", 1.0, 1.5));
    const VolumeRow* row = plateauRow();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->cut, row->fill, 0.001 * row->cut);
    EXPECT_NE(lastLine().find(" (compensado): corte "), std::string::npos) << lastLine();
    // A text that does not read as a number is treated like Enter.
    ASSERT_TRUE(designPlateau(*ed, square(60, 60, 80), "abc", 1.0, 1.5));
    EXPECT_NE(lastLine().find(" (compensado)"), std::string::npos);
}

TEST_F(Plateau, RunningTwiceReplacesTheSurfacesAndTheRowKeepingIds) {
    withTerrain(kztest::flatTerrain(100));
    ASSERT_TRUE(designPlateau(*ed, square(80, 80, 40), "101", 1.0, 1.5));
    const int32_t plato = ed->doc.findSurfaceByName("PLATO")->id, modified = ed->doc.findSurfaceByName("TN+PLATO")->id;
    const size_t entities = ed->doc.entities.size();
    ASSERT_TRUE(designPlateau(*ed, square(80, 80, 40), "99", 1.0, 1.5));
    EXPECT_EQ(ed->doc.surfaces.size(), 3u);
    EXPECT_EQ(ed->doc.findSurfaceByName("PLATO")->id, plato);
    EXPECT_EQ(ed->doc.findSurfaceByName("TN+PLATO")->id, modified);
    EXPECT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_EQ(ed->doc.volumeRows[0].name, "Plato 99.00");
    EXPECT_GT(ed->doc.volumeRows[0].cut, 0);
    EXPECT_EQ(ed->doc.entities.size(), 2 * entities);
    std::set<int32_t> groups;
    for (const Entity& e : ed->doc.entities) groups.insert(e.group);
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(ed->undoStack.size(), 2u);
}

TEST_F(Plateau, FailuresChangeNothingAndTakeNoSnapshot) {
    withTerrain(kztest::flatTerrain(100));
    const size_t surfaces = ed->doc.surfaces.size();
    EXPECT_FALSE(designPlateau(*ed, square(500, 500, 40), "", 1.0, 1.5));
    EXPECT_EQ(lastLine(), "O plato precisa estar sobre a superficie.");
    EXPECT_FALSE(designPlateau(*ed, square(500, 500, 40), "100", 1.0, 1.5));
    EXPECT_EQ(lastLine(), "Nao foi possivel projetar os taludes (verifique se o plato esta sobre a superficie).");
    EXPECT_TRUE(ed->undoStack.empty());
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_EQ(ed->doc.surfaces.size(), surfaces);
}

// Terrain points inside the toe ring leave "TN+PLATO"; those outside stay as they were.
TEST_F(Plateau, ModifiedTerrainDropsTheFootprintOnly) {
    withTerrain(kztest::gridTin("TN", 0, 0, 200, 200, 40, [](double, double) { return 100.0; }));
    ASSERT_TRUE(designPlateau(*ed, square(80, 80, 40), "100,04", 0.01, 0.01));
    const Surface& m = *ed->doc.findSurfaceByName("TN+PLATO");
    const Surface& p = *ed->doc.findSurfaceByName("PLATO");
    const Surface& t = *ed->doc.findSurfaceByName("TN");
    size_t outside = 0;
    std::vector<Vec2> ring;
    for (const Entity& e : ed->doc.entities)
        if (e.layer == "C-OFFSET")
            for (const Vec3& v : e.vertices) ring.push_back(v.xy());
    for (const Vec3& v : t.vertices) outside += !pointInPolygon(ring, v.xy());
    EXPECT_EQ(m.vertices.size(), outside + p.vertices.size());
    // Slopes below 0.05 are projected as 0.05: 0.04 m of fill gives toes 0.002 m out.
    for (const Entity& e : ed->doc.entities)
        if (e.layer == "C-TALUDE") {
            EXPECT_LE(std::hypot(e.vertices[1].x - e.vertices[0].x, e.vertices[1].y - e.vertices[0].y), 0.002 + 1e-6);
        }
}

// An outline beside the terrain, sharing one of its edges: the rays of that edge start on the
// terrain and run into it, the others start off it. No ray was kept but those, so the search
// could measure no level, said so and drew nothing; now the plateau is drawn with the slopes
// that reach the terrain, and the lines after it say that the whole outline lies off it.
TEST_F(Plateau, AnOutlineBesideTheTerrainSaysItLiesOffIt) {
    withTerrain(kztest::gridTin("TN", 0, 0, 100, 100, 4, [](double x, double) { return 100 + 0.05 * x; }));
    ASSERT_TRUE(designPlateau(*ed, square(100, 0, 50), "", 1.0, 1.5));
    ASSERT_GE(ed->history.size(), 3u);
    EXPECT_EQ(ed->history[ed->history.size() - 3].rfind("Plato na cota ", 0), 0u);
    EXPECT_EQ(ed->history[ed->history.size() - 2],
              "; " + formatComma(2500, 2) + " m2 do contorno (100,0 %) fora da superfície TN: o volume não os conta.");
    EXPECT_NE(lastLine().find("; 224 de 300 raios partem de fora da superfície: ali não há talude."),
              std::string::npos)
        << lastLine();
}

// A terrain that ends 1 cm beyond the outline: no slope ray can meet it. Every ray was dropped
// with its crest point, so no level could be measured and nothing was drawn; now the plateau
// covers its whole outline at its level, its balance is that of the plateau alone, and the
// slopes left out are said.
TEST_F(Plateau, SlopesThatNeverMeetTheTerrainKeepTheOutlineAndAreSaid) {
    withTerrain(kztest::gridTin("TN", 0, 0, 100, 100, 4, [](double x, double) { return 100 + 0.05 * x; }));
    ASSERT_TRUE(designPlateau(*ed, square(0.01, 0.01, 99.98), "", 1.0, 1.5));
    const std::string said = ed->history[ed->history.size() - 2];
    EXPECT_EQ(said.rfind("Plato na cota 102,500 (compensado): corte ", 0), 0u) << said;
    EXPECT_EQ(lastLine(), "; 300 de 300 raios de talude não encontraram o terreno ao seu alcance: ali o talude fica "
                          "fora do volume (a crista fica).");
    const Surface* plato = ed->doc.findSurfaceByName("PLATO");
    ASSERT_NE(plato, nullptr);
    for (double x = 0.5; x < 100; x += 7)
        for (double y = 0.5; y < 100; y += 7) {
            double z = 0;
            ASSERT_TRUE(plato->elevationAt({x, y}, z)) << x << " " << y;
            EXPECT_NEAR(z, 102.5, 1e-9);
        }
    const VolumeRow* row = plateauRow();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->area, 99.98 * 99.98, 1e-6);
    EXPECT_NEAR(row->cut, row->fill, 0.01);
}

// An outline drawn round the whole terrain: no ray starts on the terrain, so none was kept and
// nothing could be measured; now it is a plateau without slopes over the terrain it covers,
// balanced there, and the lines after it say what lies off the terrain.
TEST_F(Plateau, AnOutlineRoundTheWholeTerrainIsAPlateauWithoutSlopes) {
    withTerrain(kztest::gridTin("TN", 0, 0, 100, 100, 4, [](double x, double) { return 100 + 0.05 * x; }));
    ASSERT_TRUE(designPlateau(*ed, square(-10, -10, 120), "", 1.0, 1.5));
    const std::string said = ed->history[ed->history.size() - 3];
    EXPECT_EQ(said.rfind("Plato na cota 102,500 (compensado): corte ", 0), 0u) << said;
    EXPECT_EQ(ed->history[ed->history.size() - 2], "; " + formatComma(4400, 2) + " m2 do contorno (" +
                                                       formatComma(100 * 4400 / 14400.0, 1) +
                                                       " %) fora da superfície TN: o volume não os conta.");
    EXPECT_EQ(lastLine(), "; 300 de 300 raios partem de fora da superfície: ali não há talude.");
    const VolumeRow* row = plateauRow();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->area, 100 * 100, 1e-6);
    EXPECT_NEAR(row->cut, 100 * 100 * 2.5 / 2 / 2, 0.5); // the plane's wedges either side of x = 50
    EXPECT_NEAR(row->cut, row->fill, 0.01);
}
