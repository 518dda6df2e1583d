/*
 * Exercises typed drop answers, elevation lookup along a line, and the parallel offset that
 * changes height. The first two are called directly with plain values; the offset runs on an
 * Editor's document and is also judged by the selection and undo stack it leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/design/featurelines/stepped_offset.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"

namespace {

TEST(SteppedOffset, DropAnswers) {
    struct Case {
        std::string answer;
        bool ok;
        double drop;
    };
    // Distance 3, remembered drop 0.25.
    const Case cases[] = {{"-2%", true, -0.06}, {"-0,5", true, -0.5}, {"", true, 0.25},
                          {"1.5%", true, 0.045}, {"abc", false, 0},   {"x%", false, 0}};
    // A percentage is taken of the offset distance, so -2% of 3 gives -0.06; a plain number is the
    // drop itself, with comma or point as decimal mark.
    for (const Case& c : cases) {
        double d = 0;
        EXPECT_EQ(kz::dropFromAnswer(c.answer, 3, 0.25, d), c.ok) << c.answer;
        // For a refused answer the drop is not compared, so the 0 in those rows is a placeholder.
        if (c.ok) {
            EXPECT_NEAR(d, c.drop, 1e-12) << c.answer;
        }
    }
}

TEST(SteppedOffset, NearestPointElevation) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    EXPECT_EQ(kz::elevationAtNearestPoint(e, {0, 0}), 0);
    e.vertices = {{0, 0, 100}};
    EXPECT_EQ(kz::elevationAtNearestPoint(e, {5, 5}), 100);
    e.vertices = {{0, 0, 100}, {10, 0, 105}, {10, 10, 110}};
    // The nearest point is (4, 0), four tenths along the first segment: 100 + 0.4 x 5 = 102.
    EXPECT_NEAR(kz::elevationAtNearestPoint(e, {4, 3}), 102, 1e-12);
    EXPECT_NEAR(kz::elevationAtNearestPoint(e, {13, 12}), 110, 1e-12);
    EXPECT_NEAR(kz::elevationAtNearestPoint(e, {12, -2}), 105, 1e-12); // outside the corner
    e.closed = true;
    EXPECT_NEAR(kz::elevationAtNearestPoint(e, {4, 5}), 104.5, 1e-12); // on the closing diagonal
}

TEST(SteppedOffset, ParallelLineWithDropOnTheSourceLayer) {
    kz::Editor ed;
    kz::Entity src = kz::makeEntity(kz::EntLine, "BORDA");
    src.vertices = {{0, 0, 100}, {10, 0, 105}};
    const int32_t sourceId = ed.doc.addEntity(src).id;
    const int32_t id = kz::offsetFeatureLine(ed, sourceId, 2, {5, 7}, -0.5);
    ASSERT_NE(id, 0);
    const kz::Entity& out = *ed.doc.findEntity(id);
    EXPECT_EQ(out.type, kz::EntPolyline);
    EXPECT_EQ(out.style, 1);
    EXPECT_EQ(out.layer, "BORDA");
    ASSERT_EQ(out.vertices.size(), 2u);
    // The point (5, 7) only picks the side; the distance 2 sets y.
    EXPECT_NEAR(out.vertices[0].y, 2, 1e-9);
    EXPECT_NEAR(out.vertices[0].z, 99.5, 1e-9);
    EXPECT_NEAR(out.vertices[1].x, 10, 1e-9);
    EXPECT_NEAR(out.vertices[1].z, 104.5, 1e-9);
    EXPECT_TRUE(ed.selection.count(id));
    EXPECT_EQ(ed.undoStack.size(), 1u);
}

TEST(SteppedOffset, VanishedSourceEndsWithoutCheckpoint) {
    kz::Editor ed;
    EXPECT_EQ(kz::offsetFeatureLine(ed, 12345, 2, {0, 1}, 0), 0);
    EXPECT_TRUE(ed.undoStack.empty());
}

} // namespace
