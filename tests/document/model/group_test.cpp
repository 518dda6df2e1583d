/*
 * Checks how group ids are handed out and how GroupScope gathers what a command adds. A new id
 * must not collide with the group table, with ids still carried by entities, or with ids named in
 * the document's stored properties. GroupScope works by lifetime, so the tests open it in an inner
 * block and look at the document after it closes.
 */
#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/document/model/group_ids.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/xform.h"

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
    // With false an existing name returns its id; with true a new group is made even under a taken
    // name, hence 3 for the second "Muro".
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
    // The new id is one past the highest in use, and the entity's 9 counts although the table
    // stops at 2. Taking 3 would be free today, but reusing a carried id would pull old entities
    // into a new group.
    EXPECT_EQ(d.addGroup("C", false), 10);
    Document empty;
    empty.addEntity(line(3));
    EXPECT_EQ(empty.addGroup("X", false), 4);
}

// A freed id named by the drainage labels' property or by a drawn table's definition is never
// handed out again: the next labelling would erase the new group, the stale table adopt it.
TEST(Groups, IdsNamedByStoredPropertiesAreNotReused) {
    Document d;
    d.groups = {{1, "A"}};
    d.meta["DRN:GRP"] = "2";
    d.meta["TABELA:3"] = "definicao";
    d.meta["TABELA:10"] = "definicao";
    d.meta["TABELA:x"] = "sem numero";
    // Numbering starts at 2, and 2 and 3 are reserved, so 4 is next. Reserved ids are stepped
    // over, not counted as the highest, or the 10 would push this to 11. The key without a number
    // reserves nothing.
    EXPECT_EQ(d.addGroup("B", false), 4);
    EXPECT_EQ(d.addGroup("C", true), 5);
    d.groups.clear();
    d.meta["DRN:GRP"] = " +1";
    EXPECT_EQ(d.addGroup("D", true), 2);
    EXPECT_EQ(d.addGroup("E", true), 4);
    // Six more groups take 5 to 9 and then 11, stepping over the reserved 10.
    for (int i = 0; i < 6; ++i) d.addGroup("F", true);
    EXPECT_EQ(d.groups.count(10), 0u);
    EXPECT_EQ(d.groups.rbegin()->first, 11);
}

TEST(Groups, CopiesOfGroupsSkipReservedIds) {
    Document d;
    const int32_t g = d.addGroup("Muro", true);
    const int32_t a = d.addEntity(line(g)).id;
    d.meta["TABELA:" + std::to_string(g + 1)] = "definicao";
    // Copying a grouped entity makes a new group for the copy, and that path must respect reserved
    // ids too: g + 1 is named by a table, so the copy gets g + 2.
    const std::vector<int32_t> copies = d.duplicateObjects({a}, Xform{});
    ASSERT_EQ(copies.size(), 1u);
    const int32_t copied = d.findEntity(copies[0])->group;
    EXPECT_EQ(copied, g + 2);
    EXPECT_EQ(d.groups[copied], "Muro (copia)");
    EXPECT_NE(d.duplicateObject(a), 0);
    EXPECT_NE(d.findEntity(d.entities.back().id)->group, g + 1);
}

TEST(Groups, GroupIdTexts) {
    // Leading blanks, a sign and trailing text are accepted; text without a leading number, or one
    // too large for the id type, gives 0.
    EXPECT_EQ(groupIdOfText("12"), 12);
    EXPECT_EQ(groupIdOfText("  7abc"), 7);
    EXPECT_EQ(groupIdOfText("-3"), -3);
    EXPECT_EQ(groupIdOfText("x"), 0);
    EXPECT_EQ(groupIdOfText(""), 0);
    EXPECT_EQ(groupIdOfText("99999999999"), 0);
    // 3 and 4 are taken, so 5 is the first free id from the start value on; the 6 beyond it does
    // not matter.
    EXPECT_EQ(skipReservedGroupIds(3, {1, 3, 4, 6}), 5);
    EXPECT_EQ(skipReservedGroupIds(2, {1, 3}), 2);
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
    // This entity joins the group before the scope opens. The scope adds nothing to the group
    // itself, yet must keep it because an entity in the document still carries it.
    d.addEntity(line(k));
    {
        GroupScope scope(d, k);
        d.addEntity(line(78));
    }
    EXPECT_EQ(d.groups.count(k), 1u);
}
