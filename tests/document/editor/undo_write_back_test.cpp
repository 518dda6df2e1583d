// Undo and redo write back over the live drawing only the chunks that differ from the state
// they leave, and the entity grid follows the list in place. Every state the history passes
// through must be the one a deep copy took, bit for bit, and the grid must answer as a search of
// every entity does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/extents.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

struct UndoWriteBack : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every member, doubles by their bits: a NaN is the NaN it was, -0 is not 0.
bool sameEntity(const Entity& a, const Entity& b) {
    if (a.type != b.type || a.id != b.id || a.layer != b.layer || a.color != b.color || a.closed != b.closed ||
        a.text != b.text || a.style != b.style || a.lineweight != b.lineweight || a.group != b.group ||
        a.linetype != b.linetype || a.dimStyle != b.dimStyle || a.vertices.size() != b.vertices.size() ||
        a.loops.size() != b.loops.size())
        return false;
    for (double Entity::*m : {&Entity::radius, &Entity::angle1, &Entity::angle2, &Entity::height, &Entity::rotation,
                              &Entity::linetypeScale})
        if (!sameBits(a.*m, b.*m)) return false;
    if (!sameBits(a.origin.x, b.origin.x) || !sameBits(a.origin.y, b.origin.y)) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!sameBits(a.vertices[i].x, b.vertices[i].x) || !sameBits(a.vertices[i].y, b.vertices[i].y) ||
            !sameBits(a.vertices[i].z, b.vertices[i].z))
            return false;
    for (size_t k = 0; k < a.loops.size(); ++k) {
        if (a.loops[k].size() != b.loops[k].size()) return false;
        for (size_t i = 0; i < a.loops[k].size(); ++i)
            if (!sameBits(a.loops[k][i].x, b.loops[k][i].x) || !sameBits(a.loops[k][i].y, b.loops[k][i].y))
                return false;
    }
    return true;
}

Entity line(double x, double y) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{x, y, 0}, {x + 1, y + 1, 0}};
    return e;
}

const Box kRects[] = {{-1e9, -1e9, 1e9, 1e9}, {0, 0, 40, 40}, {100, 0, 400, 3}, {599, 0, 1300, 2}, {-3, -3, -1, -1}};

// The items whose box meets r, by looking at every entity.
std::vector<int32_t> searched(const std::vector<Entity>& items, const Box& r) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const Box b = entityExtents(items[i]);
        if (b.valid() && b.intersects(r)) out.push_back(int32_t(i));
    }
    return out;
}

void expectState(Editor& ed, const std::vector<Entity>& want, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(ed.doc.entities.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_TRUE(sameEntity(ed.doc.entities[i], want[i])) << "entity " << i;
    for (const Box& r : kRects) {
        std::vector<int32_t> hits;
        ed.queryRect(r, hits);
        EXPECT_EQ(hits, searched(want, r)) << r.xmin << "," << r.ymin;
    }
}

struct Edit {
    const char* what;
    std::function<void(EntityList&)> apply;
};

const Edit kEdits[] = {
    {"inserted in the middle", [](EntityList& l) { l.insert(l.cbegin() + 300, line(-2, -2)); }},
    {"erased in the middle", [](EntityList& l) { l.erase(l.cbegin() + 10, l.cbegin() + 13); }},
    {"the last ones erased", [](EntityList& l) { l.erase(l.cend() - 7, l.cend()); }},
    {"one drawn at the end", [](EntityList& l) { l.push_back(line(1200, 0)); }},
    {"a NaN member", [](EntityList& l) { l[500].radius = std::nan(""); }},
    {"a negative zero", [](EntityList& l) { l[520].rotation = -0.0; }},
    {"a vertex moved", [](EntityList& l) { l[40].vertices[0].x = 41.5; }},
    {"erased down to a chunk", [](EntityList& l) { l.resize(256); }},
    {"grown past two chunks",
     [](EntityList& l) {
         for (int i = 0; i < 300; ++i) l.push_back(line(700 + i, 1));
     }},
    {"erased at the front", [](EntityList& l) { l.erase(l.cbegin()); }},
};

TEST_F(UndoWriteBack, EveryStateComesBackBitForBitAndTheGridAnswersAsASearch) {
    for (bool baseline : {false, true}) {
        SCOPED_TRACE(baseline ? "with a baseline" : "without a baseline");
        Editor ed;
        for (int i = 0; i < 1000; ++i) ed.doc.entities.push_back(line(i, i % 7));
        if (baseline) ed.takeUndoBaseline();
        std::vector<std::vector<Entity>> states{ed.doc.entities.items()};
        expectState(ed, states.back(), "opened");
        for (const Edit& e : kEdits) {
            ed.pushUndo();
            e.apply(ed.doc.entities);
            ed.markChanged();
            states.push_back(ed.doc.entities.items());
            expectState(ed, states.back(), e.what);
        }
        for (size_t k = states.size() - 1; k > 0; --k) {
            ed.undo();
            expectState(ed, states[k - 1], std::string("undo of ") + kEdits[k - 1].what);
        }
        for (size_t k = 1; k < states.size(); ++k) {
            ed.redo();
            expectState(ed, states[k], std::string("redo of ") + kEdits[k - 1].what);
        }
        // Undo, a new edit, undo, redo.
        ed.undo();
        ed.undo();
        expectState(ed, states[states.size() - 3], "two undone");
        ed.pushUndo();
        ed.doc.entities[100].color = 3;
        ed.doc.entities.erase(ed.doc.entities.cbegin() + 5);
        ed.markChanged();
        const std::vector<Entity> fresh = ed.doc.entities.items();
        ed.undo();
        expectState(ed, states[states.size() - 3], "the new edit undone");
        ed.redo();
        expectState(ed, fresh, "the new edit redone");
    }
}

} // namespace
