// A corridor follows what its rebuild read of the drawing, as drawn_sources.h records it: each
// value its sections read changed rebuilds it, each value they do not read leaves it as it was.
#include <functional>
#include <string>

#include "core/design/corridor/corridor_state.h"
#include "core/document/model/drawn_sources.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

class CorridorSources : public CorridorSession {
protected:
    void straight() {
        addGrid("TN", -20, -100, 220, 100, 10, [](double, double y) { return 100 + 0.05 * y; });
        addAlignment("EIXO-1", {{0, 0}, {100, 20}, {200, 0}}, {{0, 101}, {200, 103}}, {0, 200, 0});
        addCorridor("COR-1", "EIXO-1", "TN");
    }
    size_t vertexAt(double x, double y) const {
        const kz::Surface& t = ed->doc.surfaces[0];
        for (size_t i = 0; i < t.vertices.size(); ++i)
            if (t.vertices[i].x == x && t.vertices[i].y == y) return i;
        return t.vertices.size();
    }
};

TEST_F(CorridorSources, EachValueItsSectionsReadRebuildsItAndNoOtherDoes) {
    struct Case {
        const char* what;
        std::function<void(kz::Editor&)> change;
        bool rebuilt;
    };
    const auto terrainPoint = [](double x, double y) {
        return [x, y](kz::Editor& e) {
            kz::Surface& t = e.doc.surfaces[0];
            for (kz::Vec3& v : t.vertices)
                if (v.x == x && v.y == y) v.z += 0.5;
            t.buildBorder();
        };
    };
    const Case cases[] = {
        {"a PVI moved", [](kz::Editor& e) { e.doc.alignments[0].pvis[1].elevation = 104; }, true},
        {"spirals added to the curve",
         [](kz::Editor& e) {
             kz::Alignment& a = e.doc.alignments[0];
             a.spiralLengths.assign(a.pis.size(), 0);
             a.spiralLengths[1] = 40;
             a.rebuildElements();
         },
         true},
        {"a terrain point under the sections", terrainPoint(100, 20), true},
        {"a terrain point 90 m off the axis", terrainPoint(-20, -90), false},
        {"the station interval of the alignment", [](kz::Editor& e) { e.doc.alignments[0].stationInterval = 50; },
         false},
        {"the norm's speed, no superelevation", [](kz::Editor& e) { e.doc.norm.velocidade = 90; }, false},
        {"the drawing's text height", [](kz::Editor& e) { e.doc.labelHeight = 3.5; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ed = std::make_unique<kz::Editor>();
        straight();
        ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
        ASSERT_EQ(ed->autoUpdateCorridors(), 0);
        k.change(*ed);
        EXPECT_EQ(ed->autoUpdateCorridors(), k.rebuilt ? 1 : 0);
        EXPECT_EQ(ed->autoUpdateCorridors(), 0);
    }
}

// With superelevation the norm's speed and superelevation are read, and followed.
TEST_F(CorridorSources, TheNormIsReadWhereTheCorridorSuperelevates) {
    straight();
    ed->doc.corridors[0].superelevation = true;
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    ASSERT_EQ(ed->autoUpdateCorridors(), 0);
    ed->doc.norm.velocidade = 90;
    EXPECT_EQ(ed->autoUpdateCorridors(), 1);
}

// The lines its edges follow are read, wherever they stand in the entity list.
TEST_F(CorridorSources, EdgeObjectVerticesAreRead) {
    straight();
    kz::Entity line = kz::makeEntity(kz::EntPolyline, "0");
    line.vertices = {{0, 5, 0}, {200, 5, 0}};
    const int32_t id = ed->doc.addEntity(line).id;
    ed->doc.addEntity(line);
    ed->doc.corridors[0].leftEdgeId = id;
    ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0]));
    ASSERT_EQ(ed->autoUpdateCorridors(), 0);
    ed->doc.findEntity(id)->vertices[1].y = 6;
    EXPECT_EQ(ed->autoUpdateCorridors(), 1);
    EXPECT_EQ(kz::corridorEdgePoints(*ed, id).size(), 2u);
    // Out of id order, the map finds it all the same; a missing id gives nothing.
    std::swap(ed->doc.entities[0], ed->doc.entities[ed->doc.entities.size() - 1]);
    EXPECT_EQ(kz::corridorEdgeEntity(*ed, id)->id, id);
    EXPECT_EQ(kz::corridorEdgeEntity(*ed, 99999), nullptr);
}

} // namespace
} // namespace kztest
