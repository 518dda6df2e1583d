#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/id_places.h"

using namespace kz;

namespace {

Entity lineWithId(int32_t id) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{double(id), 0, 0}, {double(id) + 1, 0, 0}};
    e.id = id;
    return e;
}

CogoPoint pointWithId(int32_t id) {
    CogoPoint p;
    p.number = id;
    p.easting = id;
    p.id = id;
    return p;
}

// Entities with the given ids in that order, then COGO points, one surface and one alignment.
Document documentOf(const std::vector<int32_t>& entityIds, const std::vector<int32_t>& pointIds) {
    Document d;
    for (int32_t id : entityIds) d.pushEntity(lineWithId(id));
    for (int32_t id : pointIds) d.points.push_back(pointWithId(id));
    Surface s;
    s.id = 900;
    d.surfaces.push_back(s);
    Alignment a;
    a.id = 901;
    d.alignments.push_back(a);
    return d;
}

std::vector<int32_t> range(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t id = from; id <= to; ++id) out.push_back(id);
    return out;
}

} // namespace

// The places of a few ids come from searches where the lists ascend, and from a pass over them
// where they do not or where an id is nowhere to be found; the answer is the same either way.
TEST(IdPlaces, FindsEveryListedEntityAndPointWhateverTheOrder) {
    struct Case {
        const char* what;
        std::vector<int32_t> entities, points, ids;
        std::vector<size_t> entityPlaces, pointPlaces;
    };
    const std::vector<int32_t> many = range(1, 100);
    const Case cases[] = {
        {"ascending lists", range(1, 50), range(51, 60), {3, 52, 49}, {2, 48}, {1}},
        {"a surface and an alignment", range(1, 50), range(51, 60), {7, 900, 901}, {6}, {}},
        {"an entity out of order", {1, 2, 3, 40, 5, 6}, {}, {40, 5}, {3, 4}, {}},
        {"an id of nothing", range(1, 10), range(11, 12), {4, 77, 12}, {3}, {1}},
        {"ids unsorted and repeated", range(1, 10), {}, {9, 2, 9, 0}, {1, 8}, {}},
        {"many ids",
         many,
         range(101, 110),
         many,
         [] {
             std::vector<size_t> all;
             for (size_t i = 0; i < 100; ++i) all.push_back(i);
             return all;
         }(),
         {}},
        {"nothing listed", range(1, 10), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const Document d = documentOf(c.entities, c.points);
        const IdPlaces at = idPlaces(d, c.ids);
        EXPECT_EQ(at.entities, c.entityPlaces) << c.what;
        EXPECT_EQ(at.points, c.pointPlaces) << c.what;
    }
}

// A move of one COGO point among many entities moves it alone and reaches no entity for writing.
TEST(IdPlaces, TransformOfOnePointReachesNoEntity) {
    Document d = documentOf(range(1, 3000), range(3001, 3010));
    const uint64_t mark = d.entities.readerMark();
    ASSERT_TRUE(d.transformKeepsFinite({3005}, {Xform::move({2, 3})}));
    d.transformObjects({3005}, Xform::move({2, 3}));
    EXPECT_DOUBLE_EQ(d.points[4].easting, 3007);
    EXPECT_DOUBLE_EQ(d.points[4].northing, 3);
    EXPECT_DOUBLE_EQ(d.points[3].easting, 3004);
    std::vector<size_t> reached;
    d.entities.chunksReachedSince(mark + 1, reached);
    EXPECT_TRUE(reached.empty());
    d.transformObjects({2999}, Xform::move({1, 0}));
    EXPECT_DOUBLE_EQ(d.entities[2998].vertices[0].x, 3000);
    EXPECT_DOUBLE_EQ(std::as_const(d.entities)[2997].vertices[0].x, 2998);
}
