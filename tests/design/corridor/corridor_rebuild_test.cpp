/*
 * Exercises the corridor rebuild from end to end on small terrains whose results can be worked out
 * by hand. A test puts a terrain, an alignment with a grade and a corridor into ed->doc, calls
 * rebuildCorridor, then reads back stations, volumes, drawn entities and the surface named after
 * the corridor. The later tests edit a source after that rebuild and call autoUpdateCorridors or
 * paint, which compare the sources with the stamps left in the document. The order matters there:
 * without a stamp, the first check records one and rebuilds nothing.
 */
#include <algorithm>
#include <cmath>

#include "core/design/corridor/corridor_state.h"
#include "core/document/model/owned_objects.h"
#include "core/geometry/tin/tin_volumes.h"
#include "core/io/native/kzd_file.h"
#include "core/paint/null_painter.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

class CorridorRebuild : public CorridorSession {
protected:
    // A straight corridor over a plane sloping across the axis, the grade 1 m above the axis.
    kz::Corridor& straight(const std::string& name = "COR-1") {
        // The terrain and alignment are added just when the document has none, so a second call
        // gives another corridor on the same pair, and a test may put in its own terrain first.
        if (ed->doc.surfaces.empty())
            addGrid("TN", -20, -100, 220, 100, 10, [](double, double y) { return 100 + 0.05 * y; });
        // The ground on the axis is at 100, so the fill height there grows from 1 m at station 0
        // to 3 m at station 200.
        if (ed->doc.alignments.empty()) addAlignment("EIXO-1", {{0, 0}, {200, 0}}, {{0, 101}, {200, 103}});
        // The reference points into the corridors vector, so adding another corridor can leave it
        // dangling. Tests with two corridors therefore go through ed->doc.corridors by index.
        return addCorridor(name, "EIXO-1", "TN");
    }
    const kz::Surface* surface(const std::string& name) const { return ed->doc.findSurfaceByName(name); }
    // The record of what the corridor's last rebuild read, as the drawing keeps it; empty for none.
    std::string sourcesRecord(const kz::Corridor& c) const {
        const auto it = ed->doc.meta.find("sources." + kz::corridorOwnerKey(c));
        return it == ed->doc.meta.end() ? std::string() : it->second;
    }
};

TEST_F(CorridorRebuild, BuildsSectionsVolumesLinesAndSurface) {
    kz::Corridor& c = straight();
    c.sectionInterval = 20;
    c.surfacingThickness = 0.1;
    std::string error;
    ASSERT_TRUE(ed->rebuildCorridor(c, &error)) << error;
    // Both ends get a section: 200 / 20 + 1 = 11.
    ASSERT_EQ(c.sectionCount, 11);
    EXPECT_DOUBLE_EQ(c.length, 200);
    ASSERT_EQ(c.stations.size(), 11u);
    // A row holds the volume between the row before it and itself, so the first row has none.
    EXPECT_DOUBLE_EQ(c.stations[0].cutVolume, 0);
    double cut = 0, fill = 0;
    for (size_t i = 1; i < c.stations.size(); ++i) {
        // Average end areas: the mean of two neighbouring fill areas times their distance, which
        // is 20 m for every pair here because the length is a multiple of the interval.
        EXPECT_NEAR(c.stations[i].fillVolume, (c.stations[i].fillArea + c.stations[i - 1].fillArea) / 2 * 20, 1e-9);
        cut += c.stations[i].cutVolume;
        fill += c.stations[i].fillVolume;
    }
    EXPECT_NEAR(c.cutVolume, cut, 1e-9);
    EXPECT_NEAR(c.fillVolume, fill, 1e-9);
    EXPECT_GT(c.fillVolume, 0);
    // The default section is 9 m wide, two lanes of 3.5 m and two shoulders of 1 m, giving 1800
    // square metres over 200 m and 180 cubic metres of surfacing at 0.1 m.
    EXPECT_NEAR(c.pavementArea, 9 * 200, 1e-9);
    EXPECT_NEAR(c.surfacingVolume, 9 * 200 * 0.1, 1e-9);
    EXPECT_FALSE(sourcesRecord(c).empty());
    // The lines of the table: axis, two edges, two shoulders and two daylights; no strip, no ditch.
    EXPECT_EQ(entitiesOnLayer("COR-1-EIXO"), 1u);
    EXPECT_EQ(entitiesOnLayer("COR-1-BORDO"), 2u);
    EXPECT_EQ(entitiesOnLayer("COR-1-ACOST"), 2u);
    EXPECT_EQ(entitiesOnLayer("COR-1-OFFSET"), 2u);
    EXPECT_EQ(entitiesOnLayer("COR-1-LATERAL"), 0u);
    EXPECT_EQ(entitiesOnLayer("COR-1-VALETA"), 0u);
    EXPECT_EQ(entitiesOnLayer("COR-1-SECAO"), 11u);
    const kz::Layer* axis = ed->doc.findLayer("COR-1-EIXO");
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->color, 1);
    const kz::Surface* s = surface("COR-1");
    ASSERT_TRUE(s);
    // A section without benches has 15 points, and points that coincide for want of a strip or
    // ditch still count, so the surface has 165 vertices.
    EXPECT_EQ(s->vertices.size(), 11u * 15u);
    EXPECT_EQ(s->layer, "COR-1-SUP");
    EXPECT_FALSE(s->showContours);
    EXPECT_TRUE(s->showBorder);
    EXPECT_NE(s->id, 0);
    // Every drawn object is in the corridor's group.
    int32_t group = 0;
    for (const auto& [id, name] : ed->doc.groups)
        if (name == "Corredor COR-1") group = id;
    // Zero means that the loop found no group of that name; without this stop, ungrouped entities
    // could match it below.
    ASSERT_NE(group, 0);
    // rfind with position 0 is a prefix test, so this takes in every layer of the corridor,
    // whatever its suffix.
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("COR-1-", 0) == 0) {
            EXPECT_EQ(e.group, group);
        }
}

TEST_F(CorridorRebuild, TwiceKeepsOneSetAndTheSurfaceId) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    const size_t entities = ed->doc.entities.size();
    const int32_t id = surface("COR-1")->id;
    // The second rebuild has to replace the first one's entities and reuse its surface entry;
    // equal counts and an equal id show that nothing piled up.
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_EQ(surface("COR-1")->id, id);
    EXPECT_EQ(std::count_if(ed->doc.surfaces.begin(), ed->doc.surfaces.end(),
                            [](const kz::Surface& s) { return s.name == "COR-1"; }),
              1);
}

// The second name begins with the first, so a cleanup by the layer prefix COR-1- would also take
// the objects of COR-1-A.
TEST_F(CorridorRebuild, RemovesOnlyWhatItDrew) {
    straight("COR-1");
    straight("COR-1-A");
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[1]));
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    const size_t others = entitiesOnLayer("COR-1-A-EIXO");
    ASSERT_EQ(others, 1u);
    // This line lies on a layer the corridor draws on but is not among its recorded objects.
    // Ownership goes by the record, not by the layer.
    kz::Entity mine = kz::makeEntity(kz::EntLine, "COR-1-EIXO");
    mine.vertices = {{0, 0, 0}, {1, 1, 0}};
    ed->doc.addEntity(mine);
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    EXPECT_EQ(entitiesOnLayer("COR-1-A-EIXO"), 1u); // the other corridor's objects stay
    EXPECT_EQ(entitiesOnLayer("COR-1-EIXO"), 2u);   // the user's line stays beside the new axis
}

TEST_F(CorridorRebuild, DrawingWithoutTheRecordIsCleanedOnceOnItsOwnLayers) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    const size_t drawn = ed->doc.entities.size();
    kz::setOwnedObjectIds(ed->doc, kz::corridorOwnerKey(c), {}); // a drawing of before the record
    kz::Entity keep = kz::makeEntity(kz::EntLine, "COR-1-OUTRO");
    // The layer shares the corridor's prefix but is not one it draws on, so the cleanup by layer
    // must spare it.
    keep.vertices = {{0, 0, 0}, {1, 1, 0}};
    ed->doc.addEntity(keep);
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    // The old set is gone and one new set is drawn, plus the kept line. Had the old set stayed,
    // the count would be near twice as high.
    EXPECT_EQ(ed->doc.entities.size(), drawn + 1);
    EXPECT_EQ(entitiesOnLayer("COR-1-OUTRO"), 1u);
}

TEST_F(CorridorRebuild, NamesNotBeginningWithTheSurfacePrefix) {
    kz::Corridor& c = straight("Av");
    ASSERT_TRUE(ed->rebuildCorridor(c));
    // COR- is put before a name that lacks it, in the surface and the layers alike; COR-1 in the
    // other tests is taken as it is.
    EXPECT_TRUE(surface("COR-Av"));
    EXPECT_EQ(entitiesOnLayer("COR-Av-EIXO"), 1u);
}

TEST_F(CorridorRebuild, RegionAddsStationsOneCentimetreBeforeItsEnds) {
    kz::Corridor& c = straight();
    c.sectionInterval = 50;
    kz::CorridorRegion r;
    r.startStation = 100;
    r.endStation = 150;
    c.regions.push_back(r);
    ASSERT_TRUE(ed->rebuildCorridor(c));
    std::vector<double> stations;
    for (const kz::CorridorStation& s : c.stations) stations.push_back(s.station);
    // The interval gives 0, 50, 100, 150 and 200. Region values hold from the start station up to
    // but not including the end, so a section 1 cm before each end keeps the change of shape
    // within that centimetre instead of spreading it over 50 m. Stations 100 and 150 come from
    // both sources yet appear once.
    EXPECT_EQ(stations, (std::vector<double>{0, 50, 99.99, 100, 149.99, 150, 200}));
}

TEST_F(CorridorRebuild, SkippedStationsAreBridgedAndNamed) {
    // A terrain with a hole across the axis between x 95 and 105 (no triangles there).
    addGrid("TN", -20, -100, 90, 100, 10, [](double, double) { return 100.0; });
    kz::Surface& far = addGrid("TN2", 110, -100, 220, 100, 10, [](double, double) { return 100.0; });
    // Taken after the second addGrid, since that call can move the surfaces in their vector.
    kz::Surface& first = ed->doc.surfaces[0];
    for (const kz::Vec3& v : far.vertices) first.vertices.push_back(v);
    first.build({}, 0);
    // The longest edge inside a 10 m grid is its diagonal, 14.14 m, while a triangle joining x 90
    // to x 110 has an edge of at least 20 m. A limit of 15 keeps the grids whole and opens the gap
    // between them.
    first.maxEdge = 15;
    first.build({}, 0);
    // The second grid's vertices are already copied; from here on far is dangling, while first
    // stays valid.
    ed->doc.surfaces.pop_back();
    addAlignment("EIXO-1", {{0, 0}, {200, 0}}, {{0, 101}, {200, 101}});
    kz::Corridor& c = addCorridor("COR-1", "EIXO-1", "TN");
    c.sectionInterval = 10;
    ASSERT_TRUE(ed->rebuildCorridor(c));
    ASSERT_FALSE(c.skippedStations.empty());
    // Stations 90 and 110 lie on the rims of the gap and still find ground, so 100 is the one
    // skipped.
    EXPECT_EQ(c.skippedStations.front(), 100);
    // The row after the gap takes the volume over the whole distance from the row before it.
    auto after = std::find_if(c.stations.begin(), c.stations.end(), [](const auto& s) { return s.station > 95; });
    ASSERT_NE(after, c.stations.end());
    // The rows are 90 and 110, so the volume covers 20 m, twice the interval. Stepping back is
    // valid because the first row is at station 0, well before the match.
    const auto before = after - 1;
    EXPECT_NEAR(after->fillVolume, (after->fillArea + before->fillArea) / 2 * (after->station - before->station), 1e-9);
    // With stakes every 20 m, station 100 is written 5+0.00.
    EXPECT_EQ(kz::corridorSkipMessage(c, 20),
              "COR-1: 1 secao(oes) sem encontro com o terreno, pulada(s): 5+0.00. O volume dessas faixas vem das "
              "secoes vizinhas.");
}

TEST_F(CorridorRebuild, FailuresLeaveRecordAndDrawingAsTheyWere) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    const kz::Corridor before = ed->doc.corridors[0];
    const size_t entities = ed->doc.entities.size();
    struct Case {
        const char* name;
        std::function<void(kz::Editor&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"alignment missing", [](kz::Editor& e) { e.doc.corridors[0].alignmentName = "X"; },
         "alinhamento \"X\" nao encontrado"},
        {"no grade", [](kz::Editor& e) { e.doc.alignments[0].pvis.resize(1); },
         "o alinhamento EIXO-1 nao tem greide (use GREIDE, LRELEV ou NIVELAMENTO com cota)"},
        {"off the terrain",
         [](kz::Editor& e) {
             // The grade climbs about 24.5 m per metre. With side slopes of 1.5:1 and ground
             // reaching 100 m to each side, the fill runs off the terrain after about 3 m. Station
             // 0, still at 101, can meet the ground, but that does not save the rebuild.
             e.doc.alignments[0].pvis = {{0, 101, 0}, {200, 5000, 0}};
         },
         "o corredor nao encontrou o terreno (eixo fora da superficie?)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kz::Editor& e = *ed;
        const kz::Document saved = e.doc;
        k.change(e);
        kz::Corridor& now = e.doc.corridors[0];
        // Copied after the change, so the comparison covers what the failed rebuild did and not
        // the change itself.
        const kz::Corridor copy = now;
        const std::string record = sourcesRecord(now);
        std::string error;
        EXPECT_FALSE(e.rebuildCorridor(now, &error));
        EXPECT_EQ(error, k.message);
        EXPECT_EQ(now.stations.size(), copy.stations.size());
        EXPECT_EQ(now.cutVolume, copy.cutVolume);
        EXPECT_EQ(sourcesRecord(now), record);
        EXPECT_EQ(e.doc.entities.size(), entities);
        EXPECT_TRUE(e.doc.findSurfaceByName("COR-1"));
        // Each case starts again from the good document; otherwise the missing alignment of the
        // first case would hide the faults of the next ones.
        e.doc = saved;
    }
    EXPECT_EQ(ed->doc.corridors[0].fillVolume, before.fillVolume);
}

// A corridor that names no terrain takes the first surface that is not a corridor's; one whose
// terrain is gone is never built on another surface.
TEST_F(CorridorRebuild, OnlyACorridorNamingNoTerrainTakesTheFirstOne) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    // The corridor surface now comes first; the named terrain is renamed away.
    std::rotate(ed->doc.surfaces.begin(), ed->doc.surfaces.end() - 1, ed->doc.surfaces.end());
    // The rotation turned TN, COR-1 into COR-1, TN, so the terrain is now at index 1.
    ed->doc.surfaces[1].name = "TERRENO";
    const double cut = ed->doc.corridors[0].cutVolume;
    std::string error;
    EXPECT_FALSE(ed->rebuildCorridor(ed->doc.corridors[0], &error));
    EXPECT_EQ(error, "a superfície TN do corredor não existe mais");
    EXPECT_EQ(ed->doc.corridors[0].surfaceName, "TN");
    EXPECT_EQ(ed->doc.corridors[0].cutVolume, cut);
    ed->doc.corridors[0].surfaceName.clear();
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    // The search passed over COR-1 at index 0, and the name it found was written back to the
    // corridor.
    EXPECT_EQ(ed->doc.corridors[0].surfaceName, "TERRENO");
}

TEST_F(CorridorRebuild, SurfaceAgreesWithAverageEndAreas) {
    kz::Corridor& c = straight();
    // Fill area grows faster than height, so averaging end areas comes out slightly high; close
    // sections keep that difference far inside the 2 percent.
    c.sectionInterval = 5;
    ASSERT_TRUE(ed->rebuildCorridor(c));
    // Looked up after the rebuild, which adds a surface and can move the others.
    const kz::Surface* terrain = surface("TN");
    const kz::Surface* woven = surface("COR-1");
    ASSERT_TRUE(terrain && woven);
    double cut = 0, fill = 0, area = 0;
    kz::volumeBetween(*terrain, woven, 0, cut, fill, area);
    EXPECT_NEAR(fill, c.fillVolume, 0.02 * c.fillVolume);
    // This corridor is in fill throughout, so its cut is about zero; the floor of 1 keeps the
    // tolerance at 0.02 instead of nothing.
    EXPECT_NEAR(cut, c.cutVolume, 0.02 * std::max(c.cutVolume, 1.0));
}

// ---- automatic update ----

TEST_F(CorridorRebuild, ReadDrawingOnlyRecordsStampsOnItsFirstCheck) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    ed->doc.sourceStamps.clear(); // as read from a file
    // Emptied as a marker: a rebuild would fill the stations again.
    ed->doc.corridors[0].stations.clear();
    ed->history.clear();
    const size_t entities = ed->doc.entities.size();
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    EXPECT_EQ(ed->doc.sourceStamps.count(kz::corridorOwnerKey(ed->doc.corridors[0])), 1u);
    EXPECT_TRUE(ed->doc.corridors[0].stations.empty());
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_TRUE(ed->history.empty());
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
}

TEST_F(CorridorRebuild, DrawingJustReadRebuildsNothingOnItsFirstPaints) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    std::string text, error;
    kz::writeKZD(ed->doc, text);
    kz::Document read;
    ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
    // The corridors are replaced here, so c is no longer valid and the rest goes by index.
    ed->doc = std::move(read);
    ed->documentReplaced = true;
    ASSERT_EQ(ed->doc.corridors.size(), 1u);
    EXPECT_TRUE(ed->doc.sourceStamps.empty());
    EXPECT_FALSE(sourcesRecord(ed->doc.corridors[0]).empty()); // the file keeps what it read
    const size_t entities = ed->doc.entities.size();
    ed->history.clear();
    kz::NullPainter painter;
    ed->paint(painter);
    // The first paint can just record the stamp; the second has one to compare with and must find
    // no difference.
    ed->paint(painter);
    EXPECT_EQ(ed->doc.sourceStamps.count(kz::corridorOwnerKey(ed->doc.corridors[0])), 1u);
    EXPECT_TRUE(ed->doc.corridors[0].stations.empty()); // not rebuilt
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_FALSE(printed("1 corredor(es) atualizado(s) automaticamente."));
    // A grade edit, told as every edit is, then shows on the next paint.
    ed->doc.alignments[0].pvis[1].elevation += 1;
    ed->markChanged();
    ed->paint(painter);
    EXPECT_TRUE(printed("1 corredor(es) atualizado(s) automaticamente."));
    EXPECT_EQ(ed->doc.entities.size(), entities);
}

TEST_F(CorridorRebuild, GradeChangeRebuildsEveryCorridorOnIt) {
    straight("COR-1");
    straight("COR-2");
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[1]));
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    const double fill = ed->doc.corridors[0].fillVolume;
    // Raising the last PVI lifts the grade by 0 at station 0 up to 1 m at station 200, so both
    // corridors gain fill.
    ed->doc.alignments[0].pvis[1].elevation += 1;
    EXPECT_EQ(ed->autoUpdateCorridors(), 2);
    EXPECT_TRUE(printed("2 corredor(es) atualizado(s) automaticamente."));
    EXPECT_GT(ed->doc.corridors[0].fillVolume, fill);
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
}

// What a rebuild read of the terrain is every triangle under its sections, not a sample: an edit
// of any point under the corridor is seen, and one away from it leaves the corridor current.
TEST_F(CorridorRebuild, TerrainEditUnderTheCorridorIsSeenAndOneAwayIsNot) {
    ed->doc.surfaces.clear();
    addGrid("TN", -20, -100, 220, 100, 10, [](double, double y) { return 100 + 0.05 * y; });
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    // Taken after the rebuild, which appends the corridor's surface and may move the terrain.
    kz::Surface& t = ed->doc.surfaces[0];
    // Exact comparison works because the grid coordinates are whole tens, which doubles hold
    // exactly. The vertex count stands for not found.
    const auto vertexAt = [&t](double x, double y) {
        for (size_t i = 0; i < t.vertices.size(); ++i)
            if (t.vertices[i].x == x && t.vertices[i].y == y) return i;
        return t.vertices.size();
    };
    // 90 m from the axis, beyond its daylights.
    const size_t away = vertexAt(-20, -90), under = vertexAt(110, 0);
    ASSERT_LT(away, t.vertices.size());
    ASSERT_LT(under, t.vertices.size());
    // addGrid pushes 21 points for each x; x 110 is column 13 and y 0 is row 10, so the index is
    // 13 * 21 + 10 = 283.
    ASSERT_EQ(under % 2, 1u); // a point the stamp of before left out of its sample
    // The triangles at this vertex reach in to y -80, while the widest daylight, at station 200,
    // is about 9.5 m from the axis.
    t.vertices[away].z += 0.5;
    t.buildBorder();
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    EXPECT_FALSE(printed("corredor(es) atualizado(s) automaticamente."));
    t.vertices[under].z += 0.5;
    t.buildBorder();
    EXPECT_EQ(ed->autoUpdateCorridors(), 1);
    EXPECT_TRUE(printed("1 corredor(es) atualizado(s) automaticamente."));
}

TEST_F(CorridorRebuild, AutomaticFailureSaysSoOnceAndKeepsTheObjects) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    const size_t entities = ed->doc.entities.size();
    ed->doc.alignments[0].pvis.resize(1);
    ed->history.clear();
    // A failed update is not counted; it shows in the history instead.
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    ASSERT_EQ(ed->history.size(), 1u);
    EXPECT_EQ(ed->history[0],
              "; corredor COR-1 nao atualizado: o alinhamento EIXO-1 nao tem greide (use GREIDE, "
              "LRELEV ou NIVELAMENTO com cota).");
    // The sources have not changed since the failure, so the message is not repeated on each
    // check.
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    EXPECT_EQ(ed->history.size(), 1u);
    EXPECT_EQ(ed->doc.entities.size(), entities);
}

TEST_F(CorridorRebuild, UndoRestoresCorridorAndTheCheckFindsItUpToDate) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    const double fill = ed->doc.corridors[0].fillVolume;
    // The snapshot must come before the edit, so that one undo takes back both the grade and the
    // automatic rebuild that followed it.
    ed->pushUndo();
    ed->doc.alignments[0].pvis[1].elevation += 1;
    EXPECT_EQ(ed->autoUpdateCorridors(), 1);
    ed->undo();
    EXPECT_EQ(ed->doc.corridors[0].fillVolume, fill);
    // Results, grade and stamp agree again after the undo; a stamp left from the raised grade
    // would cause a needless rebuild here.
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
}

TEST_F(CorridorRebuild, RenamedTerrainHidesTheCorridorFromTheCheck) {
    kz::Corridor& c = straight();
    ASSERT_TRUE(ed->rebuildCorridor(c));
    ed->doc.surfaces[0].name = "OUTRO";
    ed->doc.alignments[0].pvis[1].elevation += 1;
    // The corridor still names TN, which no longer exists, so the check passes it over without a
    // rebuild, even though its grade has changed.
    EXPECT_EQ(ed->autoUpdateCorridors(), 0);
}

} // namespace
} // namespace kztest
