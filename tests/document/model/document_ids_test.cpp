/*
 * Exercises the Document model through its public calls: objects get ids, are looked up by them,
 * transformed, copied and erased. Entities, points, surfaces and alignments draw ids from one
 * counter, nextId, so an id alone tells which list an object is in. Entities are numbered as
 * addEntity takes them in, while records put straight into the other lists have id 0 until
 * assignIds runs, which is why the tests call it before using those ids. Copies made with
 * duplicateObject also depend on copyGroupMap, which lasts from one call to the next until it is
 * cleared. The last test checks beforehand, with transformKeepsFinite, whether a transform would
 * overflow an object's numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

#include "core/document/model/document.h"

using namespace kz;

namespace {

Entity line(const char* layer = "0") {
    Entity e = makeEntity(EntLine, layer);
    e.vertices = {{0, 0, 0}, {1, 0, 0}};
    return e;
}

// The fixed elevation and description let later tests check that a plan rotation leaves the height
// at 100 and that a copy takes the text with it.
CogoPoint point(int32_t number, double e = 0, double n = 0) {
    CogoPoint p;
    p.number = number;
    p.easting = e;
    p.northing = n;
    p.elevation = 100;
    p.description = "PV";
    return p;
}

} // namespace

TEST(DocumentIds, OneIdSpaceThatOnlyGrows) {
    Document d;
    EXPECT_EQ(d.addEntity(line()).id, 1);
    d.points = {point(1), point(2)};
    // The entity already took id 1, so numbering goes on from the shared counter and the two
    // points get 2 and 3.
    d.assignIds();
    EXPECT_EQ(d.points[0].id, 2);
    EXPECT_EQ(d.points[1].id, 3);
    d.eraseObject(2);
    EXPECT_EQ(d.points.size(), 1u);
    // Id 2 was freed by the erase but is not handed out again. The counter stands at 4, so an old
    // reference to 2 can never reach a newer object.
    EXPECT_EQ(d.addEntity(line()).id, 4);

    Surface s;
    Alignment a;
    d.surfaces.push_back(s);
    d.alignments.push_back(a);
    // A second run numbers just what is still without an id, surfaces before alignments: 5 and 6.
    // The remaining point keeps 3, as the kindOfId check below confirms.
    d.assignIds();
    EXPECT_EQ(d.surfaces[0].id, 5);
    EXPECT_EQ(d.alignments[0].id, 6);
    // The codes are 1 for an entity, 2 for a point, 3 for a surface and 4 for an alignment. An
    // erased id such as 2 gives 0, the same as an id nobody had.
    EXPECT_EQ(d.kindOfId(1), 1);
    EXPECT_EQ(d.kindOfId(3), 2);
    EXPECT_EQ(d.kindOfId(5), 3);
    EXPECT_EQ(d.kindOfId(6), 4);
    EXPECT_EQ(d.kindOfId(2), 0);
    EXPECT_EQ(d.kindOfId(0), 0);
}

TEST(DocumentIds, AddEntityGivesIdLayerAndLineweight) {
    Document d;
    d.ensureLayer("VERM", 1);
    Entity pre = line("VERM");
    pre.id = 77;
    EXPECT_EQ(d.addEntity(pre).id, 1); // an id it already held is replaced
    // The layer existed with color 1, and adding an entity to it must not reset that. The unknown
    // layer NOVA below is created on the way in, with color 7.
    EXPECT_EQ(d.findLayer("VERM")->color, 1);
    d.addEntity(line("NOVA"));
    ASSERT_NE(d.findLayer("NOVA"), nullptr);
    EXPECT_EQ(d.findLayer("NOVA")->color, 7);

    // An own lineweight of -1 means none was chosen, so the entity takes the document's current
    // one: 50 and -1 store 50. A chosen value wins, so 50 and 18 store 18. With -1 on both sides,
    // -1 is stored.
    struct Case {
        int32_t current, own, stored;
    } cases[] = {{50, -1, 50}, {50, 18, 18}, {-1, -1, -1}, {-1, 30, 30}};
    for (const Case& c : cases) {
        d.currentLineweight = c.current;
        Entity e = line();
        e.lineweight = c.own;
        EXPECT_EQ(d.addEntity(e).lineweight, c.stored) << c.current << " " << c.own;
    }

    // pushEntity touches nothing.
    Entity raw = line("OUTRA");
    raw.id = 500;
    d.pushEntity(raw);
    EXPECT_EQ(d.entities.back().id, 500);
    EXPECT_EQ(d.findLayer("OUTRA"), nullptr);
}

// Ids usually ascend along the list, but not always (reordered, pasted, read from files): every
// entity is found wherever it stands.
TEST(DocumentIds, EntitiesAreFoundInAnyOrderOfIds) {
    // The lists are ascending, descending and mixed with gaps. A lookup that trusted ascending
    // order would pass the first and miss entities in the other two.
    for (const std::vector<int32_t>& ids :
         {std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}, std::vector<int32_t>{7, 6, 5, 4, 3, 2, 1},
          std::vector<int32_t>{3, 9, 1, 12, 2, 40, 5}}) {
        Document d;
        for (int32_t id : ids) {
            Entity e = line();
            e.id = id;
            d.pushEntity(e);
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_NE(d.findEntity(ids[i]), nullptr) << ids[i];
            // Addresses are compared, not contents, because the caller must get the stored entity
            // itself and not a copy or another one that looks alike.
            EXPECT_EQ(d.findEntity(ids[i]), &d.entities[i]);
            EXPECT_EQ(std::as_const(d).findEntity(ids[i]), &d.entities.items()[i]);
        }
        // Id 8 lies past the end of the first two lists and inside a gap of the third, between 5
        // and 9, so a search that settles for the nearest id would fail here.
        EXPECT_EQ(d.findEntity(8), nullptr);
        EXPECT_EQ(d.findEntity(-1), nullptr);
    }
}

TEST(DocumentIds, IdZeroMatchesNothing) {
    // Records whose id was never given carry 0; asking for id 0 must not reach them.
    Document d;
    d.pushEntity(line());
    d.points.push_back(point(9, 1, 1));
    d.surfaces.emplace_back();
    d.alignments.emplace_back();
    EXPECT_EQ(d.findEntity(0), nullptr);
    EXPECT_EQ(d.findPoint(0), nullptr);
    EXPECT_EQ(d.findSurface(0), nullptr);
    EXPECT_EQ(d.findAlignment(0), nullptr);
    EXPECT_EQ(d.kindOfId(0), 0);
    // The refusal must also leave the data alone: the entity and the point both have id 0, and a
    // plain comparison of ids would have moved one of them by 5.
    EXPECT_FALSE(d.transformObject(0, Xform::move({5, 5})));
    EXPECT_EQ(d.entities[0].vertices[0].x, 0);
    EXPECT_EQ(d.points[0].easting, 1);
    // Zero doubles as the answer for "nothing was copied", which works because real ids start at
    // 1.
    EXPECT_EQ(d.duplicateObject(0), 0);
    EXPECT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.points.size(), 1u);
    d.eraseObject(0);
    EXPECT_EQ(d.entities.size(), 1u);
}

TEST(DocumentIds, EraseKeepsOrderAndGroups) {
    Document d;
    int32_t g = d.addGroup("Muro", false);
    for (int i = 0; i < 3; ++i) {
        Entity e = line();
        e.group = g;
        d.addEntity(e);
    }
    d.eraseObject(2);
    ASSERT_EQ(d.entities.size(), 2u);
    EXPECT_EQ(d.entities[0].id, 1);
    EXPECT_EQ(d.entities[1].id, 3);
    d.eraseObject(1);
    d.eraseObject(3);
    // The group entry outlives its last member. Erasing objects does not tidy the groups map.
    EXPECT_EQ(d.groups.count(g), 1u);
    d.eraseObject(99); // nobody: nothing changes
}

TEST(DocumentIds, TransformPointsAndAlignments) {
    Document d;
    d.points.push_back(point(1, 10, 20));
    Alignment a;
    // The three lists run in parallel, one entry per pi. The ends have no curve, so they hold 0,
    // and the corner at (100, 0) has radius 30 with spirals of 10.
    a.pis = {{0, 0}, {100, 0}, {100, 100}};
    a.radii = {0, 30, 0};
    a.spiralLengths = {0, 10, 0};
    // The elements are derived from the lists above, and endStation below needs them, so they are
    // built before the alignment is copied into the document.
    a.rebuildElements();
    d.alignments.push_back(a);
    d.assignIds();

    // A quarter turn about the origin takes (x, y) to (-y, x), so easting 10 and northing 20
    // become -20 and 10.
    EXPECT_TRUE(d.transformObject(d.points[0].id, Xform::rotate({0, 0}, 3.141592653589793 / 2)));
    EXPECT_NEAR(d.points[0].easting, -20, 1e-9);
    EXPECT_NEAR(d.points[0].northing, 10, 1e-9);
    EXPECT_EQ(d.points[0].elevation, 100);

    double lengthBefore = d.alignments[0].endStation();
    // Scaling must reach the lengths as well as the coordinates: radius 30 becomes 60 and spiral
    // 10 becomes 20. If just the pis were scaled, the curve would no longer fit and the end
    // station would not double.
    EXPECT_TRUE(d.transformObject(d.alignments[0].id, Xform::scale({0, 0}, 2)));
    EXPECT_EQ(d.alignments[0].pis[1], (Vec2{200, 0}));
    EXPECT_EQ(d.alignments[0].radii[1], 60);
    EXPECT_EQ(d.alignments[0].spiralLengths[1], 20);
    EXPECT_NEAR(d.alignments[0].endStation(), 2 * lengthBefore, 1e-4); // the spiral fit is numeric
    EXPECT_FALSE(d.transformObject(1234, Xform::move({1, 1})));
}

TEST(DocumentIds, TransformSurfaceKeepsTrianglesCounterClockwise) {
    Document d;
    Surface s;
    s.vertices = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}};
    // Both triangles start counter-clockwise. For 0, 1, 2 the edges (10, 0) and (0, 10) have cross
    // product 100, and 1, 3, 2 gives 100 too.
    s.triangles = {0, 1, 2, 1, 3, 2};
    Contour c;
    // This makes 301 points from x = 0 to x = 10, one every 1/30, enough to need more than two
    // chunk boxes.
    for (int i = 0; i <= 300; ++i) c.points.push_back({double(i) / 30, 5});
    s.contours.push_back(c);
    ContourLabel l;
    l.x = 5;
    l.y = 5;
    l.angle = 0.3;
    s.contourLabels.push_back(l);
    d.surfaces.push_back(s);
    d.assignIds();
    int32_t id = d.surfaces[0].id;

    // Holds when the cross product of two edges is positive for each index triple. A triangle with
    // no area fails as well as a clockwise one.
    auto ccw = [](const Surface& t) {
        for (size_t k = 0; k < t.triangles.size(); k += 3) {
            Vec2 a = t.vertices[size_t(t.triangles[k])].xy(), b = t.vertices[size_t(t.triangles[k + 1])].xy(),
                 cc = t.vertices[size_t(t.triangles[k + 2])].xy();
            if (cross(b - a, cc - a) <= 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(d.transformObject(id, Xform::move({100, 0})));
    EXPECT_EQ(d.surfaces[0].contourLabels[0].angle, 0.3);
    EXPECT_EQ(d.surfaces[0].vertices[3], (Vec3{110, 10, 4}));
    // 300 segments: chunks of 128, 128 and 44 segments, sharing their end points.
    ASSERT_EQ(d.surfaces[0].contours[0].chunkBoxes.size(), 3u);
    EXPECT_NEAR(d.surfaces[0].contours[0].minX, 100, 1e-9);
    EXPECT_NEAR(d.surfaces[0].contours[0].maxX, 110, 1e-9);
    // The second chunk starts at point 128, where the first one ends, at x = 128/30 before the
    // move by 100. The boxes therefore have to be rebuilt or shifted along with the points.
    EXPECT_NEAR(d.surfaces[0].contours[0].chunkBoxes[1].xmin, 100 + 128.0 / 30, 1e-9);

    // A mirror turns counter-clockwise triangles clockwise, so the transform must also swap the
    // vertex order. The label's direction reflects about the vertical axis, from 0.3 to pi - 0.3.
    EXPECT_TRUE(d.transformObject(id, Xform::mirror({0, 0}, {0, 1})));
    EXPECT_TRUE(ccw(d.surfaces[0]));
    EXPECT_NEAR(d.surfaces[0].contourLabels[0].angle, 3.141592653589793 - 0.3, 1e-12);
    EXPECT_TRUE(d.transformObject(id, Xform::rotate({0, 0}, 0.5)));
    // The turn adds to the mirrored angle: pi - 0.3 + 0.5 = pi + 0.2. The result is not wrapped
    // back below pi.
    EXPECT_NEAR(d.surfaces[0].contourLabels[0].angle, 3.141592653589793 + 0.2, 1e-12);
    EXPECT_TRUE(ccw(d.surfaces[0]));
}

TEST(DocumentIds, DuplicateEntitiesShareOneNewGroupPerCopyOperation) {
    Document d;
    d.groups[4] = "Muro";
    for (int i = 0; i < 2; ++i) {
        Entity e = line();
        e.group = 4;
        d.addEntity(e);
    }
    // Both originals are in group 4. The first copy opens a new group and notes it in
    // copyGroupMap, and the second finds it there, so the copies stay together and apart from the
    // originals.
    int32_t c1 = d.duplicateObject(1), c2 = d.duplicateObject(2);
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(c2, 4);
    int32_t g = d.findEntity(c1)->group;
    EXPECT_NE(g, 4);
    EXPECT_EQ(d.findEntity(c2)->group, g);
    EXPECT_EQ(d.groups[g], "Muro (copia)");

    d.copyGroupMap.clear(); // the next copy command
    // With the map cleared, the same original opens another group. Without the clear, this copy
    // would have joined the group of the earlier ones.
    int32_t c3 = d.duplicateObject(1);
    int32_t g2 = d.findEntity(c3)->group;
    EXPECT_NE(g2, g);
    EXPECT_EQ(d.groups[g2], "Muro (copia)");

    // A group id without a name gives a name of " (copia)" alone.
    Entity orphan = line();
    orphan.group = 40;
    int32_t o = d.addEntity(orphan).id;
    EXPECT_EQ(d.groups[d.findEntity(d.duplicateObject(o))->group], " (copia)");
}

TEST(DocumentIds, DuplicatePointsAlignmentsAndSurfaces) {
    Document d;
    d.points = {point(7, 1, 2), point(120)};
    d.assignIds();
    int32_t p = d.duplicateObject(d.points[0].id);
    const CogoPoint* copy = d.findPoint(p);
    ASSERT_NE(copy, nullptr);
    // The copy is numbered after the highest number in use, 120, and not after its original's 7,
    // so point numbers stay unique.
    EXPECT_EQ(copy->number, 121);
    EXPECT_EQ(copy->easting, 1);
    EXPECT_EQ(copy->description, "PV");

    Document z;
    z.points = {point(0), point(-4)};
    z.assignIds();
    // With no positive number in use, numbering starts at 1, even though the copied point has -4.
    EXPECT_EQ(z.findPoint(z.duplicateObject(z.points[1].id))->number, 1);

    Surface tn, tn2;
    tn.name = "TN";
    tn2.name = "TN (2)";
    d.surfaces = {tn, tn2};
    Alignment a;
    a.name = "EIXO-1";
    a.profilePlaced = true;
    d.alignments = {a};
    d.assignIds();
    int32_t s3 = d.duplicateObject(d.surfaces[0].id);
    // "TN (2)" is taken, so the copy moves on to (3). Copying "TN (3)" then appends to the whole
    // name instead of counting its suffix up, which gives "TN (3) (2)".
    EXPECT_EQ(d.findSurface(s3)->name, "TN (3)");
    int32_t s32 = d.duplicateObject(s3);
    EXPECT_EQ(d.findSurface(s32)->name, "TN (3) (2)");
    int32_t a2 = d.duplicateObject(d.alignments[0].id);
    EXPECT_EQ(d.findAlignment(a2)->name, "EIXO-1 (2)");
    // The original has this flag set, but its copy must start with it cleared.
    EXPECT_FALSE(d.findAlignment(a2)->profilePlaced);
    EXPECT_EQ(d.duplicateObject(9999), 0);
}

TEST(DocumentIds, CopiesAreIndependent) {
    Document d;
    d.addEntity(line());
    Document snapshot = d;
    d.entities[0].vertices[0].x = 42;
    d.addEntity(line());
    EXPECT_EQ(snapshot.entities.size(), 1u);
    EXPECT_EQ(snapshot.entities[0].vertices[0].x, 0);
    // The id counter belongs to the copy too. The entity added to d afterwards advances d's
    // counter alone, so the snapshot would still hand out 2.
    EXPECT_EQ(snapshot.nextId, 2);
    Document moved = std::move(d);
    EXPECT_EQ(moved.entities.size(), 2u);
}

namespace {

// Each kind of object, alone in a drawing, against a transform that overflows only because of
// that object's own numbers.
TEST(DocumentTransform, AnyObjectThatWouldLeaveTheRangeOfNumbersIsFound) {
    // The largest double is about 1.8e308, so this value is finite but overflows when doubled,
    // while a shift by 1 leaves it finite.
    const double huge = 1.5e308;
    struct Case {
        const char* what;
        std::function<int32_t(kz::Document&)> add; // returns the object's id
    };
    const Case cases[] = {
        {"line",
         [&](kz::Document& d) {
             kz::Entity e = kz::makeEntity(kz::EntLine, "0");
             e.vertices = {{huge, 0, 0}, {0, 0, 0}};
             return d.addEntity(e).id;
         }},
        {"circle radius",
         [&](kz::Document& d) {
             kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
             // The centre sits at the origin, which scaling leaves in place, so the radius alone
             // can overflow.
             e.vertices = {{0, 0, 0}};
             e.radius = huge;
             return d.addEntity(e).id;
         }},
        {"COGO point",
         [&](kz::Document& d) {
             // Records put into the lists by hand take their id from nextId themselves, keeping
             // the counter ahead of the ids in use.
             d.points.push_back({1, huge, 0, 0, "", d.nextId++});
             return d.points.back().id;
         }},
        {"surface vertex",
         [&](kz::Document& d) {
             kz::Surface s;
             s.vertices = {{0, 0, 0}, {huge, 0, 0}, {0, 1, 0}};
             s.id = d.nextId++;
             d.surfaces.push_back(s);
             return s.id;
         }},
        {"alignment radius",
         [&](kz::Document& d) {
             kz::Alignment a;
             a.pis = {{0, 0}, {10, 0}, {10, 10}};
             a.radii = {0, huge, 0};
             a.id = d.nextId++;
             d.alignments.push_back(a);
             return a.id;
         }},
    };
    const kz::Xform doubling = kz::Xform::scale({0, 0}, 2), shift = kz::Xform::move({1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Document d;
        const int32_t id = c.add(d);
        EXPECT_TRUE(d.transformKeepsFinite({id}, {shift}));
        EXPECT_FALSE(d.transformKeepsFinite({id}, {doubling}));
        // Without ids the whole drawing is checked, here against a series of transforms. The shift
        // passes on its own, so the later doubling must be what fails.
        EXPECT_FALSE(d.transformKeepsFinite({shift, doubling}));
        // This id belongs to no object. The huge number is still in the drawing, but an object
        // outside the given ids must not make the check fail.
        EXPECT_TRUE(d.transformKeepsFinite({id + 1}, {doubling})) << "another id";
    }
    // A number that is infinite already is carried along, not held against the transform.
    kz::Document d;
    kz::Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {{0, 0, std::numeric_limits<double>::infinity()}, {1, 1, 0}};
    e.rotation = std::numeric_limits<double>::infinity();
    const int32_t id = d.addEntity(e).id;
    EXPECT_TRUE(d.transformKeepsFinite({id}, {doubling}));
}

} // namespace
