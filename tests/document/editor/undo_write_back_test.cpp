// Undo and redo write back over the live drawing only the chunks that differ from the state
// they leave, and the entity grid follows the list in place. Every state the history passes
// through must be the one a deep copy took, bit for bit, and the grid must answer as a search of
// every entity does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/extents.h"
#include "core/host/process_state.h"
#include "support/temp_folder.h"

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

// Edits of every kind a command makes of the list, at a position the step draws.
using ListEdit = void (*)(EntityList& l, size_t at);
const ListEdit kListEdits[] = {
    [](EntityList& l, size_t at) { l[at % l.size()].vertices[1].x += 0.5; },
    [](EntityList& l, size_t at) { l[at % l.size()].color = int32_t(at % 250) + 1; },
    [](EntityList& l, size_t at) { l[at % l.size()].text = std::to_string(at) + " T"; },
    [](EntityList& l, size_t at) { l[at % l.size()].rotation = at % 2 ? -0.0 : std::nan(""); },
    [](EntityList& l, size_t at) { l.push_back(line(double(at % 997), 9)); },
    [](EntityList& l, size_t at) { l.insert(l.cbegin() + std::ptrdiff_t(at % l.size()), line(-1, double(at % 13))); },
    [](EntityList& l, size_t at) { l.erase(l.cbegin() + std::ptrdiff_t(at % l.size())); },
    [](EntityList& l, size_t) { l.pop_back(); },
    [](EntityList& l, size_t at) { l.resize(l.size() - 1 - at % 5); },
    // The order changed as a command that brings an object to the front or sends it back does:
    // a range turned over chunks, two swapped, a run reversed, the whole list given anew turned.
    [](EntityList& l, size_t at) {
        const std::ptrdiff_t from = std::ptrdiff_t(at % l.size()), to = std::ptrdiff_t(l.size());
        std::rotate(l.begin() + from, l.begin() + from + 1, l.begin() + std::min(to, from + 700));
    },
    [](EntityList& l, size_t at) { std::swap(l[at % l.size()], l[(at * 7 + 300) % l.size()]); },
    [](EntityList& l, size_t at) {
        const size_t from = at % l.size();
        std::reverse(l.begin() + std::ptrdiff_t(from), l.begin() + std::ptrdiff_t(std::min(l.size(), from + 530)));
    },
    [](EntityList& l, size_t at) {
        std::vector<Entity> anew(l.items());
        std::rotate(anew.begin(), anew.begin() + std::ptrdiff_t(at % anew.size()), anew.end());
        l = std::move(anew);
    },
};

} // namespace

// An open lends its drawing to the undo baseline instead of copying it: every chunk of the
// baseline reads the drawing's own entities, and the first edit copies only the chunk it writes.
// Then nine rounds, each from the drawing saved and opened again, of 45 steps of every kind of
// edit (order changes among them), each round undone back to the drawing as it was opened, redone
// and undone again: every one of the 405 states comes back bit for bit, and
// the grid answers as a search does.
TEST_F(UndoWriteBack, TheOpenLendsTheDrawingToItsBaselineAndEveryStateComesBack) {
    kztest::TempFolder folder;
    const std::string path = folder / "opened.kzd";
    {
        Editor made;
        for (int i = 0; i < 3000; ++i) {
            Entity e = line(i % 600, i / 600);
            e.id = made.doc.nextId++;
            made.doc.pushEntity(std::move(e));
        }
        ASSERT_TRUE(made.saveDrawing(path));
    }
    Editor ed;
    ASSERT_TRUE(ed.openDrawing(path));
    const std::vector<Entity> opened = ed.doc.entities.items();
    ASSERT_EQ(opened.size(), 3000u);
    ASSERT_EQ(ed.undoBaseline.size(), 1u);
    const size_t chunks = (opened.size() + kUndoChunkSize - 1) / kUndoChunkSize;
    ASSERT_EQ(ed.undoBaseline[0].entityChunks.size(), chunks);
    for (size_t c = 0; c < chunks; ++c)
        ASSERT_EQ(ed.undoBaseline[0].entityChunks[c]->data(), ed.doc.entities.data() + c * kUndoChunkSize)
            << "chunk " << c << " of the baseline is a copy";
    ed.pushUndo();
    ed.doc.entities[1000].color = 2;
    ed.markChanged();
    for (size_t c = 0; c < chunks; ++c)
        EXPECT_EQ(ed.undoStack[0].entityChunks[c]->data() == ed.doc.entities.data() + c * kUndoChunkSize, c != 3)
            << "chunk " << c;
    ed.undo();
    expectState(ed, opened, "the first edit undone");

    uint64_t draw = 88172645463325252ull;
    auto next = [&draw] {
        draw ^= draw << 13;
        draw ^= draw >> 7;
        draw ^= draw << 17;
        return draw;
    };
    for (int round = 0; round < 9; ++round) {
        // Saved and opened again: every round's first step is taken from a baseline lent anew.
        ASSERT_TRUE(ed.saveDrawing(path));
        ASSERT_TRUE(ed.openDrawing(path));
        ASSERT_EQ(ed.undoBaseline.size(), 1u);
        std::vector<std::vector<Entity>> states{ed.doc.entities.items()};
        for (int k = 0; k < 45; ++k) {
            ed.pushUndo();
            kListEdits[next() % std::size(kListEdits)](ed.doc.entities, size_t(next() % 100000));
            ed.markChanged();
            states.push_back(ed.doc.entities.items());
        }
        const std::string r = "round " + std::to_string(round) + ", ";
        for (size_t k = states.size() - 1; k > 0; --k) {
            ed.undo();
            expectState(ed, states[k - 1], r + "undo to state " + std::to_string(k - 1));
        }
        for (size_t k = 1; k < states.size(); ++k) {
            ed.redo();
            expectState(ed, states[k], r + "redo to state " + std::to_string(k));
        }
        for (size_t k = states.size() - 1; k > 0; --k) ed.undo();
        expectState(ed, opened, r + "undone back to the opened drawing");
        EXPECT_FALSE(ed.canUndo()) << r << "nothing before the open";
    }
}
