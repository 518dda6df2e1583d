#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/document/model/group_scope.h"

using namespace kz;

namespace {

Entity line(int32_t group = 0) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    e.group = group;
    return e;
}

} // namespace

TEST(Groups, AddGroupReusesByNameUnlessForced) {
    Document d;
    EXPECT_EQ(d.addGroup("Muro", false), 1);
    EXPECT_EQ(d.addGroup("Cerca", false), 2);
    EXPECT_EQ(d.addGroup("Muro", false), 1);
    EXPECT_EQ(d.addGroup("Muro", true), 3);
    EXPECT_EQ(d.addGroup("muro", false), 4); // names compare exactly
}

TEST(Groups, NewIdClearsIdsStillCarriedByEntities) {
    Document d;
    d.groups = {{1, "A"}, {2, "B"}};
    d.addEntity(line(9));
    EXPECT_EQ(d.addGroup("C", false), 10);
    Document empty;
    empty.addEntity(line(3));
    EXPECT_EQ(empty.addGroup("X", false), 4);
}

TEST(GroupScope, GroupsWhatTheCommandAdded) {
    Document d;
    d.addEntity(line()); // before the scope: stays ungrouped
    int32_t g = d.addGroup("Saida", true);
    {
        GroupScope scope(d, g);
        d.addEntity(line());
        d.addEntity(line(5)); // already grouped: keeps its group
        d.addEntity(line());
    }
    EXPECT_EQ(d.entities[0].group, 0);
    EXPECT_EQ(d.entities[1].group, g);
    EXPECT_EQ(d.entities[2].group, 5);
    EXPECT_EQ(d.entities[3].group, g);
    EXPECT_EQ(d.groups.count(g), 1u);
}

TEST(GroupScope, EmptyGroupIsRemovedUnlessSomeoneCarriesIt) {
    Document d;
    int32_t g = d.addGroup("Nada", true);
    { GroupScope scope(d, g); }
    EXPECT_EQ(d.groups.count(g), 0u);

    // Only pre-grouped output: the new group survives only when an entity carries it.
    int32_t h = d.addGroup("Outro", true);
    {
        GroupScope scope(d, h);
        d.addEntity(line(77));
    }
    EXPECT_EQ(d.groups.count(h), 0u);

    int32_t k = d.addGroup("Usado", true);
    d.addEntity(line(k));
    {
        GroupScope scope(d, k);
        d.addEntity(line(78));
    }
    EXPECT_EQ(d.groups.count(k), 1u);
}
