// The point labels on the screen keep off the texts drawn where they would go: they overlapped the
// lots' side labels.
#include <gtest/gtest.h>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/pick_index.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

namespace {

// A point's label on the screen keeps off a text drawn where it would go (a lot's side label):
// the first free of its four places.
TEST(PointLabelPlaces, PointLabelsKeepOffTheTextsThere) {
    kz::Editor ed;
    kz::test::plainLayout(ed);
    ed.doc.labelHeight = 10; // 10-pixel labels at scale 1
    ed.doc.points.push_back({12, 0, 0, 100.5, "", 0});
    kz::Entity side = kz::makeEntity(kz::EntText, "LOTES-COTAS");
    side.text = "20,00 m";
    side.height = 6;
    side.vertices = {{8, -8, 0}}; // on the label's usual place, right of the point
    ed.doc.addEntity(side);
    ed.markChanged();
    kz::test::MeasurePainter measure;
    kz::RecPainter scene(measure), text(measure);
    ed.drawScene(scene);
    kz::drawEntity(ed, text, side, 0xFFFFFFFFu, 1);
    kz::Box drawn;
    for (const kz::RecPainter::Op& op : text.ops())
        if (op.kind == kz::RecPainter::kText) {
            drawn.add(kz::Vec2{op.a, op.b - 0.8 * op.c});
            drawn.add(kz::Vec2{op.a + measure.textWidth(op.text, op.c), op.b + 0.2 * op.c});
        }
    ASSERT_TRUE(drawn.valid());
    ASSERT_EQ(ed.pickIndex->pointLabelBoxes.count(0), 1u);
    const kz::Box label = ed.pickIndex->pointLabelBoxes[0];
    EXPECT_FALSE(label.intersects(drawn)) << label.xmin << "," << label.ymin << " " << label.xmax << "," << label.ymax;
}

} // namespace
