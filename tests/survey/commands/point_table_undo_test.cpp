// Undo and redo under live point tables: snapshots share the COGO points by chunks and the large
// table definitions by value, the tables follow every edit outside the history, and the spatial
// index follows every document undo and redo put back. Each state the history passes through
// must be the one a deep copy took, to the byte, and answer the same index queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/commands/shell/command_shell.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/view/pick_index.h"
#include "core/survey/commands/point_table.h"
#include "bench/point_tables_scene.h"
#include "support/temp_folder.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

constexpr int kTables = kzbench::kPointTables;
constexpr int kPerTable = 600; // 6000 points: two point chunks; each definition far above the shared size

// Everything an edit under the tables may change, and what the index answers.
struct Picture {
    kz::Document doc; // a deep copy
    std::vector<std::vector<int32_t>> pointHits, entityHits;
};

const kz::Box kRects[] = {
    {-1e9, -1e9, 1e9, 1e9},                     // everything
    {300000, 7400000, 300003, 7400010},         // the first points
    {300222, 7399000, 300444, 7401300},         // points of the second table
    {-5, -60, 60, 5},                           // the top of the first table
    {240, -400, 330, -100},                     // rows of the third table
    {300001.7, 7400006.4, 300002.2, 7400006.6}, // near one point, where it is and where it goes
};

class PointTableUndo : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        // The scene of the benchmarks of an edit under ten live tables, at 600 points a table.
        kzbench::fillPointTables(*ed, kPerTable, [](int t) { return kz::Vec2{120.0 * t, 0.0}; });
        kz::installPointTableRefresh();
        for (const auto& [key, value] : ed->doc.meta)
            if (key.rfind("PTAB:", 0) == 0) tables.push_back(std::atoi(key.c_str() + 5));
        ASSERT_EQ(tables.size(), size_t(kTables));
        // Sorted by id, which follows the groups' order.
        std::sort(tables.begin(), tables.end());
        ASSERT_GT(ed->doc.points.size(), kz::kUndoPointChunkSize);
        ASSERT_GT(ed->doc.meta.at("TABELA:" + std::to_string(tables[0])).size(), kz::kUndoSharedPropertyBytes);
    }

    Picture picture() {
        Picture p;
        p.doc = ed->doc;
        for (const kz::Box& r : kRects) {
            std::vector<int32_t> hits;
            ed->queryPointRect(r, hits);
            p.pointHits.push_back(hits);
            ed->queryRect(r, hits);
            p.entityHits.push_back(hits);
        }
        return p;
    }

    void expectSame(const Picture& want, const std::string& where) {
        SCOPED_TRACE(where);
        const kz::Document& doc = ed->doc;
        ASSERT_EQ(doc.points.size(), want.doc.points.size());
        for (size_t i = 0; i < doc.points.size(); ++i)
            ASSERT_TRUE(kz::cogoPointsEqual(doc.points[i], want.doc.points[i])) << "point " << i;
        EXPECT_EQ(doc.meta, want.doc.meta);
        ASSERT_EQ(doc.entities.size(), want.doc.entities.size());
        for (size_t i = 0; i < doc.entities.size(); ++i)
            ASSERT_TRUE(kz::entitiesEqual(doc.entities[i], want.doc.entities[i])) << "entity " << i;
        EXPECT_EQ(doc.nextId, want.doc.nextId);
        // Every table shows the rows its points give, as stored in the definition.
        for (int t = 0; t < kTables; ++t) {
            std::vector<std::vector<std::string>> rows;
            const std::string hash = kz::pointTableRows(*ed, "G" + std::to_string(t), 3, rows);
            EXPECT_EQ(doc.meta.at("PTAB:" + std::to_string(tables[size_t(t)])), "G" + std::to_string(t) + "|3|" + hash);
        }
        const Picture now = picture();
        EXPECT_EQ(now.pointHits, want.pointHits);
        EXPECT_EQ(now.entityHits, want.entityHits);
        // The same queries against an index built from nothing over the same drawing.
        kz::Editor fresh;
        fresh.doc = want.doc;
        for (size_t k = 0; k < std::size(kRects); ++k) {
            std::vector<int32_t> hits;
            fresh.queryPointRect(kRects[k], hits);
            EXPECT_EQ(hits, want.pointHits[k]) << "rectangle " << k;
            fresh.queryRect(kRects[k], hits);
            EXPECT_EQ(hits, want.entityHits[k]) << "rectangle " << k;
        }
    }

    void moveSelected(std::vector<int32_t> ids, const std::string& by) {
        ed->selection = {ids.begin(), ids.end()};
        answer({"MOVER", "0,0", by});
        ASSERT_FALSE(running());
    }

    int32_t pointId(size_t index) const { return ed->doc.points[index].id; }

    std::vector<int32_t> tables;
};

TEST_F(PointTableUndo, UndoAndRedoGiveBackEveryStateAcrossEditsUnderTheTables) {
    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"a point moved", [this] { moveSelected({pointId(4)}, "@0.25,0"); }},
        {"a point edited in the spreadsheet",
         [this] {
             ed->pushUndo();
             ed->doc.points[2100].elevation = 55.5;
             ed->markChanged();
             kz::refreshPointTables(*ed);
         }},
        {"a point erased",
         [this] {
             ed->selection = {pointId(10)};
             answer({"APAGAR"});
         }},
        {"points of three tables moved together",
         [this] {
             moveSelected({pointId(1), pointId(2500), pointId(5900)}, "@-1.5,2");
         }},
        {"a group of edits in one step",
         [this] {
             ed->pushUndo();
             ed->doc.points[3].description = "ARV";
             ed->doc.points[4100].northing += 7;
             ed->doc.points[5999].number = 99999; // leaves its group: that table loses a row
             ed->markChanged();
             kz::refreshPointTables(*ed);
         }},
    };
    std::vector<Picture> states{picture()};
    for (const Step& step : steps) {
        const size_t depth = ed->undoStack.size();
        step.edit();
        ASSERT_EQ(ed->undoStack.size(), depth + 1) << step.what;
        states.push_back(picture());
    }
    // Each edit changed what it says: the drawing differs from the state before it.
    for (size_t k = 1; k < states.size(); ++k) {
        const kz::Document &a = states[k - 1].doc, &b = states[k].doc;
        bool differs = a.points.size() != b.points.size() || a.meta != b.meta;
        for (size_t i = 0; !differs && i < a.points.size(); ++i)
            differs = !kz::cogoPointsEqual(a.points[i], b.points[i]);
        EXPECT_TRUE(differs) << steps[k - 1].what;
    }
    for (size_t k = std::size(steps); k-- > 0;) {
        ed->undo();
        expectSame(states[k], std::string("undo of ") + steps[k].what);
    }
    for (size_t k = 0; k < std::size(steps); ++k) {
        ed->redo();
        expectSame(states[k + 1], std::string("redo of ") + steps[k].what);
    }
    // Back two steps and a new edit: the redo side goes, the undo side still gives back its states.
    ed->undo();
    ed->undo();
    moveSelected({pointId(3000)}, "@0,0.5");
    const Picture branched = picture();
    ed->undo();
    expectSame(states[std::size(steps) - 2], "undo of the edit after two undos");
    ed->redo();
    expectSame(branched, "redo of the edit after two undos");
}

// A move of one point copies one chunk of points and the one definition that changed; every other
// chunk and definition is the block the step before holds.
TEST_F(PointTableUndo, AnEditOfOnePointSharesTheRestWithTheStepBefore) {
    ed->pushUndo();
    moveSelected({pointId(5000)}, "@0.25,0"); // its own step holds the drawing before the move
    ed->pushUndo();                           // after the move and the tables' refresh
    ASSERT_EQ(ed->undoStack.size(), 3u);
    const kz::UndoSnapshot &before = ed->undoStack[0], &after = ed->undoStack[1], &now = ed->undoStack[2];
    ASSERT_EQ(now.pointChunks.size(), 2u);
    EXPECT_EQ(now.pointChunks[0], after.pointChunks[0]);
    EXPECT_NE(now.pointChunks[1], after.pointChunks[1]);
    EXPECT_EQ(after.pointChunks, before.pointChunks); // nothing changed between those two
    ASSERT_EQ(now.largeProperties.size(), after.largeProperties.size());
    int copied = 0;
    for (size_t k = 0; k < now.largeProperties.size(); ++k) {
        EXPECT_EQ(now.largeProperties[k].first, after.largeProperties[k].first);
        copied += now.largeProperties[k].second != after.largeProperties[k].second;
    }
    EXPECT_EQ(copied, 1); // the definition of the table of that point
    EXPECT_TRUE(now.document.points.empty());
    for (const auto& [key, value] : now.largeProperties) EXPECT_TRUE(now.document.meta.at(key).empty()) << key;
    // The estimate counts what was copied: one chunk of points and one definition, not all.
    EXPECT_LT(now.estimatedBytes, before.estimatedBytes);
    EXPECT_LT(after.estimatedBytes, now.estimatedBytes);
}

// The drawing opened from its file in a second tab: its first edit shares with what the open took
// instead of copying the drawing, U and REFAZER write over the live entity list only the chunks
// the edit changed, and each state is given back exactly, in that tab and in the first one, whose
// own step is undone between them.
TEST_F(PointTableUndo, AnEditAfterAnOpenAndItsUndoCostWhatTheyChangeInEitherTab) {
    TempFolder folder;
    const std::string path = folder / "tabelas.kzd";
    ASSERT_TRUE(ed->saveDrawing(path));
    ASSERT_TRUE(ed->undoStack.empty());
    const Picture sceneBefore = picture();
    moveSelected({pointId(7)}, "@0,1");
    ASSERT_EQ(ed->undoStack.size(), 1u);
    const uint64_t wholeCopy = ed->undoStack[0].estimatedBytes; // a first step with nothing to share
    const Picture sceneMoved = picture();

    ASSERT_TRUE(ed->openDrawing(path));
    ASSERT_EQ(ed->tabStrip.current, 1);
    ASSERT_TRUE(ed->undoStack.empty());
    const Picture opened = picture();
    moveSelected({pointId(4)}, "@0.25,0");
    ASSERT_EQ(ed->undoStack.size(), 1u);
    EXPECT_LT(ed->undoStack[0].estimatedBytes * 20, wholeCopy) << "the first step after the open copied the drawing";
    const Picture moved = picture();

    const auto writes = [this](const char* command) {
        const uint64_t name = ed->doc.entities.trackingName();
        const uint64_t mark = ed->doc.entities.readerMark();
        answer({command});
        std::vector<size_t> written;
        ed->doc.entities.chunksReachedSince(mark, written);
        EXPECT_EQ(ed->doc.entities.trackingName(), name) << command << " put another entity list in place";
        return written.size();
    };
    const size_t chunks = (ed->doc.entities.size() + kz::kUndoChunkSize - 1) / kz::kUndoChunkSize;
    EXPECT_LE(writes("U"), 2u) << "of " << chunks << " chunks";
    expectSame(opened, "undo of the first edit after the open");
    EXPECT_LE(writes("REFAZER"), 2u) << "of " << chunks << " chunks";
    expectSame(moved, "redo of the first edit after the open");
    // A line drawn is added to the entity grid as it stands, not built into it again; its undo
    // leaves it out, its redo adds it back.
    const kz::SpatialIndex& grid = ed->pickIndex->entityGrid;
    const size_t listed = grid.cellItems.size();
    answer({"LINHA", "10,-150", "60,-150", ""});
    ASSERT_FALSE(running());
    const Picture lined = picture();
    EXPECT_EQ(grid.cellItems.size(), listed) << "the grid was built again for one line";
    expectSame(lined, "a line drawn");
    answer({"U"});
    expectSame(moved, "undo of the line");
    answer({"REFAZER"});
    expectSame(lined, "redo of the line");
    answer({"U"});
    expectSame(moved, "the line undone again");

    ed->switchTab(0);
    expectSame(sceneMoved, "the first tab shown again");
    answer({"U"});
    expectSame(sceneBefore, "undo in the first tab");
    answer({"REFAZER"});
    expectSame(sceneMoved, "redo in the first tab");
    moveSelected({pointId(5000)}, "@1,1");
    const Picture sceneTwice = picture();

    ed->switchTab(1);
    expectSame(moved, "the opened tab shown again");
    answer({"U"});
    expectSame(opened, "undo after the tabs were switched");
    answer({"REFAZER"});
    expectSame(moved, "redo after the tabs were switched");
    moveSelected({pointId(4)}, "@0.25,0");
    const Picture movedTwice = picture();
    answer({"U"});
    expectSame(moved, "undo of the second edit in the opened tab");
    answer({"REFAZER"});
    expectSame(movedTwice, "redo of the second edit in the opened tab");

    ed->switchTab(0);
    expectSame(sceneTwice, "the first tab after the other's edits");
    answer({"U"});
    expectSame(sceneMoved, "undo of the first tab's second edit");
    answer({"U"});
    expectSame(sceneBefore, "undo of the first tab's first edit");

    // A drawing opened again and closed unedited takes the copy the open made along with it.
    ASSERT_TRUE(ed->openDrawing(path));
    EXPECT_FALSE(ed->undoBaseline.empty());
    ASSERT_TRUE(ed->closeTab(ed->tabStrip.current, true));
    EXPECT_TRUE(ed->undoBaseline.empty()) << "the closed drawing's baseline stayed";
    ASSERT_EQ(ed->tabStrip.current, 1); // its neighbour: the drawing opened first
    expectSame(movedTwice, "the tab shown after the other was closed");
    moveSelected({pointId(7)}, "@0,1");
    answer({"U"});
    expectSame(movedTwice, "an edit undone after the other tab was closed");
}

} // namespace
} // namespace kztest
