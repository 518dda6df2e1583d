/*
 * Checks the undo and redo of an editor by pushing snapshots of small drawings, changing the
 * drawing and comparing what comes back. Two things are tested side by side: the restored content,
 * through bitwise equality helpers, and the sharing between snapshots, through the addresses of
 * the blocks they hold. Entities and points sit in chunks, surface geometry and large properties
 * in blocks of their own, and a later snapshot reuses a block whose content has not changed. Many
 * expected numbers follow from the 256-entity chunk and from the ids addEntity hands out, so
 * changes to either ripple through the tables.
 */
#include "core/document/editor/undo_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/host/host.h"

using namespace kz;

namespace {

// Keeps the last title the editor sent, so a test can read the window caption as a plain string.
struct TitleHost : Host {
    std::string title;
    void setTitle(const std::string& t) override { title = t; }
};

// Resets the process-wide state on both sides of each test, so a test neither inherits state from
// an earlier one nor leaves its own behind.
struct UndoTest : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

// The start x doubles as a label: line(5000) starts at x = 5000, so an expectation on
// vertices[0].x tells which line ended up where.
Entity line(double x) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{x, 0, 0}, {x + 1, 1, 0}};
    return e;
}

// In a new document the line at index i starts at x = i and gets id i + 1. Later tests lean on
// both: findEntity(301) is the line starting at x = 300, and id 300 sits at index 299, in chunk 1.
void addLines(Editor& ed, int n) {
    for (int i = 0; i < n; ++i) ed.doc.addEntity(line(i));
}

// A surface of rows x cols vertices with two triangles per cell; lift raises every vertex.
Surface gridSurface(int rows, int cols, double lift) {
    // Heights depend on the row alone and rise by 0.5 per row, so the surface is a tilted plane.
    // With lift 50 the height at y = 4.5 is 50 + 4.5 * 0.5 = 52.25, wherever x lies.
    Surface s;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s.vertices.push_back({double(c), double(r), lift + r * 0.5});
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            // Vertices are stored row by row, so a + cols is the vertex one row up. With cols =
            // 20, r = 1 and c = 2, a is 22 and the cell gives triangles 22, 23, 43 and 22, 43, 42,
            // which share the diagonal 22 to 43.
            int a = r * cols + c;
            s.triangles.insert(s.triangles.end(), {a, a + 1, a + cols + 1, a, a + cols + 1, a + cols});
        }
    // The border and contours are built here because the tests compare and edit them; with no
    // contours the contour cases would have nothing to change.
    s.buildBorder();
    s.buildContours();
    return s;
}

// Returns a bare address, for comparing identity: equal addresses mean two snapshots share the
// block. The result owns nothing, so it is meaningful only while some snapshot still holds that
// block.
const EntityBlock* chunk(const Editor& ed, size_t i) { return ed.undoStack.back().entityChunks[i].get(); }

// Compares sizes first, which keeps b[i] in range. Order counts, and so do ids, since
// entitiesEqual looks at them.
bool sameEntities(const std::vector<Entity>& a, const std::vector<Entity>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!entitiesEqual(a[i], b[i])) return false;
    return true;
}

} // namespace

// Follows the four chunks of one drawing through an append, an edit and an insertion. The older
// snapshots stay on the stack throughout, so their blocks stay alive and a new block cannot turn
// up at an old address.
TEST_F(UndoTest, EntitiesAreCutIntoChunksThatLaterSnapshotsShare) {
    Editor ed;
    addLines(ed, 1000);
    ed.pushUndo();
    const UndoSnapshot& first = ed.undoStack.back();
    // 1000 entities make three full chunks of 256, which is 768, and a last one of 232.
    ASSERT_EQ(first.entityChunks.size(), 4u);
    EXPECT_EQ(first.entityChunks[0]->size(), 256u);
    EXPECT_EQ(first.entityChunks[3]->size(), 232u);
    // The entities live in the chunks alone; the document inside the snapshot carries an empty
    // list, so nothing is stored twice.
    EXPECT_TRUE(first.document.entities.empty());
    std::vector<const EntityBlock*> before;
    for (size_t i = 0; i < 4; ++i) before.push_back(chunk(ed, i));

    // Appending copies the last chunk only.
    ed.doc.addEntity(line(5000));
    ed.pushUndo();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(chunk(ed, i), before[i]) << i;
    EXPECT_NE(chunk(ed, 3), before[3]);
    EXPECT_EQ(chunk(ed, 3)->size(), 233u);
    // The expected addresses are brought up to date after each step, so the next comparison is
    // against the previous snapshot and not the first.
    before[3] = chunk(ed, 3);

    // Changing entity 10 copies chunk 0 alone.
    ed.doc.entities[10].move({0.5, 0});
    ed.pushUndo();
    EXPECT_NE(chunk(ed, 0), before[0]);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(chunk(ed, i), before[i]) << i;
    EXPECT_EQ((*chunk(ed, 0))[10].vertices[0].x, 10.5);
    before[0] = chunk(ed, 0);

    // Inserting at the front shifts every later entity.
    ed.doc.entities.insert(ed.doc.entities.begin(), line(-1));
    ed.pushUndo();
    // The new line takes index 0, so chunk 0 now ends with the old entity 254 and pushes 255 into
    // chunk 1, and so on down the list. The total is 1002, hence 768 plus 234 in the last chunk.
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(chunk(ed, i), before[i]) << i;
    EXPECT_EQ(ed.undoStack.back().entityChunks.size(), 4u);
    EXPECT_EQ(chunk(ed, 3)->size(), 234u);
}

// Covers the case where the undo stack is empty and the only snapshot to share with is on the redo
// stack, which the same push then empties. Sharing must therefore be settled before the redo
// snapshots are let go.
TEST_F(UndoTest, AfterAnUndoThePushSharesWithTheSnapshotOnTheRedoStack) {
    Editor ed;
    addLines(ed, 600);
    ed.pushUndo();
    // 600 lines fall into chunks of 256, 256 and 88, so index 599 is in chunk 2.
    ed.doc.entities[599].move({1, 1});
    ed.undo();
    ASSERT_EQ(ed.redoStack.size(), 1u);
    // Addresses are noted now because the next push empties the redo stack. Afterwards they are
    // only compared, never followed.
    std::vector<const EntityBlock*> redoChunks;
    for (const auto& c : ed.redoStack.back().entityChunks) redoChunks.push_back(c.get());

    // The document now equals the undone state except in chunk 2; the redo snapshot holds the
    // moved entity, the undo stack is empty, so chunks 0 and 1 come from the redo snapshot.
    ed.pushUndo();
    EXPECT_TRUE(ed.redoStack.empty());
    const UndoSnapshot& s = ed.undoStack.back();
    EXPECT_EQ(s.entityChunks[0].get(), redoChunks[0]);
    EXPECT_EQ(s.entityChunks[1].get(), redoChunks[1]);
    EXPECT_NE(s.entityChunks[2].get(), redoChunks[2]);
}

// Makes three kinds of change between push and undo, an erased entity, an edited text and a layer
// colour, so both the chunked entities and the rest of the document have to come back.
TEST_F(UndoTest, UndoAndRedoRestoreEqualDocumentsAndEmptyTheSelection) {
    Editor ed;
    addLines(ed, 300);
    ed.doc.ensureLayer("MURO", 3);
    // A full copy made before the push, independent of the editor, so the comparison does not rely
    // on the snapshot being tested.
    std::vector<Entity> original = ed.doc.entities;
    ed.pushUndo();
    // Erasing index 5 shifts every later entity down by one, so the next line edits what was
    // entity 201 before the erase.
    ed.doc.eraseObject(ed.doc.entities[5].id);
    ed.doc.entities[200].text = "mudou";
    ed.doc.layers.back().color = 5;
    std::vector<Entity> changed = ed.doc.entities;
    // Undo replaces the document, and an id that was selected may no longer exist in the restored
    // one, so the selection must end up empty.
    ed.selection = {1, 2};

    ed.undo();
    EXPECT_TRUE(sameEntities(ed.doc.entities, original));
    EXPECT_EQ(ed.doc.findLayer("MURO")->color, 3);
    EXPECT_TRUE(ed.selection.empty());
    EXPECT_TRUE(ed.documentReplaced);
    EXPECT_EQ(ed.history.back(), "Desfeito.");

    ed.selection = {3};
    ed.redo();
    EXPECT_TRUE(sameEntities(ed.doc.entities, changed));
    EXPECT_EQ(ed.doc.findLayer("MURO")->color, 5);
    EXPECT_TRUE(ed.selection.empty());
    EXPECT_EQ(ed.history.back(), "Refeito.");
    // An undo followed by a redo puts the stacks back as they were after the push: one snapshot to
    // undo, none to redo.
    EXPECT_EQ(ed.undoStack.size(), 1u);
    EXPECT_TRUE(ed.redoStack.empty());

    // The restored document shares nothing with the snapshots.
    ed.undo();
    // Writes into the restored list. If it still used the block of the redo snapshot, the 99 would
    // show up there in place of the 0 that was recorded.
    ed.doc.entities[0].vertices[0].x = 99;
    EXPECT_EQ(ed.redoStack.back().entityChunks[0]->at(0).vertices[0].x, 0);
}

TEST_F(UndoTest, EmptyStacksSayNothingToDoAndChangeNothing) {
    Editor ed;
    addLines(ed, 3);
    // Both values are read after the lines were added, so any difference later comes from the undo
    // and redo calls alone.
    uint64_t revision = ed.revision, stamp = ed.documentStamp;
    ed.undo();
    EXPECT_EQ(ed.history.back(), "Nada para desfazer.");
    ed.redo();
    EXPECT_EQ(ed.history.back(), "Nada para refazer.");
    EXPECT_EQ(ed.doc.entities.size(), 3u);
    EXPECT_EQ(ed.revision, revision);
    EXPECT_FALSE(ed.modified);
    EXPECT_GT(ed.documentStamp, stamp); // printing advances the stamps, the drawing is unchanged
}

TEST_F(UndoTest, PushMarksModifiedAndUndoAndRedoSayWhetherTheDrawingDiffersFromTheSavedOne) {
    Editor ed;
    TitleHost host;
    ed.host = &host;
    // Read before the push, so that the checks below can ask for a step of exactly one in each
    // counter.
    uint64_t revision = ed.revision, doc = ed.documentStamp, disp = ed.displayStamp;
    ed.pushUndo(); // even when nothing changes afterwards
    EXPECT_TRUE(ed.modified);
    EXPECT_EQ(ed.revision, revision + 1);
    EXPECT_EQ(ed.documentStamp, doc + 1);
    EXPECT_EQ(ed.displayStamp, disp + 1);
    EXPECT_EQ(host.title, "Gardelmoran 3D - Desenho1 *");

    // Undo goes back to the drawing as it was made (not modified), redo to the changed one.
    ed.undo();
    EXPECT_FALSE(ed.modified);
    EXPECT_EQ(host.title, "Gardelmoran 3D - Desenho1");
    ed.redo();
    EXPECT_TRUE(ed.modified);
    EXPECT_EQ(host.title, "Gardelmoran 3D - Desenho1 *");
    // Once saved, every step differs from the drawing in the file.
    ed.markSaved();
    // The save marked the state reached by the redo, so stepping back from it counts as modified
    // and returning to it does not. Before the save it was the other way round.
    ed.undo();
    EXPECT_TRUE(ed.modified);
    ed.redo();
    EXPECT_FALSE(ed.modified);
    // Two undo and redo pairs have passed, and the revision is again the one the push gave it.
    // That is what lets the modified flag recognise the saved state when the user comes back to
    // it.
    EXPECT_EQ(ed.revision, revision + 1);

    // Once the drawing has a path, the title shows it in place of the default name, and the push
    // is what refreshes the title.
    ed.doc.filePath = "C:\\obras\\lote.kzd";
    ed.pushUndo();
    EXPECT_EQ(host.title, "Gardelmoran 3D - C:\\obras\\lote.kzd *");
}

// The path belongs to the drawing that is open, not to the recorded content. If undo restored it,
// the drawing would point at original.kzd again after it had been saved as copia.kzd.
TEST_F(UndoTest, UndoAndRedoKeepTheFileOfTheLiveDrawing) {
    Editor ed;
    ed.doc.filePath = "/obras/original.kzd";
    ed.doc.recoveryNumber = 4;
    addLines(ed, 2);
    ed.pushUndo();
    ed.doc.addEntity(line(7));
    // Save As: the drawing now lives in another file.
    ed.doc.filePath = "/obras/copia.kzd";
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 2u);
    EXPECT_EQ(ed.doc.filePath, "/obras/copia.kzd");
    // The number is 4 at every moment of this test, so this shows that replacing the document does
    // not lose it.
    EXPECT_EQ(ed.doc.recoveryNumber, 4);
    ed.redo();
    EXPECT_EQ(ed.doc.entities.size(), 3u);
    EXPECT_EQ(ed.doc.filePath, "/obras/copia.kzd");
}

// Follows the heavy part of three surfaces, their geometry, contours and grid, through pushes that
// do not touch it and then through one rebuild.
TEST_F(UndoTest, SurfacesShareHeavyBlocksAcrossSnapshotsAndUndoRestoresThem) {
    Editor ed;
    ed.doc.surfaces.push_back(gridSurface(20, 20, 100));
    ed.doc.surfaces.push_back(gridSurface(20, 20, 100)); // equal heavy data
    ed.doc.surfaces.push_back(gridSurface(10, 10, 50));
    ed.doc.assignIds();
    ed.pushUndo();
    const UndoSnapshot& s0 = ed.undoStack.back();
    ASSERT_EQ(s0.surfaceHeavy.size(), 3u);
    EXPECT_EQ(s0.surfaceHeavy[0], s0.surfaceHeavy[1]) << "equal surfaces of one drawing share one block";
    EXPECT_NE(s0.surfaceHeavy[0], s0.surfaceHeavy[2]);
    // The snapshot's own surfaces are stripped: lists empty, grid columns 0 and grid cell 1.0. The
    // data is found only in the heavy blocks, at the same index as the surface.
    EXPECT_TRUE(s0.document.surfaces[0].vertices.empty());
    EXPECT_EQ(s0.document.surfaces[0].gridCell, 1.0);
    EXPECT_EQ(s0.document.surfaces[0].gridColumns, 0);
    // The live surfaces still have their data after the copy.
    EXPECT_EQ(ed.doc.surfaces[0].vertices.size(), 400u);
    EXPECT_GT(ed.doc.surfaces[0].gridColumns, 0);
    EXPECT_FALSE(ed.doc.surfaces[0].contours.empty());
    // Shared pointers keep both blocks alive for the rest of the test, and the copy in big is the
    // 1 in the use count below.
    std::shared_ptr<SurfHeavy> big = s0.surfaceHeavy[0], small = s0.surfaceHeavy[2];

    for (int k = 0; k < 4; ++k) {
        ed.doc.addEntity(line(k));
        ed.pushUndo();
        EXPECT_EQ(ed.undoStack.back().surfaceHeavy[0], big);
        EXPECT_EQ(ed.undoStack.back().surfaceHeavy[2], small);
    }
    EXPECT_EQ(big.use_count(), 1 + 2 * 5); // this test's copy and two entries in each of 5 snapshots

    // Rebuild surface 2 with new heights: undo brings the old heights back with their contours
    // and grid, the new ones go to the redo stack in a new block, and redo brings them back.
    ed.pushUndo();
    ed.doc.surfaces[2] = gridSurface(10, 10, 60);
    double z = 0;
    // At y = 4.5 the plane stands 2.25 above its lift: 62.25 for the new surface and 52.25 for the
    // old one. The limits 59 and 55 tell the two apart with room to spare.
    ASSERT_TRUE(ed.doc.surfaces[2].elevationAt({4.5, 4.5}, z));
    EXPECT_GT(z, 59);
    ed.undo();
    // The undo records the live drawing for redo. Surface 2 was rebuilt and needs a new block,
    // while surface 0 is unchanged and still uses the first one.
    EXPECT_NE(ed.redoStack.back().surfaceHeavy[2], small);
    EXPECT_EQ(ed.redoStack.back().surfaceHeavy[0], big);
    ASSERT_TRUE(ed.doc.surfaces[2].elevationAt({4.5, 4.5}, z));
    EXPECT_LT(z, 55);
    EXPECT_TRUE(snapshotPartsEqual(ed.doc.surfaces[2], *small));
    // 20 by 20 vertices give 19 by 19 cells, each with two triangles of three indices, so 2166 in
    // all.
    EXPECT_EQ(ed.doc.surfaces[0].triangles.size(), 19u * 19u * 6u);
    ed.redo();
    ASSERT_TRUE(ed.doc.surfaces[2].elevationAt({4.5, 4.5}, z));
    EXPECT_GT(z, 59);
    EXPECT_EQ(ed.doc.surfaces[0].contours.size(), gridSurface(20, 20, 100).contours.size());
}

// A table of single changes to one surface, each compared with the block recorded before it. A
// wrong "equal" would make a snapshot share a block that no longer matches the drawing, so even a
// change of 1e-9 in one height must count.
TEST_F(UndoTest, HeavyComparisonLooksAtTheDataThatDefinesTheSurface) {
    Surface s = gridSurface(6, 6, 10);
    Editor ed;
    ed.doc.surfaces.push_back(s);
    ed.pushUndo();
    const SurfHeavy& h = *ed.undoStack.back().surfaceHeavy[0];
    EXPECT_TRUE(snapshotPartsEqual(s, h));

    struct Case {
        const char* what;
        void (*change)(Surface&);
        // True marks a change the comparison leaves out: the contour's box, the grid cell list and
        // the display switch. Swapping two corners of a triangle is expected to differ, since the
        // index order is compared and not the shape.
        bool equal;
    };
    const Case cases[] = {
        {"vertex z", [](Surface& x) { x.vertices[3].z += 1e-9; }, false},
        {"triangle", [](Surface& x) { std::swap(x.triangles[0], x.triangles[1]); }, false},
        {"border", [](Surface& x) { x.borderEdges.pop_back(); }, false},
        {"contour level", [](Surface& x) { x.contours[0].level += 0.5; }, false},
        {"contour major", [](Surface& x) { x.contours[0].major = !x.contours[0].major; }, false},
        {"contour point", [](Surface& x) { x.contours[0].points[0].x += 1; }, false},
        {"grid origin", [](Surface& x) { x.gridOriginX += 1; }, false},
        {"grid rows", [](Surface& x) { x.gridRows += 1; }, false},
        {"contour box", [](Surface& x) { x.contours[0].minX -= 5; }, true},
        {"grid cell list", [](Surface& x) { x.gridCells.items.push_back(7); }, true},
        {"display switch", [](Surface& x) { x.showTriangles = !x.showTriangles; }, true},
    };
    // The contour cases index contours[0] and its first point, so the test has to stop here if
    // none were built.
    ASSERT_FALSE(s.contours.empty());
    for (const Case& c : cases) {
        // Each case starts from a new copy, so exactly one difference is in play.
        Surface t = s;
        c.change(t);
        EXPECT_EQ(snapshotPartsEqual(t, h), c.equal) << c.what;
    }
}

// Changes one member at a time and expects inequality. A member left out of entitiesEqual would
// let an edited chunk pass as unchanged, and the edit would be missing from the history; a new
// Entity member needs a row here too.
TEST_F(UndoTest, EntityEqualityComparesEveryMember) {
    Entity base = makeEntity(EntHatch, "A");
    base.vertices = {{1, 2, 3}};
    // The base needs one vertex and a loop of at least two points, because the cases write to
    // vertices[0] and loops[0][1].
    base.loops = {{{0, 0}, {1, 0}, {1, 1}}};
    struct Case {
        const char* what;
        void (*change)(Entity&);
    };
    const Case cases[] = {
        {"type", [](Entity& e) { e.type = EntLine; }},
        {"id", [](Entity& e) { e.id = 4; }},
        {"layer", [](Entity& e) { e.layer = "B"; }},
        {"color", [](Entity& e) { e.color = 1; }},
        {"vertex", [](Entity& e) { e.vertices[0].z = 4; }},
        {"closed", [](Entity& e) { e.closed = true; }},
        {"radius", [](Entity& e) { e.radius = 1; }},
        {"angle2", [](Entity& e) { e.angle2 = 1; }},
        {"text", [](Entity& e) { e.text = "x"; }},
        {"height", [](Entity& e) { e.height = 1; }},
        {"rotation", [](Entity& e) { e.rotation = 1; }},
        {"style", [](Entity& e) { e.style = 1; }},
        {"lineweight", [](Entity& e) { e.lineweight = 35; }},
        {"group", [](Entity& e) { e.group = 2; }},
        {"linetype", [](Entity& e) { e.linetype = "DASHED"; }},
        {"linetype scale", [](Entity& e) { e.linetypeScale = 2; }},
        {"loop point", [](Entity& e) { e.loops[0][1].y = 0.5; }},
        {"loop count", [](Entity& e) { e.loops.push_back({}); }},
        {"origin", [](Entity& e) { e.origin.y = 1; }},
        {"dim style", [](Entity& e) { e.dimStyle = "D"; }},
        {"NaN radius", [](Entity& e) { e.radius = std::nan(""); }},
        {"negative zero rotation", [](Entity& e) { e.rotation = -0.0; }},
        {"negative zero origin", [](Entity& e) { e.origin.x = -0.0; }},
    };
    EXPECT_TRUE(entitiesEqual(base, base));
    for (const Case& c : cases) {
        Entity e = base;
        c.change(e);
        EXPECT_FALSE(entitiesEqual(base, e)) << c.what;
        // Comparing with a copy matters for the special values: NaN == NaN is false and -0.0 ==
        // 0.0 is true, so plain == would get both kinds of case wrong.
        EXPECT_TRUE(entitiesEqual(e, Entity(e))) << c.what; // a NaN is the same NaN
    }
}

TEST_F(UndoTest, TheStackKeepsFiftySnapshots) {
    Editor ed;
    addLines(ed, 2);
    // Each push records x = i, so the value names the snapshot. 51 pushes are one more than the
    // stack keeps.
    for (int i = 0; i < 51; ++i) {
        ed.doc.entities[0].vertices[0].x = i;
        ed.pushUndo();
    }
    ASSERT_EQ(ed.undoStack.size(), 50u);
    // The oldest (x = 0) went; the oldest left recorded x = 1.
    EXPECT_EQ(ed.undoStack.front().entityChunks[0]->at(0).vertices[0].x, 1);
    EXPECT_EQ(ed.undoStack.back().entityChunks[0]->at(0).vertices[0].x, 50);
}

// Checks lower bounds on the byte estimate, since the budget can only drop snapshots by what they
// are counted to hold. Content that is shared counts in the snapshot that first copied it; content
// that is copied counts again in the next.
TEST_F(UndoTest, TheEstimateCountsWhatEachSnapshotCopied) {
    Editor ed;
    ed.pushUndo();
    // The cost of a snapshot of an empty drawing, taken off every case so that only the added
    // content is measured.
    const uint64_t plain = ed.undoStack.back().estimatedBytes;

    struct Case {
        const char* what;
        uint64_t bytes; // at least what the change adds to every snapshot, or to the first alone
        void (*change)(Document&);
        bool shared = false; // the next snapshot shares it with the first instead of copying it
    };
    const Case cases[] = {
        {"block entities", 100000 * sizeof(Vec3),
         [](Document& d) {
             BlockDef b;
             b.name = "GRANDE";
             Entity p = makeEntity(EntPolyline, "0");
             p.vertices.assign(100000, Vec3{1, 2, 3});
             b.entities.push_back(p);
             d.blocks.push_back(b);
         }},
        {"sheet views", 2000 * sizeof(SheetView),
         [](Document& d) {
             d.sheets.emplace_back();
             d.sheets.back().views.assign(2000, SheetView{});
         }},
        {"alignment", 50000 * sizeof(Vec2),
         [](Document& d) {
             d.alignments.emplace_back();
             d.alignments.back().pis.assign(50000, Vec2{1, 1});
         }},
        {"surface breaklines", 40000 * sizeof(Vec3),
         [](Document& d) {
             d.surfaces.emplace_back();
             d.surfaces.back().breaklines.assign(1, std::vector<Vec3>(40000));
         }},
        {"point descriptions", 1000 * (sizeof(CogoPoint) + 200),
         [](Document& d) {
             for (int i = 0; i < 1000; ++i) d.points.push_back({i, 0, 0, 0, std::string(200, 'd'), 0});
         },
         true},
        {"properties", 100 * 1000,
         [](Document& d) {
             // 100 values of 1000 characters stay in the document's own table and are copied on
             // each push. The next case uses values of exactly kUndoSharedPropertyBytes, the size
             // from which a property is shared.
             for (int i = 0; i < 100; ++i) d.meta[std::to_string(1000 + i)] = std::string(1000, 'v');
         }},
        {"large properties", 20 * kUndoSharedPropertyBytes,
         [](Document& d) {
             for (int i = 0; i < 20; ++i) d.meta[std::to_string(1000 + i)] = std::string(kUndoSharedPropertyBytes, 'v');
         },
         true},
        {"corridors", 1000 * sizeof(Corridor), [](Document& d) { d.corridors.resize(1000); }},
    };
    for (const Case& c : cases) {
        // A new editor per case, so its first push has no earlier snapshot to share with and must
        // count the content in full.
        Editor e;
        c.change(e.doc);
        e.pushUndo();
        EXPECT_GE(e.undoStack.back().estimatedBytes, plain + c.bytes) << c.what;
        e.pushUndo();
        // The second push sees an unchanged drawing. For shared content its estimate falls below
        // the first case's bound; for the rest it must reach that bound again.
        if (c.shared) EXPECT_LT(e.undoStack.back().estimatedBytes, plain + c.bytes) << c.what;
        else EXPECT_GE(e.undoStack.back().estimatedBytes, plain + c.bytes) << c.what; // copied again
    }
}

// Block entities are not cut into chunks, so each push copies them whole and the byte budget, not
// the count of snapshots, decides how many stay.
TEST_F(UndoTest, TheBudgetBoundsSnapshotsHoldingLargeBlocks) {
    Editor ed;
    ed.undoBudgetMB = 10; // below the floor: 50 MiB
    BlockDef b;
    b.name = "NUVEM";
    Entity p = makeEntity(EntPolyline, "0");
    p.vertices.assign(1000000, Vec3{1, 2, 3}); // 24 MB, copied into every snapshot
    b.entities.push_back(std::move(p));
    ed.doc.blocks.push_back(std::move(b));
    ed.pushUndo();
    ed.pushUndo();
    // The floor of 50 MiB is 52,428,800 bytes. Two snapshots of about 24 million bytes fit, at 48
    // million; a third would bring 72 million, so the oldest goes.
    EXPECT_EQ(ed.undoStack.size(), 2u);
    ed.pushUndo();
    EXPECT_EQ(ed.undoStack.size(), 2u);

    // A snapshot alone above the budget stays.
    ed.doc.blocks[0].entities[0].vertices.resize(2300000);
    // 2,300,000 vertices of 24 bytes are about 55.2 million bytes, over the budget on their own.
    // The older snapshots go, but the newest is kept, or the last change could not be undone.
    ed.pushUndo();
    ASSERT_EQ(ed.undoStack.size(), 1u);
    EXPECT_GT(ed.undoStack.back().estimatedBytes, 52428800u);
}

// Builds a snapshot by hand to reach shapes a push in these tests does not make: short chunks in
// the middle, a null block and a surplus block.
TEST_F(UndoTest, RestoreReassemblesChunksAndSkipsMissingSurfaceBlocks) {
    UndoSnapshot s;
    s.document.surfaces.resize(2);
    // Chunks of 3 and 2 show that the restore joins them by their actual sizes and does not assume
    // 256. Index 4 is then the second entity of the second chunk, starting at x = 2.
    s.entityChunks.push_back(std::make_shared<EntityBlock>(std::vector<Entity>(3, line(1))));
    s.entityChunks.push_back(std::make_shared<EntityBlock>(std::vector<Entity>(2, line(2))));
    auto h = std::make_shared<SurfHeavy>();
    h->vertices = {{1, 2, 3}};
    h->gridCell = 4;
    // Blocks are matched to surfaces by index. The null leaves surface 0 as it was in the
    // document, the second entry fills surface 1, and the third has no surface and must be
    // ignored.
    s.surfaceHeavy = {nullptr, h, h}; // one entry more than surfaces
    Document d = restoreSnapshot(s);
    ASSERT_EQ(d.entities.size(), 5u);
    EXPECT_EQ(d.entities[4].vertices[0].x, 2);
    EXPECT_TRUE(d.surfaces[0].vertices.empty());
    EXPECT_EQ(d.surfaces[1].vertices.size(), 1u);
    EXPECT_EQ(d.surfaces[1].gridCell, 4);
}

TEST_F(UndoTest, RestoreAppendsPointChunksAndPutsBackLargeProperties) {
    UndoSnapshot s;
    s.document.points.push_back({1, 1, 1, 1, "A", 5}); // a snapshot made whole keeps its own points
    s.pointChunks.push_back(std::make_shared<std::vector<CogoPoint>>(2, CogoPoint{2, 2, 2, 2, "B", 6}));
    // A null chunk is skipped, not counted as points. The result is A, B, B, C: one point from the
    // document, then two and one from the chunks.
    s.pointChunks.push_back(nullptr);
    s.pointChunks.push_back(std::make_shared<std::vector<CogoPoint>>(1, CogoPoint{3, 3, 3, 3, "C", 7}));
    // The snapshot's document keeps the key of a large property with an empty value. The restore
    // fills that entry in place, so the map still has two keys afterwards.
    s.document.meta["TABELA:9"] = "";
    s.document.meta["pequena"] = "fica";
    s.largeProperties.emplace_back("TABELA:9", std::make_shared<std::string>(5000, 't'));
    const Document d = restoreSnapshot(s);
    ASSERT_EQ(d.points.size(), 4u);
    EXPECT_EQ(d.points[0].description, "A");
    EXPECT_EQ(d.points[2].number, 2);
    EXPECT_EQ(d.points[3].description, "C");
    EXPECT_EQ(d.meta.at("TABELA:9"), std::string(5000, 't'));
    EXPECT_EQ(d.meta.at("pequena"), "fica");
    EXPECT_EQ(d.meta.size(), 2u);
}

// Points in chunks of kUndoPointChunkSize: a later snapshot shares each chunk whose points are
// bit for bit the same (a zero's sign and a NaN's bits count) and copies the others; a property
// of the shared size is held once while it does not change.
TEST_F(UndoTest, PointsAndLargePropertiesAreSharedWhileTheyStayTheSame) {
    Editor ed;
    // Two full chunks and one of 10 points, so that a first, a middle and a last chunk can each
    // change alone.
    const size_t n = 2 * kUndoPointChunkSize + 10;
    for (size_t i = 0; i < n; ++i) ed.doc.points.push_back({int32_t(i), double(i), 0, 0, "P", int32_t(i + 1)});
    // One property exactly at the shared size and one a byte above it: both must be held outside
    // the document, which checks that the limit itself is included.
    ed.doc.meta["grande"] = std::string(kUndoSharedPropertyBytes, 'g');
    ed.doc.meta["outra"] = std::string(kUndoSharedPropertyBytes + 1, 'o');
    ed.doc.meta["pequena"] = "p";
    ed.pushUndo();
    struct Case {
        const char* what;
        void (*change)(Document&);
        // One flag per chunk of the new snapshot, so the length of the list is also the expected
        // number of chunks.
        std::vector<bool> chunksShared;
        // Speaks of "grande" alone; "outra" is expected to be shared in every case.
        bool largeShared;
    };
    const Case cases[] = {
        {"nothing", [](Document&) {}, {true, true, true}, true},
        {"an easting in the middle chunk", [](Document& d) { d.points[kUndoPointChunkSize + 3].easting += 1; },
         {true, false, true}, true},
        {"zero's sign", [](Document& d) { d.points[1].northing = -0.0; }, {false, true, true}, true},
        {"a description in the last chunk", [](Document& d) { d.points.back().description = "Q"; },
         {true, true, false}, true},
        {"the file a point came from", [](Document& d) { d.points[kUndoPointChunkSize].source = kSourceUnknown; },
         {true, false, true}, true},
        {"a point appended", [](Document& d) { d.points.push_back({-1, 0, 0, 0, "", 0}); }, {true, true, false}, true},
        {"a point erased at the front",
         [](Document& d) { d.points.erase(d.points.begin()); }, {false, false, false}, true},
        {"one byte of a large property", [](Document& d) { d.meta["grande"][7] = 'h'; }, {true, true, true}, false},
        {"a small property", [](Document& d) { d.meta["pequena"] = "q"; }, {true, true, true}, true},
    };
    // The cases run one after another on the same editor, and each push is compared with the one
    // just before. Their order matters: the appended point makes 11 in the last chunk, and the
    // erase at the front brings it back to 10 while shifting every chunk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(ed.doc);
        ed.pushUndo();
        const UndoSnapshot &a = ed.undoStack[ed.undoStack.size() - 2], &b = ed.undoStack.back();
        ASSERT_EQ(b.pointChunks.size(), c.chunksShared.size());
        for (size_t i = 0; i < c.chunksShared.size(); ++i)
            EXPECT_EQ(b.pointChunks[i] == a.pointChunks[i], bool(c.chunksShared[i])) << "chunk " << i;
        ASSERT_EQ(b.largeProperties.size(), 2u);
        EXPECT_EQ(b.largeProperties[0].first, "grande");
        EXPECT_EQ(b.largeProperties[0].second == a.largeProperties[0].second, c.largeShared);
        EXPECT_EQ(b.largeProperties[1].second, a.largeProperties[1].second); // "outra" never changes
        EXPECT_EQ(b.document.meta.at("pequena"), ed.doc.meta.at("pequena"));
        // What the snapshot holds is the drawing as it was.
        const Document back = restoreSnapshot(b);
        ASSERT_EQ(back.points.size(), ed.doc.points.size());
        // Compared with the bitwise helper, because after the second change a plain comparison
        // would not notice a restored 0.0 in place of -0.0.
        for (size_t i = 0; i < back.points.size(); ++i)
            ASSERT_TRUE(cogoPointsEqual(back.points[i], ed.doc.points[i])) << i;
        EXPECT_EQ(back.meta, ed.doc.meta);
    }
    // The drawing keeps its points and properties whole through every push.
    EXPECT_EQ(ed.doc.meta.at("outra").size(), kUndoSharedPropertyBytes + 1);
    EXPECT_EQ(ed.doc.points.size(), n);
}

// Each change must be seen by itself, as a missed member would leave an edited point in a shared
// chunk.
TEST_F(UndoTest, PointEqualityComparesEveryMemberBitForBit) {
    const CogoPoint p{7, 1.5, 2.5, 3.5, "MURO", 12};
    EXPECT_TRUE(cogoPointsEqual(p, p));
    const double nan = std::nan("");
    CogoPoint q = p;
    q.elevation = nan;
    EXPECT_TRUE(cogoPointsEqual(q, q)); // the same bits give back the same value
    const std::vector<void (*)(CogoPoint&)> changes = {
        [](CogoPoint& x) { x.number = 8; },         [](CogoPoint& x) { x.easting = 1.5000001; },
        [](CogoPoint& x) { x.northing = -2.5; },    [](CogoPoint& x) { x.elevation = 0; },
        [](CogoPoint& x) { x.description = "MUR"; }, [](CogoPoint& x) { x.id = 13; },
        [](CogoPoint& x) { x.source = 1; },          [](CogoPoint& x) { x.record = -1; },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        CogoPoint r = p;
        changes[k](r);
        EXPECT_FALSE(cogoPointsEqual(p, r)) << k;
    }
    CogoPoint zero = p, negative = p;
    // The two values are equal under ==, so only a comparison of the bits tells these points
    // apart.
    zero.easting = 0.0;
    negative.easting = -0.0;
    EXPECT_FALSE(cogoPointsEqual(zero, negative));
}

namespace {

// Returns a copy read through a const Editor, so later edits, undos and redos leave the result
// alone.
std::vector<Entity> entitiesOf(const Editor& ed) { return ed.doc.entities.items(); }

// Gives the block addresses in order, for checking which blocks two snapshots have in common.
std::vector<const EntityBlock*> chunksOf(const UndoSnapshot& s) {
    std::vector<const EntityBlock*> out;
    for (const auto& c : s.entityChunks) out.push_back(c.get());
    return out;
}

// A drawing of 1000 lines (chunks of 256, 256, 256 and 232) after enough checkpoints that the
// entity list trusts its unchanged chunks.
void settledDrawing(Editor& ed) {
    // Leaves three snapshots of the same drawing on the undo stack, with ids 1 to 1000 at indices
    // 0 to 999. Tests may undo into these without changing the content.
    addLines(ed, 1000);
    for (int i = 0; i < 3; ++i) ed.pushUndo();
}

} // namespace

// Edits the settled drawing through each route the table lists and checks two sides: the edit must
// be recorded whichever way it was made, and chunks whose content is the same must still be
// shared. A missed edit would lose history; a needless copy would waste memory.
TEST_F(UndoTest, EditsMadeAnyWayAreRecordedAndOnlyTheirChunksCopied) {
    struct Case {
        const char* what;
        void (*edit)(Editor&);
        std::vector<size_t> copied; // chunk indices not shared with the previous snapshot
        size_t chunks;
    };
    const Case cases[] = {
        {"operator[]",
         [](Editor& ed) {
             ed.doc.entities[10].move({1, 0});
         },
         {0},
         4},
        {"at", [](Editor& ed) { ed.doc.entities.at(600).radius = 3; }, {2}, 4},
        {"back", [](Editor& ed) { ed.doc.entities.back().layer = "MURO"; }, {3}, 4},
        {"iterator", [](Editor& ed) { (ed.doc.entities.begin() + 700)->text = "T"; }, {2}, 4},
        {"loop over all",
         [](Editor& ed) {
             // The loop hands out a writable reference to every entity but changes only id 300, at
             // index 299. Chunks that were merely visited must still be shared.
             for (Entity& e : ed.doc.entities)
                 if (e.id == 300) e.color = 1;
         },
         {1},
         4},
        {"findEntity",
         [](Editor& ed) {
             ed.doc.findEntity(10)->move({0, 2});
         },
         {0},
         4},
        {"transformObject",
         [](Editor& ed) {
             // Id 900 is at index 899, and 899 / 256 is 3.
             ed.doc.transformObject(900, Xform::move({3, 3}));
         },
         {3},
         4},
        {"insert in the middle",
         [](Editor& ed) { ed.doc.entities.insert(ed.doc.entities.begin() + 300, line(-1)); },
         {1, 2, 3},
         4},
        {"erase in the middle", [](Editor& ed) { ed.doc.entities.erase(ed.doc.entities.begin() + 600); }, {2, 3}, 4},
        {"eraseObject", [](Editor& ed) { ed.doc.eraseObject(101); }, {0, 1, 2, 3}, 4},
        {"push_back", [](Editor& ed) { ed.doc.entities.push_back(line(5000)); }, {3}, 4},
        {"addEntity", [](Editor& ed) { ed.doc.addEntity(line(5000)); }, {3}, 4},
        {"pop_back", [](Editor& ed) { ed.doc.entities.pop_back(); }, {3}, 4},
        {"resize smaller", [](Editor& ed) { ed.doc.entities.resize(512); }, {}, 2},
        {"resize larger", [](Editor& ed) { ed.doc.entities.resize(1100, line(7)); }, {3, 4}, 5},
        {"clear", [](Editor& ed) { ed.doc.entities.clear(); }, {}, 0},
        {"clear and refill",
         [](Editor& ed) {
             // The whole list is written anew, yet only index 520 differs, so sharing has to be
             // decided by content: chunk 2 is copied and the others are shared again.
             std::vector<Entity> all = entitiesOf(ed);
             all[520].color = 3;
             ed.doc.entities.clear();
             for (const Entity& e : all) ed.doc.entities.push_back(e);
         },
         {2},
         4},
        {"assign a list",
         [](Editor& ed) {
             std::vector<Entity> all = entitiesOf(ed);
             all[260].color = 3;
             ed.doc.entities = all;
         },
         {1},
         4},
        {"document copy",
         [](Editor& ed) {
             // Both assignments copy the document. The edit made in the copy must not be lost when
             // it returns, although the editor's own list was never written to directly.
             Document copy = ed.doc;
             copy.entities[5].move({1, 0});
             ed.doc = copy;
         },
         {0},
         4},
        {"document move",
         [](Editor& ed) {
             Document moved = std::move(ed.doc);
             moved.entities[900].move({1, 0});
             ed.doc = std::move(moved);
         },
         {3},
         4},
        {"drawing moved in from another editor",
         [](Editor& ed) {
             // The incoming list has been tracked against another editor's snapshots. What it
             // regards as unchanged there says nothing about this editor's last snapshot, so chunk
             // 1 must still be found different.
             Editor other;
             settledDrawing(other);
             other.doc.entities[300].move({1, 0});
             // These pushes settle the edit in the other editor, so nothing is pending when the
             // drawing moves over.
             for (int i = 0; i < 3; ++i) other.pushUndo();
             ed.doc = std::move(other.doc);
         },
         {1},
         4},
        {"nothing", [](Editor&) {}, {}, 4},
    };
    for (const Case& c : cases) {
        Editor ed;
        settledDrawing(ed);
        std::vector<Entity> before = entitiesOf(ed);
        std::vector<const EntityBlock*> old = chunksOf(ed.undoStack.back());
        c.edit(ed);
        std::vector<Entity> after = entitiesOf(ed);
        ed.pushUndo();

        std::vector<const EntityBlock*> now = chunksOf(ed.undoStack.back());
        ASSERT_EQ(now.size(), c.chunks) << c.what;
        for (size_t i = 0; i < now.size(); ++i) {
            bool copied = std::find(c.copied.begin(), c.copied.end(), i) != c.copied.end();
            // A chunk beyond the old count has no counterpart and counts as copied. Growing to
            // 1100 shows this: chunk 3 fills from 232 to 256, and chunk 4 is new with 76.
            EXPECT_EQ(i >= old.size() || now[i] != old[i], copied) << c.what << ", chunk " << i;
        }
        // The push came after the edit, so the first undo returns to that same state. The second
        // reaches the last snapshot of settledDrawing, the drawing before the edit, and the redo
        // comes forward again.
        ed.undo();
        EXPECT_TRUE(sameEntities(entitiesOf(ed), after)) << c.what;
        ed.undo();
        EXPECT_TRUE(sameEntities(entitiesOf(ed), before)) << c.what;
        ed.redo();
        EXPECT_TRUE(sameEntities(entitiesOf(ed), after)) << c.what;
    }
}

// The pointer is taken before a push and used after it, so the write does not pass through the
// list at all. Handing out a writable pointer must keep its chunk under suspicion beyond the next
// push, or the move would go unrecorded.
TEST_F(UndoTest, AWriteThroughAPointerTakenBeforeThePushIsRecordedByTheNextPush) {
    Editor ed;
    settledDrawing(ed);
    Entity* held = ed.doc.findEntity(301);
    ed.pushUndo();
    held->move({5, 0});
    std::vector<Entity> moved = entitiesOf(ed);
    ed.pushUndo();
    ed.doc.addEntity(line(9000));
    ed.pushUndo();

    ed.undo();
    // The first undo gives the state of the last push, with the extra line; the second gives the
    // one before, with id 301 moved from x = 300 to 305. The third reaches the push made before
    // the write.
    ed.undo();
    EXPECT_TRUE(sameEntities(entitiesOf(ed), moved));
    // The entity is looked up again because undo replaced the document; the held pointer must not
    // be used past that point.
    EXPECT_EQ(ed.doc.findEntity(301)->vertices[0].x, 305);
    ed.undo();
    EXPECT_EQ(ed.doc.findEntity(301)->vertices[0].x, 300);
}

TEST_F(UndoTest, AHistoryOfEditsAcrossUndoAndRedoUnwindsToEachState) {
    Editor ed;
    settledDrawing(ed);
    std::vector<std::vector<Entity>> states{entitiesOf(ed)}; // the drawing after each step
    // Pushes first, then edits, so states[k] is what the push of step k + 1 recorded and one undo
    // goes back exactly one entry.
    auto step = [&](void (*edit)(Editor&)) {
        ed.pushUndo();
        edit(ed);
        states.push_back(entitiesOf(ed));
    };
    step([](Editor& e) { e.doc.entities[700].move({1, 0}); });
    step([](Editor& e) { e.doc.entities.back().color = 4; });
    // Undo leaves a restored list that tracks from scratch; the edits after it must still count.
    ed.undo();
    // The undone step is dropped from the list, which keeps its last entry equal to the live
    // drawing.
    states.pop_back();
    ASSERT_TRUE(sameEntities(entitiesOf(ed), states.back()));
    // Entity 20 is written, left alone for a step and written again, so its chunk must be noticed
    // a second time after it had gone unchanged.
    step([](Editor& e) { e.doc.entities[20].text = "a"; });
    step([](Editor& e) { e.doc.findEntity(600)->radius = 2; });
    step([](Editor& e) { e.doc.entities[20].text = "b"; });
    step([](Editor& e) { e.doc.entities.erase(e.doc.entities.begin() + 300); });
    step([](Editor& e) { (e.doc.entities.begin() + 10)->color = 2; });
    step([](Editor& e) { e.doc.entities[10].color = 3; });
    step([](Editor& e) { e.doc.entities[10].color = 5; });
    // A step without an edit still takes a snapshot, so it needs its own undo and leaves two equal
    // entries in a row.
    step([](Editor&) {});

    // The live drawing is the last entry, so the first undo must give the one before it. The test
    // and decrement in the condition make k run from size - 2 down to 0 without the unsigned index
    // wrapping inside the body.
    for (size_t k = states.size() - 1; k-- > 0;) {
        ed.undo();
        EXPECT_TRUE(sameEntities(entitiesOf(ed), states[k])) << k;
    }
    for (size_t k = 1; k < states.size(); ++k) {
        ed.redo();
        EXPECT_TRUE(sameEntities(entitiesOf(ed), states[k])) << k;
    }
}

TEST_F(UndoTest, AChunkHoldingANaNMemberIsSharedLikeAnyOther) {
    // Entities compare bit for bit: the same NaN is the same entity, so the chunk is shared.
    Editor ed;
    addLines(ed, 600);
    // Index 300 is in chunk 1. With a plain == the NaN would differ from itself, and that chunk
    // would be copied on every push.
    ed.doc.entities[300].radius = std::nan("");
    for (int i = 0; i < 4; ++i) {
        ed.pushUndo();
        // The first snapshot has no predecessor to compare with.
        if (i == 0) continue;
        const UndoSnapshot& prev = ed.undoStack[ed.undoStack.size() - 2];
        EXPECT_EQ(chunk(ed, 0), prev.entityChunks[0].get()) << i;
        EXPECT_EQ(chunk(ed, 1), prev.entityChunks[1].get()) << i;
        EXPECT_EQ(chunk(ed, 2), prev.entityChunks[2].get()) << i;
    }
}
