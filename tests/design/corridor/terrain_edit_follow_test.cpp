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
#include "tests/design/corridor/terrain_site.h"

namespace kztest {
namespace {

class TerrainEditFollow : public TerrainSite {
protected:
    std::vector<kz::Vec3> terrainLine() const {
        std::vector<kz::Vec3> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == "PRF-" + ed->doc.alignments[0].name + "-TN")
                out.insert(out.end(), e.vertices.begin(), e.vertices.end());
        return out;
    }
};

// The point edits both tests make, and what each moves.
struct Edit {
    const char* what;
    double e, n;       // the point edited
    bool profileMoves; // the terrain line along y = 0 changes
    bool volumesMove;  // the corridor's cut and fill change
    bool sheetMoves;   // the sections 30 m each side of the axis change
};
const Edit kEdits[] = {
    {"on the axis", 100, 0, true, true, true},
    // Off the axis, under the corridor's sections.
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
        // The corridor follows what moved under it, and tells so; an edit away from what its
        // sections read leaves it as it was.
        EXPECT_EQ(printed("1 corredor(es) atualizado(s) automaticamente."), c.volumesMove);
        const bool volumes = std::fabs(ed->doc.corridors[0].cutVolume - cut) > 1e-6 ||
            std::fabs(ed->doc.corridors[0].fillVolume - fill) > 1e-6;
        EXPECT_EQ(volumes, c.volumesMove);

        // Up to date now: the next paint does nothing.
        ed->history.clear();
        ed->paint(painter);
        EXPECT_TRUE(ed->history.empty()) << ed->history.front();
    }
}

// The section sheet, the volume table along the axis and the corridor's volume table, drawn
// before an edit, equal after it and the next paint what a fresh run of each command draws.
TEST_F(TerrainEditFollow, DrawnSectionsAndVolumeTablesFollowAPointEdit) {
    for (const Edit& c : kEdits) {
        SCOPED_TRACE(c.what);
        freshSite();
        if (HasFatalFailure()) return;
        const std::string name = ed->doc.alignments[0].name;
        auto drawSheets = [&] {
            sections();
            volumeTable();
        };
        drawSheets();
        corridorTable();
        ASSERT_FALSE(ed->activeCommand);
        kz::NullPainter painter;
        ed->paint(painter);
        auto corridorRows = [&] {
            for (const kz::TableEntry& t : kz::listTables(*ed)) {
                kz::TableSpec stored;
                if (kz::storedTable(*ed, t.id, stored) && stored.title == "VOLUMES DO CORREDOR COR-1")
                    return stored.rows;
            }
            return std::vector<std::vector<std::string>>{};
        };
        const std::vector<std::string> sheet = drawnOn(*ed, "SEC-" + name + "-"),
                                       volume = drawnOn(*ed, "VOL-" + name + "-");
        const std::vector<std::vector<std::string>> table = corridorRows();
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
        const std::vector<std::vector<std::string>> tableAfter = corridorRows();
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
