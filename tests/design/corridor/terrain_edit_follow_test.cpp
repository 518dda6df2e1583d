// The everyday total-station round: COGO points, a surface built from them, an alignment with its
// profile and a corridor on it; then one point's elevation is edited in the properties and the
// next paint brings the surface, the profile and the corridor up to date.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/design/corridor/corridor_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/paint/null_painter.h"
#include "core/tables/insert_table.h"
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
    // A new editor with the site of site().
    void freshSite() {
        TearDown();
        SetUp();
        site();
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

// The point edits both tests make, and what each moves.
struct Edit {
    const char* what;
    double e, n;        // the point edited
    bool profileMoves; // the terrain line along y = 0 changes
    bool volumesMove;  // the corridor's cut and fill change
    bool sheetMoves;   // the sections 30 m each side of the axis change
};
const Edit kEdits[] = {
    {"on the axis", 100, 0, true, true, true},
    // Not in the corridor stamp's sample, and off the axis: only the rebuilt mesh tells.
    {"beside the axis", 100, 20, false, true, true},
    {"far from both", 100, 120, false, false, false},
};

TEST_F(TerrainEditFollow, APointElevationEditRefreshesTheProfileAndTheCorridor) {
    for (const Edit& c : kEdits) {
        SCOPED_TRACE(c.what);
        freshSite();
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

// What a sheet or table on layers beginning with the prefix shows: each entity's type, layer,
// text and vertices, in drawing order.
std::vector<std::string> drawnOn(const kz::Editor& ed, const std::string& prefix) {
    std::vector<std::string> out;
    for (const kz::Entity& e : ed.doc.entities.items()) {
        if (e.layer.rfind(prefix, 0) != 0) continue;
        // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in a chain of +.
        std::string d = std::to_string(int(e.type));
        for (const std::string* t : {&e.layer, &e.text}) d.append("|").append(*t);
        char at[64];
        for (const kz::Vec3& v : e.vertices) {
            std::snprintf(at, sizeof at, "|%.6f,%.6f", v.x, v.y);
            d += at;
        }
        out.push_back(std::move(d));
    }
    return out;
}

// The section sheet, the volume table along the axis and the corridor's volume table, drawn
// before an edit, equal after it and the next paint what a fresh run of each command draws.
TEST_F(TerrainEditFollow, DrawnSectionsAndVolumeTablesFollowAPointEdit) {
    const std::vector<std::string> sections = {"20", "30", "7", "2", "1", "1.5"};
    for (const Edit& c : kEdits) {
        SCOPED_TRACE(c.what);
        freshSite();
        if (HasFatalFailure()) return;
        const std::string name = ed->doc.alignments[0].name;
        auto drawSheets = [&] {
            line("-SECOES");
            answer(sections);
            line("0,-300");
            line("-VOLUME");
            answer(sections);
            line("400,-300");
        };
        drawSheets();
        ed->corridorModule->currentCorridor = 0;
        line("QUADROCORREDOR");
        line("600,300");
        ASSERT_FALSE(ed->activeCommand);
        kz::NullPainter painter;
        ed->paint(painter);
        auto corridorTable = [&] {
            for (const kz::TableEntry& t : kz::listTables(*ed)) {
                kz::TableSpec stored;
                if (kz::storedTable(*ed, t.id, stored) && stored.title == "VOLUMES DO CORREDOR COR-1") return stored.rows;
            }
            return std::vector<std::vector<std::string>>{};
        };
        const std::vector<std::string> sheet = drawnOn(*ed, "SEC-" + name + "-"), volume = drawnOn(*ed, "VOL-" + name + "-");
        const std::vector<std::vector<std::string>> table = corridorTable();
        ASSERT_FALSE(sheet.empty());
        ASSERT_FALSE(volume.empty());
        ASSERT_FALSE(table.empty());

        const size_t point = pointAt(c.e, c.n);
        ASSERT_LT(point, ed->doc.points.size());
        ed->selection = {ed->doc.points[point].id};
        ed->setPropertyValue("pt:z", "103");
        ed->paint(painter);
        ed->history.clear();
        ed->paint(painter);
        EXPECT_TRUE(ed->history.empty()) << "up to date after one paint: " << ed->history.front();

        const std::vector<std::string> sheetAfter = drawnOn(*ed, "SEC-" + name + "-"),
                                       volumeAfter = drawnOn(*ed, "VOL-" + name + "-");
        const std::vector<std::vector<std::string>> tableAfter = corridorTable();
        EXPECT_EQ(sheetAfter != sheet, c.sheetMoves);
        EXPECT_EQ(volumeAfter != volume, c.sheetMoves);
        EXPECT_EQ(tableAfter != table, c.volumesMove);
        const kz::Corridor& cor = ed->doc.corridors[0];
        EXPECT_EQ(tableAfter, kz::corridorVolumeRows(cor, ed->doc.alignments[0].stationInterval))
            << "the corridor's table shows its results";
        // A fresh run of each command draws what the followed ones show.
        drawSheets();
        EXPECT_EQ(drawnOn(*ed, "SEC-" + name + "-"), sheetAfter);
        EXPECT_EQ(drawnOn(*ed, "VOL-" + name + "-"), volumeAfter);
    }
}

// A sheet the user erased stays erased: the refresh forgets it instead of drawing it again.
TEST_F(TerrainEditFollow, AnErasedSectionSheetIsNotDrawnAgain) {
    site();
    const std::string name = ed->doc.alignments[0].name;
    line("-SECOES");
    answer({"20", "30", "7", "2", "1", "1.5", "0,-300"});
    ASSERT_FALSE(drawnOn(*ed, "SEC-" + name + "-").empty());
    std::vector<int32_t> ids;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("SEC-" + name + "-", 0) == 0) ids.push_back(e.id);
    ed->doc.eraseObjects(ids);
    ed->selection = {ed->doc.points[pointAt(100, 0)].id};
    ed->setPropertyValue("pt:z", "103");
    kz::NullPainter painter;
    ed->paint(painter);
    EXPECT_TRUE(drawnOn(*ed, "SEC-" + name + "-").empty());
}

} // namespace
} // namespace kztest
