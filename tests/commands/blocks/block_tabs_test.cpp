// Block-edit tabs through the commands: turned tabs opened again, the base point moved, objects
// returned with their group, the source matched by its drawing, and closing with the question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/blocks/insert_settings.h"
#include "core/commands/blocks/block_editor.h"
#include "core/commands/blocks/block_table.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/host.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;

std::string pointText(Vec2 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.12f;%.12f", p.x, p.y);
    return buf;
}

// Answers the close question from a queue and counts the questions.
class AnsweringHost : public kz::Host {
public:
    std::vector<int> choices;
    int asked = 0;
    int askChoice(const std::string&, const std::string&, const std::vector<std::string>&) override {
        ++asked;
        if (choices.empty()) return -1;
        int c = choices.front();
        choices.erase(choices.begin());
        return c;
    }
};

class BlockTabs : public CommandSession {
protected:
    // Block A: an L of a long and a short leg, based at (2, 1); one insert of it at (50, 50)
    // turned 20 degrees, which stays selected.
    int32_t blockWithInsert() {
        ed->selection = {addSegment({2, 1}, {12, 1}), addSegment({2, 1}, {2, 4})};
        answer({"BLOCO", "A", "2;1"});
        ed->selection.clear();
        ed->doc.entities.clear();
        ed->blockInsert->rotation = 20;
        answer({"-INSERIR", "A", "50;50", ""});
        ed->blockInsert->rotation = 0;
        int32_t id = ed->doc.entities.items().back().id;
        ed->selection = {id};
        return id;
    }
    const kz::BlockDef& sourceBlock(const std::string& name) {
        static const kz::BlockDef none;
        // The first tab's drawing: live while that tab is active, in its record otherwise.
        const kz::BlockDef* b =
            kz::findBlock(ed->tabStrip.current == 0 ? ed->doc : ed->tabStrip.tabs[0].document, name);
        EXPECT_NE(b, nullptr);
        return b ? *b : none;
    }
    static void expectSameBlock(const kz::BlockDef& a, const kz::BlockDef& b, double tol) {
        EXPECT_NEAR(a.base.x, b.base.x, tol);
        EXPECT_NEAR(a.base.y, b.base.y, tol);
        ASSERT_EQ(a.entities.size(), b.entities.size());
        for (size_t i = 0; i < a.entities.size(); ++i)
            for (size_t k = 0; k < a.entities[i].vertices.size(); ++k) {
                EXPECT_NEAR(a.entities[i].vertices[k].x, b.entities[i].vertices[k].x, tol) << i << "/" << k;
                EXPECT_NEAR(a.entities[i].vertices[k].y, b.entities[i].vertices[k].y, tol) << i << "/" << k;
            }
    }
};

TEST_F(BlockTabs, OpeningATurnedBlockAgainStillSavesItInItsOwnOrientation) {
    blockWithInsert();
    const kz::BlockDef original = *kz::findBlock(ed->doc, "A");
    answer({"EDITARAZIMUTE", "0;0", "1;1"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    EXPECT_EQ(ed->blockEdit.mode, 2);
    // The same block from the same drawing by another direction: the same tab, turned on.
    ed->switchTab(0);
    ed->selection = {ed->doc.entities.items().back().id};
    answer({"EDITARAZIMUTE", "0;0", "-1;2"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u) << "no second tab for the same block";
    ASSERT_EQ(ed->tabStrip.current, 1);
    // The tab shows the long leg (east in the block, 20 degrees in the insert) along the turn.
    const double theta = kz::kPi / 2 - (std::atan2(2, -1) - 20 * kz::kPi / 180);
    EXPECT_NEAR(ed->blockEdit.angle, theta, 1e-12) << "the stored angle is the whole turn";
    const kz::Entity& leg = ed->doc.entities[0];
    EXPECT_NEAR(std::atan2(leg.vertices[1].y - leg.vertices[0].y, leg.vertices[1].x - leg.vertices[0].x),
                std::remainder(theta, 2 * kz::kPi), 1e-12);
    line("SALVARBLOCO");
    expectSameBlock(sourceBlock("A"), original, 1e-9);
}

TEST_F(BlockTabs, MovedBaseIsTheContentPointPickedInTheTurnedTab) {
    blockWithInsert();
    const kz::BlockDef original = *kz::findBlock(ed->doc, "A");
    answer({"EDITARAZIMUTE", "0;0", "3;-1"});
    ASSERT_EQ(ed->blockEdit.mode, 2);
    // The far end of the long leg, as the turned tab shows it, becomes the base.
    const Vec2 farEnd = ed->doc.entities[0].vertices[1].xy();
    size_t undo = ed->undoStack.size();
    answer({"BASEBLOCO", pointText(farEnd)});
    EXPECT_EQ(lastLine(), "Ponto base alterado.");
    EXPECT_EQ(ed->undoStack.size(), undo) << "no undo step";
    EXPECT_TRUE(ed->modified);
    line("SALVARBLOCO");
    const kz::BlockDef& saved = sourceBlock("A");
    EXPECT_NEAR(saved.base.x, 12, 1e-9) << "the far end in block coordinates";
    EXPECT_NEAR(saved.base.y, 1, 1e-9);
    kz::BlockDef content = saved;
    content.base = original.base;
    expectSameBlock(content, original, 1e-9);
    // The insert now stands on that end: the end lands on its insertion point.
    ed->switchTab(0);
    ed->makeCurrent();
    kz::resetBlockCaches();
    std::vector<kz::Entity> placed = kz::explodeInsert(ed->doc.entities.items().back());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].vertices[1].x, 50, 1e-9);
    EXPECT_NEAR(placed[0].vertices[1].y, 50, 1e-9);
}

TEST_F(BlockTabs, ReturnedObjectsKeepOnlyAGroupAllTheirSourcesShared) {
    struct Case {
        int32_t groupA, groupB, returned;
    };
    const Case cases[] = {{3, 3, 3}, {3, 0, 0}, {0, 0, 0}, {4, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groupA) + "," + std::to_string(c.groupB));
        ed->doc.entities.clear();
        kz::Entity a = kz::makeEntity(kz::EntLine, "0"), b = a;
        a.vertices = {{0, 0, 0}, {10, 0, 0}};
        b.vertices = {{0, 0, 0}, {0, 5, 0}};
        a.group = c.groupA;
        b.group = c.groupB;
        int32_t ia = addEntity(a), ib = addEntity(b);
        kz::Entity other = kz::makeEntity(kz::EntLine, "0"); // not sent to the tab
        other.vertices = {{20, 0, 0}, {30, 0, 0}};
        other.group = 9;
        addEntity(other);
        ed->selection = {ia, ib};
        answer({"EDITARAZIMUTE", "0;0", "10;0"});
        ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
        line("SALVARBLOCO");
        line("SALVARBLOCO"); // a second save replaces what the first returned
        const kz::Document& src = ed->tabStrip.tabs[0].document;
        ASSERT_EQ(src.entities.size(), 3u);
        EXPECT_EQ(src.entities[0].group, 9);
        EXPECT_EQ(src.entities[1].group, c.returned);
        EXPECT_EQ(src.entities[2].group, c.returned);
        EXPECT_NEAR(src.entities[1].vertices[1].x, 10, 1e-9);
        ed->closeTab(1, true);
    }
}

// Objects saved back into the drawing they came from take a step there that shares that drawing's
// entities instead of copying them (its chunks read the drawing's own list until the save writes
// them), and an undo there gives the drawing back as it was, bit for bit.
TEST_F(BlockTabs, ASaveBackIsAStepInTheSourceThatSharesItsEntitiesAndGivesItBack) {
    for (int i = 0; i < 1000; ++i) addSegment({double(i), 0}, {double(i), 1});
    ed->selection = {addSegment({0, 5}, {10, 5}), addSegment({0, 5}, {0, 8})};
    const std::vector<kz::Entity> before = ed->doc.entities.items();
    answer({"EDITARAZIMUTE", "0;5", "10;5"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    addSegment({3, 3}, {4, 4});
    const size_t undo = ed->tabStrip.tabs[0].undoStack.size();
    line("SALVARBLOCO");
    const kz::DocTab& source = ed->tabStrip.tabs[0];
    ASSERT_EQ(source.undoStack.size(), undo + 1);
    const kz::UndoSnapshot& step = source.undoStack.back();
    ASSERT_EQ(step.entityChunks.size(), 4u);
    // The save erased and added at the end: the first three chunks are the drawing's own.
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(step.entityChunks[c]->data(), source.document.entities.data() + c * kz::kUndoChunkSize) << c;
    EXPECT_EQ(source.document.entities.size(), before.size() + 1);
    ed->closeTab(1, true);
    ed->switchTab(0);
    ed->undo();
    ASSERT_EQ(ed->doc.entities.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(kz::entitiesEqual(ed->doc.entities.items()[i], before[i])) << "entity " << i;
}

// A block edited in its tab and saved back twice, over a drawing of survey coordinates with
// inserts of it: two steps in the drawing it came from, each undone and redone there giving the
// drawing and the block's definition back bit for bit.
TEST_F(BlockTabs, TwoSavesBackOfABlockAreTwoStepsThereEachComingBackBitForBit) {
    for (int i = 0; i < 1000; ++i) addSegment({700000.125 + i, 7500000.5}, {700000.125 + i, 7500003.75});
    ed->selection = {addSegment({700010, 7500010}, {700020, 7500010}), addSegment({700010, 7500010}, {700010, 7500014})};
    answer({"BLOCO", "A", "700010;7500010"});
    ed->selection.clear();
    for (const char* at : {"700100;7500100", "700300.5;7500200.25", "700900;7500050"})
        answer({"-INSERIR", "A", at, ""});
    struct State {
        std::vector<kz::Entity> entities, block;
    };
    auto state = [&](const kz::Document& d) {
        const kz::BlockDef* b = kz::findBlock(d, "A");
        EXPECT_NE(b, nullptr);
        return State{d.entities.items(), b ? b->entities : std::vector<kz::Entity>{}};
    };
    auto expectState = [](const kz::Document& d, const State& s, const std::string& what) {
        ASSERT_EQ(d.entities.size(), s.entities.size()) << what;
        for (size_t i = 0; i < s.entities.size(); ++i)
            ASSERT_TRUE(kz::entitiesEqual(d.entities.items()[i], s.entities[i])) << what << ": entity " << i;
        const kz::BlockDef* b = kz::findBlock(d, "A");
        ASSERT_NE(b, nullptr) << what;
        ASSERT_EQ(b->entities.size(), s.block.size()) << what;
        for (size_t i = 0; i < s.block.size(); ++i)
            ASSERT_TRUE(kz::entitiesEqual(b->entities[i], s.block[i])) << what << ": block entity " << i;
    };
    std::vector<State> states{state(ed->doc)};
    answer({"EDITARBLOCO", "A"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    const size_t undo = ed->tabStrip.tabs[0].undoStack.size();
    for (int save = 0; save < 2; ++save) {
        addSegment({3.0 + save, 3}, {4, 4.5 + save});
        line("SALVARBLOCO");
        states.push_back(state(ed->tabStrip.tabs[0].document));
    }
    ASSERT_EQ(ed->tabStrip.tabs[0].undoStack.size(), undo + 2);
    ed->closeTab(1, true);
    ed->switchTab(0);
    expectState(ed->doc, states[2], "after the saves");
    ed->undo();
    expectState(ed->doc, states[1], "the second save undone");
    ed->undo();
    expectState(ed->doc, states[0], "both undone");
    ed->redo();
    expectState(ed->doc, states[1], "the first redone");
    ed->redo();
    expectState(ed->doc, states[2], "both redone");
}

TEST_F(BlockTabs, TheSameBlockNameInAnotherDrawingOpensItsOwnTabAndSavesThere) {
    int32_t a = addSegment({0, 0}, {1, 0});
    ed->selection = {a};
    answer({"BLOCO", "A", "0;0"});
    ed->newTab(); // a second drawing with a block of the same name
    ed->selection = {addSegment({0, 0}, {0, 1}), addSegment({0, 1}, {1, 1})};
    answer({"BLOCO", "A", "0;0"});
    ed->switchTab(0);
    ed->selection.clear();
    answer({"EDITARBLOCO", "A"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 3u);
    ed->switchTab(1);
    ed->selection.clear();
    answer({"EDITARBLOCO", "A"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 4u) << "a block of another drawing is another block";
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    addSegment({5, 5}, {6, 6});
    const size_t firstUndo = ed->tabStrip.tabs[0].undoStack.size(), secondUndo = ed->tabStrip.tabs[1].undoStack.size();
    line("SALVARBLOCO");
    EXPECT_EQ(kz::findBlock(ed->tabStrip.tabs[1].document, "A")->entities.size(), 3u);
    EXPECT_EQ(kz::findBlock(ed->tabStrip.tabs[0].document, "A")->entities.size(), 1u)
        << "the first drawing is untouched";
    EXPECT_EQ(ed->tabStrip.tabs[1].undoStack.size(), secondUndo + 1);
    EXPECT_EQ(ed->tabStrip.tabs[0].undoStack.size(), firstUndo);
    // Back in the first drawing, EDITARBLOCO A finds the tab that edits its own A.
    ed->switchTab(0);
    ed->selection.clear();
    answer({"EDITARBLOCO", "A"});
    EXPECT_EQ(ed->tabStrip.current, 2);
    EXPECT_EQ(ed->tabStrip.tabs.size(), 4u);
}

TEST_F(BlockTabs, FecharblocoAsksAboutUnsavedChangesLikeAnyTab) {
    AnsweringHost host;
    struct Case {
        bool modified;
        std::vector<int> choices;
        bool closed;
        size_t blockEntities; // in the source afterwards
        int questions;
    };
    const Case cases[] = {
        {false, {}, true, 2, 0},   // nothing to ask
        {true, {1}, true, 2, 1},   // Descartar
        {true, {0}, true, 3, 1},   // Salvar, then closed
        {true, {-1}, false, 2, 1}, // the question cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        ed->host = nullptr;
        while (ed->tabStrip.tabs.size() > 1) ed->closeTab(ed->tabStrip.current, true);
        ed->closeTab(0, true); // a fresh empty drawing
        blockWithInsert();
        line("EDITARBLOCO");
        ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
        if (c.modified) {
            answer({"LINHA", "0;0", "1;1", ""});
            ASSERT_TRUE(ed->modified);
        }
        host.choices = c.choices;
        host.asked = 0;
        ed->host = &host;
        line("FECHARBLOCO");
        EXPECT_EQ(host.asked, c.questions);
        EXPECT_EQ(ed->tabStrip.tabs.size(), c.closed ? 1u : 2u);
        EXPECT_EQ(sourceBlock("A").entities.size(), c.blockEntities);
        ed->host = nullptr;
    }
    // Nobody to ask (a script): the modified tab stays and says how to keep the changes.
    line("FECHARBLOCO");
    EXPECT_EQ(ed->tabStrip.tabs.size(), 2u);
    EXPECT_EQ(lastLine(), "O bloco tem alteracoes nao salvas: SALVARBLOCO grava antes de fechar.");
}

TEST_F(BlockTabs, ASaveThatFailsKeepsTheTabOpenAtTheQuestion) {
    AnsweringHost host;
    blockWithInsert();
    line("EDITARBLOCO");
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    answer({"LINHA", "0;0", "1;1", ""});
    ed->closeTab(0, true); // the source drawing goes
    ASSERT_EQ(ed->tabStrip.tabs.size(), 1u);
    ASSERT_EQ(ed->blockEdit.name, "A");
    host.choices = {0};
    ed->host = &host;
    line("FECHARBLOCO");
    ed->host = nullptr;
    EXPECT_TRUE(printed("O desenho de origem do bloco foi fechado - use BLOCO para grava-lo neste desenho."));
    EXPECT_EQ(ed->blockEdit.name, "A") << "the tab stays";
    EXPECT_TRUE(ed->modified);
}

} // namespace
} // namespace kztest
