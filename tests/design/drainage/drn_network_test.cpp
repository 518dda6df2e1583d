/*
 * Drives the drainage network from document to result and back: reach and box records live as text
 * in doc.meta, loading turns them into reaches, assembly joins reach ends into nodes, the
 * calculation passes area and time downstream, and saving writes the records again. Tests that
 * look only at records stop after loading; those that look at nodes go on to
 * assembleDrainageNetwork or drainageCalc, which need a loaded network. Reaches are drawn through
 * the fixture and found again by entity id, because their order in the network follows the record
 * keys. The two lookups that exist for speed, the point grid and the entity positions, are held to
 * the answers of a plain search.
 */
#include <cmath>
#include <random>

#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_node_grid.h"
#include "core/document/model/entity_positions.h"
#include "core/io/native/kzd_file.h"
#include "tests/design/drainage/drainage_fixture.h"

namespace {

using drntest::DrainageDoc;
using kz::DrnNetwork;

// The ids are picked so that text order and number order disagree: as strings "105" < "12" < "7".
// The order matters beyond loading, since it also decides how the nodes are numbered.
TEST_F(DrainageDoc, ReachesLoadInTheByteOrderOfTheirKeys) {
    // Entities 7, 12 and 105: fill the ids below with other objects.
    while (doc.nextId < 7) doc.addEntity(kz::makeEntity(kz::EntLine, "0"));
    const int32_t a = reach({{0, 0, 0}, {10, 0, 0}});
    while (doc.nextId < 12) doc.addEntity(kz::makeEntity(kz::EntLine, "0"));
    const int32_t b = reach({{10, 0, 0}, {20, 0, 0}});
    while (doc.nextId < 105) doc.addEntity(kz::makeEntity(kz::EntLine, "0"));
    const int32_t c = reach({{20, 0, 0}, {30, 0, 0}});
    // The padding loops must have hit these exact ids; with others the order expected below would
    // prove nothing.
    ASSERT_EQ(a, 7);
    ASSERT_EQ(b, 12);
    ASSERT_EQ(c, 105);
    DrnNetwork net;
    kz::loadDrainageNetwork(doc, net);
    ASSERT_EQ(net.reaches.size(), 3u);
    EXPECT_EQ(net.reaches[0].entityId, 105);
    EXPECT_EQ(net.reaches[1].entityId, 12);
    EXPECT_EQ(net.reaches[2].entityId, 7);
    kz::assembleDrainageNetwork(net, nullptr);
    // Nodes in order of first appearance: 105's two ends (20, 30), 12's start (10; its end joins
    // 20), 7's start (0; its end joins 10).
    ASSERT_EQ(net.nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(net.nodes[0].x, 20);
    EXPECT_DOUBLE_EQ(net.nodes[1].x, 30);
    EXPECT_DOUBLE_EQ(net.nodes[2].x, 10);
    EXPECT_DOUBLE_EQ(net.nodes[3].x, 0);
}

// Each bad record holds "t=6", a value that other tests load without trouble, so only its key or
// its entity can be the reason for skipping it.
TEST_F(DrainageDoc, RecordsWithoutAUsableEntityAreSkipped) {
    reach({{0, 0, 0}, {10, 0, 0}});
    kz::Entity circle = kz::makeEntity(kz::EntCircle, "0");
    circle.vertices = {{0, 0, 0}};
    const int32_t c = doc.addEntity(circle).id;
    doc.meta["DRN:T:" + std::to_string(c)] = "t=6";
    kz::Entity dot = kz::makeEntity(kz::EntPolyline, "0");
    // A polyline with one vertex has the right type but no second end.
    dot.vertices = {{5, 5, 0}};
    const int32_t d = doc.addEntity(dot).id;
    doc.meta["DRN:T:" + std::to_string(d)] = "t=6";
    doc.meta["DRN:T:999"] = "t=6";
    doc.meta["DRN:T:x"] = "t=6";
    // Larger than the int32_t maximum of 2147483647, so this id must be refused and not wrapped
    // round to some other entity's id.
    doc.meta["DRN:T:99999999999999"] = "t=6";
    DrnNetwork net;
    kz::loadDrainageNetwork(doc, net);
    ASSERT_EQ(net.reaches.size(), 1u);
    // The single-entity query has to agree with the loader: having a record is not enough to be a
    // reach.
    EXPECT_FALSE(kz::isDrainageReach(doc, c));
    EXPECT_FALSE(kz::isDrainageReach(doc, d));
    EXPECT_FALSE(kz::isDrainageReach(doc, 999));
    EXPECT_TRUE(kz::isDrainageReach(doc, net.reaches[0].entityId));
}

// Ends 0.4 m apart share the first reach's node; 0.6 m apart they stay two nodes.
TEST_F(DrainageDoc, EndsWithinSnapShareANode) {
    for (double gap : {0.4, 0.6}) {
        // A fresh document for each gap, so that the reaches of the first round cannot join those
        // of the second.
        doc = kz::Document();
        // Only this reach has a contributing area, so an accumulated area of 1 on the second reach
        // can only have come through a shared node.
        const int32_t a = reach({{0, 0, 0}, {10, 0, 0}}, "t=6;A=1");
        const int32_t b = reach({{10 + gap, 0, 0}, {20, 0, 0}}, "t=6");
        DrnNetwork net;
        kz::loadDrainageNetwork(doc, net);
        kz::drainageCalc(net, nullptr);
        const kz::DrnReach& ra = reachOf(net, a);
        const kz::DrnReach& rb = reachOf(net, b);
        if (gap < 0.5) {
            EXPECT_EQ(ra.nodeDown, rb.nodeUp);
            // The node stays where the first reach ended, at 10; it is not moved to the middle of
            // the gap, 10.2.
            EXPECT_DOUBLE_EQ(net.nodes[size_t(ra.nodeDown)].x, 10);
            EXPECT_DOUBLE_EQ(rb.areaAcc, 1);
            EXPECT_GT(rb.tcIn, ra.tcIn);
        } else {
            EXPECT_NE(ra.nodeDown, rb.nodeUp);
            EXPECT_EQ(rb.areaAcc, 0);
        }
    }
}

// The ends at 10 and 10.8 are 0.8 apart and stay two nodes, yet both lie within 0.5 of 10.45.
// Choosing the lower node index makes the result depend on reach order and not on distance, and
// DrnPointGrid must keep that rule.
TEST_F(DrainageDoc, TheFirstNodeWithinSnapWinsOverTheNearest) {
    reach({{0, 0, 0}, {10, 0, 0}});
    reach({{10.8, 0, 0}, {20, 0, 0}});
    const int32_t c = reach({{10.45, 0, 0}, {10.45, -10, 0}}); // 0.45 from the first node, 0.35 from the second
    DrnNetwork net;
    kz::loadDrainageNetwork(doc, net);
    kz::assembleDrainageNetwork(net, nullptr);
    EXPECT_EQ(reachOf(net, c).nodeUp, net.reaches[0].nodeDown);
}

TEST_F(DrainageDoc, ClosedAndReversedReaches) {
    const int32_t ring = reach({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, "t=6", true);
    const int32_t back = reach({{100, 0, 1}, {100, 30, 2}, {140, 30, 3}}, "t=6;inv=1");
    DrnNetwork net;
    kz::loadDrainageNetwork(doc, net);
    kz::drainageCalc(net, nullptr);
    const kz::DrnReach& r = reachOf(net, ring);
    // Closing repeats the first vertex at the end, so 4 drawn vertices give 5 points and the
    // closing side counts in the length: 4 x 10 = 40.
    ASSERT_EQ(r.points.size(), 5u);
    EXPECT_EQ(r.points.back(), r.points.front());
    EXPECT_DOUBLE_EQ(r.length, 40);
    EXPECT_EQ(r.nodeUp, r.nodeDown);
    ASSERT_GE(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], "trecho com as duas pontas no mesmo nó");
    const kz::DrnReach& b = reachOf(net, back);
    // With inv=1 the points are turned round on loading, so the vertex drawn last becomes the
    // upstream one.
    EXPECT_EQ(b.points.front(), (kz::Vec3{140, 30, 3}));
    // Plan length, 30 + 40. Measured along the slope, with a rise of 1 on each side, it would be
    // about 70.03.
    EXPECT_DOUBLE_EQ(b.length, 70);
}

TEST_F(DrainageDoc, SavingRewritesTheRecords) {
    const int32_t a = reach({{0, 0, 0}, {10, 0, 0}}, "t=6;nm=Rua 1");
    const int32_t b = reach({{10, 0, 0}, {20, 0, 0}});
    doc.meta["DRN:N:0007"] = "x=10.3;y=0;t=2;s=1.5;nm=PV norte";
    doc.meta["DRN:N:0008"] = "x=20;y=0;t=0;s=0;nm=";
    doc.meta["DRN:GRP"] = "44";
    doc.meta["DRN:X"] = "fica";
    // With b gone no reach end is left near x=20, so the box record 0008 has nothing to attach to.
    doc.eraseObject(b);
    DrnNetwork net;
    kz::loadDrainageNetwork(doc, net);
    kz::drainageCalc(net, nullptr);
    const std::vector<std::string> dropped = kz::saveDrainageNetwork(doc, net);
    // Box 0008 is dropped without a report: with type 0, size 0 and no name there is nothing of
    // the user's to lose.
    EXPECT_TRUE(dropped.empty());
    EXPECT_FALSE(doc.meta.count("DRN:T:" + std::to_string(b)));
    // The input gave only t and nm; saving writes out every field, defaults included.
    EXPECT_EQ(doc.meta["DRN:T:" + std::to_string(a)],
              "t=6;D=0.6;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=Rua 1");
    // The stored box 0.3 m from the end keeps its data at the end's place; the automatic one
    // leaves no record.
    EXPECT_EQ(doc.meta["DRN:N:0000"], "x=10.0000;y=0.0000;t=2;s=1.5;nm=PV norte");
    EXPECT_FALSE(doc.meta.count("DRN:N:0001"));
    // Boxes are numbered afresh from 0000, so the old key has to go, or the same box would stand
    // in the document twice.
    EXPECT_FALSE(doc.meta.count("DRN:N:0007"));
    // Keys under the DRN: prefix that are not reach, box or configuration records pass through a
    // save untouched.
    EXPECT_EQ(doc.meta["DRN:GRP"], "44");
    EXPECT_EQ(doc.meta["DRN:X"], "fica");
    EXPECT_EQ(doc.meta["DRN:CFG"], kz::drainageConfigToText(kz::DrnConfig{}));
}

// A box whose reach ends moved away would lose its type, size and name without a word.
TEST_F(DrainageDoc, ADroppedBoxRecordIsReportedByName) {
    reach({{0, 0, 0}, {10, 0, 0}});
    doc.meta["DRN:N:0000"] = "x=50;y=50;t=2;s=0;nm=PV-ESQUINA";
    // Without a name the message falls back on the type's short name and the position, with
    // decimal commas.
    doc.meta["DRN:N:0001"] = "x=60;y=60;t=3;s=0;nm=";
    // Type 0 with no size or name: it is dropped too, but adds no third message.
    doc.meta["DRN:N:0002"] = "x=70;y=70;t=0;s=0;nm=";
    DrnNetwork net;
    kz::recalcDrainageNetwork(doc, net);
    EXPECT_FALSE(doc.meta.count("DRN:N:0000"));
    const std::vector<std::string> expected = {
        "Aviso: caixa PV-ESQUINA sem ponta de trecho a menos de 0,50 m: seu tipo, tamanho e nome foram descartados.",
        "Aviso: caixa BL em 60,00; 60,00 sem ponta de trecho a menos de 0,50 m: seu tipo, tamanho e nome foram "
        "descartados."};
    ASSERT_GE(net.messages.size(), 2u);
    // Only the tail is compared, since the calculation may have put messages of its own before the
    // warnings.
    EXPECT_EQ(std::vector<std::string>(net.messages.end() - 2, net.messages.end()), expected);
}

TEST_F(DrainageDoc, NearestReach) {
    const int32_t a = reach({{0, 0, 0}, {10, 0, 0}});
    const int32_t b = reach({{0, 5, 0}, {10, 5, 0}});
    // The point is 1 from a and 4 from b. The last argument is the search limit, and 0 is the
    // answer when no reach is near enough.
    EXPECT_EQ(kz::nearestDrainageReach(doc, {5, 1}, 3), a);
    EXPECT_EQ(kz::nearestDrainageReach(doc, {5, 4}, 3), b);
    EXPECT_EQ(kz::nearestDrainageReach(doc, {5, 2.5}, 3), a); // equal distances: the earlier reach
    EXPECT_EQ(kz::nearestDrainageReach(doc, {5, -3}, 3), 0);  // exactly the distance away is not nearer
}

// One terrain rule: derived surfaces (corridor, slope, levelling, volume, platform) and surfaces
// without triangles are no terrain.
TEST_F(DrainageDoc, TerrainRule) {
    struct Case {
        std::vector<std::string> names;
        int expected; // index, -1 none
    };
    // The surfaces differ only in name, apart from the emptied one, so the name alone marks a
    // surface as derived. Each list leaves at most one candidate; the cases do not settle a choice
    // between two terrains.
    const Case cases[] = {
        {{"VOL-1", "NIV-2"}, -1},     {{"COR-1", "Terreno"}, 1}, {{"TALUDE-A", "MDT"}, 1},
        {{"PLATO", "A+B", "MDT"}, 2}, {{"Terreno", "COR-1"}, 0}, {{"vazia", "Terreno"}, 1},
    };
    for (const Case& c : cases) {
        doc = kz::Document();
        for (const std::string& n : c.names) {
            doc.surfaces.push_back(drntest::planeSurface(n, 0, 0, 10, 5, 100, 0, 0));
            if (n == "vazia") doc.surfaces.back().triangles.clear();
        }
        const kz::Surface* t = kz::drainageTerrain(doc);
        // Addresses are compared: the result points into doc.surfaces, so it must not be kept
        // across a change to that list.
        if (c.expected < 0) EXPECT_EQ(t, nullptr) << c.names[0];
        else EXPECT_EQ(t, &doc.surfaces[size_t(c.expected)]) << c.names[0];
    }
}

// The grid answers what a scan of the list answers, points on cell edges and at snap included.
TEST(DrnPointGrid, SameAsTheScan) {
    std::mt19937 rng(7);
    // Zero accepts only coinciding points, a negative snap accepts none, and 1e300 accepts every
    // pair with finite coordinates here. A cell size taken from snap has to survive all of these.
    for (double snap : {0.5, 0.0, 1e-9, 3.0, -1.0, 1e300}) {
        std::uniform_real_distribution<double> coord(-20, 20);
        std::vector<kz::Vec2> pts;
        kz::DrnPointGrid grid(snap, 1e4, 0);
        for (int i = 0; i < 600; ++i) {
            // Rounding to quarters yields exact duplicates and distances of exactly 0.5 or 3,
            // where <= and < give different answers.
            kz::Vec2 p{std::round(coord(rng) * 4) / 4, std::round(coord(rng) * 4) / 4};
            if (i % 7 == 0) p.x = 1e4 - i;
            // Comparisons with NaN are false, so this point matches nothing, is added, and must
            // not disturb later searches.
            if (i == 5) p = {std::nan(""), 1};
            int32_t scan = -1;
            // The reference answer: the scan stops at the first hit, so the lowest index wins even
            // if a later point is nearer.
            for (size_t k = 0; k < pts.size() && scan < 0; ++k) {
                const double dx = pts[k].x - p.x, dy = pts[k].y - p.y;
                if (std::sqrt(dx * dx + dy * dy) <= snap) scan = int32_t(k);
            }
            ASSERT_EQ(grid.find(p), scan) << snap << " " << i;
            // Both lists grow only when nothing was found, which keeps the grid's indices equal to
            // those of pts.
            if (scan < 0) {
                pts.push_back(p);
                grid.add(p);
            }
        }
    }
}

TEST(EntityPositions, SameAsFindEntity) {
    kz::Document doc;
    for (int i = 0; i < 300; ++i) doc.addEntity(kz::makeEntity(kz::EntLine, "0"));
    // Out of id order, and a repeated id, as a damaged list may hold them.
    std::swap(doc.entities[10], doc.entities[200]);
    kz::Entity twin = doc.entities[50];
    doc.entities.push_back(twin);
    // Covers ids that are absent (0, -3, 5000), one asked for twice (51), and entities moved or
    // doubled above. Answers must come back in the order of the request.
    const std::vector<int32_t> ids = {0, 51, 11, 201, 5000, 51, -3, 300, 1};
    const std::vector<int32_t> at = kz::entityPositions(doc, ids);
    for (size_t k = 0; k < ids.size(); ++k) {
        const kz::Entity* e = doc.findEntity(ids[k]);
        // Where an id occurs twice, the position must be that of the very entity findEntity
        // returns.
        EXPECT_EQ(at[k], e ? int32_t(e - doc.entities.data()) : -1) << ids[k];
    }
}

TEST_F(DrainageDoc, RecordsTravelInTheNativeFile) {
    // The name contains the semicolon that separates the fields of a record, and the box name
    // below a vertical bar; the file has to carry both unchanged.
    reach({{0, 0, 0}, {10, 0, 0}}, "t=7;h=0.15;z=12.5;nm=Sarjeta; norte");
    doc.meta["DRN:CFG"] = "K=1200.5;auto=0";
    doc.meta["DRN:N:0000"] = "x=10.0000;y=0.0000;t=6;s=0;nm=Saida|rio";
    doc.meta["DRN:GRP"] = "3";
    std::string text;
    kz::writeKZD(doc, text);
    kz::Document back;
    std::string error;
    ASSERT_TRUE(kz::readKZD(back, text, error)) << error;
    // A key lost on the way is created empty by operator[] and so fails against its non-empty
    // value. Extra keys in back would go unnoticed.
    for (const auto& [key, value] : doc.meta) EXPECT_EQ(back.meta[key], value) << key;
    DrnNetwork a, b;
    kz::loadDrainageNetwork(doc, a);
    kz::loadDrainageNetwork(back, b);
    ASSERT_EQ(b.reaches.size(), 1u);
    // Comparing the text form covers the written fields of the reach in one step.
    EXPECT_EQ(kz::drainageReachToText(b.reaches[0]), kz::drainageReachToText(a.reaches[0]));
    EXPECT_DOUBLE_EQ(b.config.K, 1200.5);
    EXPECT_FALSE(b.config.autoSize);
}

} // namespace
