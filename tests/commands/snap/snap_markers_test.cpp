/*
 * Checks the marks drawn at snap points and the symbols of points by recording the paint calls and
 * comparing their kinds, order and coordinates. The shape and symbol tests call the painters
 * directly, while the session tests first bring the cursor to a snap and then draw the feedback
 * from the editor's state. Positions in the recordings matter: the pen comes first and the shape
 * follows, so an extra call in a painter shifts what these tests read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/commands/snap/snap_markers.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::RecPainter;
using kz::Vec2;

// The kinds of the calls after the pen, in order.
std::vector<int32_t> shapeOf(const RecPainter& rec) {
    // Starts at 1 to skip the pen, which the caller checks separately.
    std::vector<int32_t> kinds;
    for (size_t i = 1; i < rec.ops().size(); ++i) kinds.push_back(rec.ops()[i].kind);
    return kinds;
}

TEST(SnapMarkers, EveryModeHasItsShape) {
    constexpr int32_t L = RecPainter::kLine, P = RecPainter::kPolyline, F = RecPainter::kFillRect;
    struct Row {
        int mode;
        std::vector<int32_t> calls;
        size_t firstPoints; // points of the first polyline, 0 when none
    };
    // Modes are single bits. 3 combines two, and 0 and 16384 have no marker, so for these the pen
    // is set and nothing follows. Round shapes are polylines of 24 points.
    const Row rows[] = {
        {1, {P}, 4},    {2, {P}, 3},         {4, {P}, 24},         {8, {L, L}, 0},       {16, {P, P}, 3},
        {32, {P}, 4},   {64, {P, L, L}, 24}, {128, {P}, 4},        {256, {P, L, L}, 24}, {512, {L, L, F}, 0},
        {1024, {P}, 6}, {2048, {P, L}, 24},  {4096, {P, L, L}, 4}, {8192, {L, L}, 0},    {3, {}, 0},
        {0, {}, 0},     {16384, {}, 0},
    };
    MeasurePainter measure;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        RecPainter rec(measure);
        kz::drawSnapMarker(rec, r.mode, {100, 100}, 6, 0xFF00C8FF);
        ASSERT_FALSE(rec.ops().empty());
        EXPECT_EQ(rec.ops()[0].kind, RecPainter::kSetPen);
        EXPECT_DOUBLE_EQ(rec.ops()[0].a, 2);
        EXPECT_EQ(shapeOf(rec), r.calls);
        if (r.firstPoints) {
            EXPECT_EQ(rec.ops()[1].points.size(), r.firstPoints);
        }
    }
    // The square of mode 1 has the half-size given.
    RecPainter rec(measure);
    // Centre 100 and half-size 6 put the left side at 94 and the bottom at 106; points 0 and 2 are
    // opposite corners.
    kz::drawSnapMarker(rec, 1, {100, 100}, 6, 0xFF00C8FF);
    EXPECT_EQ(rec.ops()[1].points[0].x, 94);
    EXPECT_EQ(rec.ops()[1].points[2].y, 106);
}

// Leaves LINHA waiting for its first point next to a segment from (0, 0) to (20, 0), so moving the
// cursor near an end is enough to get a snap.
class SnapFeedback : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->polar = false;
        addSegment({0, 0}, {20, 0});
        line("LINHA");
    }
    RecPainter feedback() {
        RecPainter rec(measure);
        kz::drawSnapFeedback(*ed, rec);
        return rec;
    }
    // Returns a pointer into rec; a temporary recording may be tested for null in the same
    // expression but not read later.
    static const RecPainter::Op* firstOf(const RecPainter& rec, int32_t kind) {
        for (const RecPainter::Op& op : rec.ops())
            if (op.kind == kind) return &op;
        return nullptr;
    }
};

TEST_F(SnapFeedback, MarkerSizeIsClampedAndTheTipCanBeOff) {
    hover({0.5, 0.5});
    ASSERT_EQ(ed->snapEngine.kind, 1);
    Vec2 s = screen({0, 0});
    // The half-size is held between 3 and 20 pixels: 1 becomes 3, 50 becomes 20, and 6.5 is used
    // as it is. The square is centred on the snapped end, not on the cursor.
    for (auto [setting, half] : {std::pair{1.0, 3.0}, {50.0, 20.0}, {6.5, 6.5}}) {
        ed->marker = setting;
        RecPainter rec = feedback();
        const RecPainter::Op* square = firstOf(rec, RecPainter::kPolyline);
        ASSERT_TRUE(square);
        EXPECT_DOUBLE_EQ(square->points[0].x, s.x - half) << setting;
    }
    EXPECT_EQ(texts(feedback()), std::vector<std::string>{"Extremidade"});
    // The recording is kept while its operations are looked at.
    const RecPainter withTip = feedback();
    const RecPainter::Op* box = firstOf(withTip, RecPainter::kFillRect);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->a, s.x + 12);
    EXPECT_DOUBLE_EQ(box->c, 0.6 * 12 * 11 + 10) << "the tip is measured at size 12";
    ed->snapTip = false;
    EXPECT_TRUE(texts(feedback()).empty());
    EXPECT_FALSE(firstOf(feedback(), RecPainter::kFillRect));

    // Clearing the kind by hand, with no cursor move to search again, must leave the recording
    // empty, without even a pen.
    ed->snapEngine.kind = 0;
    EXPECT_TRUE(feedback().ops().empty());
}

TEST_F(SnapFeedback, ExtensionGuideRunsPastTheSnapPoint) {
    hover({20.5, 0.5});
    // Resting on the end for 350 ms acquires it, and the next hover at the same place lets the
    // editor notice the time passed. Only then does a cursor beyond the end get an extension snap.
    wait(350);
    hover({20.5, 0.5});
    hover({45, 0.5});
    ASSERT_EQ(ed->snapEngine.kind, 512);
    RecPainter rec = feedback();
    ASSERT_GE(rec.ops().size(), 2u);
    EXPECT_TRUE(rec.ops()[0].flag) << "dashed";
    EXPECT_EQ(rec.ops()[0].color, 0xBE96D246u);
    const RecPainter::Op& guide = rec.ops()[1];
    Vec2 from = screen({20, 0}), to = screen({45, 0}) + Vec2{60, 0};
    EXPECT_NEAR(guide.a, from.x, 1e-9);
    EXPECT_NEAR(guide.c, to.x, 1e-9) << "60 pixels beyond, away from the extended end";
    EXPECT_NEAR(guide.d, to.y, 1e-9);
}

TEST(PointSymbols, UnknownStylesDrawTheCircleWithCross) {
    MeasurePainter measure;
    // Returns a copy of the operations, as the recording ends with the lambda.
    auto draw = [&](int32_t style) {
        RecPainter rec(measure);
        kz::drawPointSymbol(rec, style, 50, 50, 10, 0xFF00FF00);
        return rec.ops();
    };
    // Compares kinds, first two coordinates and point counts, not colours. The check of style 3
    // against 7 shows that it can tell symbols apart.
    auto same = [](const std::vector<RecPainter::Op>& a, const std::vector<RecPainter::Op>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].a != b[i].a || a[i].b != b[i].b ||
                a[i].points.size() != b[i].points.size())
                return false;
        return true;
    };
    EXPECT_TRUE(same(draw(9), draw(7)));
    EXPECT_TRUE(same(draw(-1), draw(7)));
    EXPECT_FALSE(same(draw(3), draw(7)));
    std::vector<RecPainter::Op> dot = draw(0);
    ASSERT_EQ(dot.size(), 2u);
    EXPECT_DOUBLE_EQ(dot[1].c, 3.2) << "style 0 is a filled 3.2-pixel square";
    EXPECT_DOUBLE_EQ(dot[0].a, 1.2);
}

} // namespace
} // namespace kztest
