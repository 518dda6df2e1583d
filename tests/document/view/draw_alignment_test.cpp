/*
 * Draws an alignment into a recording painter and compares the recorded calls, as text or as
 * counts, with values worked out by hand. The fixture holds one straight alignment 200 units long;
 * a test changes it or the editor's view and then draws again. Each draw starts a new recorder, so
 * counts never add up across draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/view/draw_alignment.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

using namespace kz;
using kz::test::describe;

namespace {

class AlignmentDisplay : public ::testing::Test {
protected:
    AlignmentDisplay() {
        test::plainLayout(ed);
        // Cleared here and again in the destructor, so that no cached block state passes from one
        // test to another.
        resetBlockCaches();
        al.name = "EIXO-1";
        al.pis = {{0, 0}, {200, 0}};
        // Off the 20 grid on purpose: the first tick falls at 1020, 6.5 units along, which puts it
        // at x = 530 + 6.5 = 536.5.
        al.startStation = 1013.5;
        al.stationInterval = 20;
        // Runs once the PIs are set; the tests that change only the station interval or the
        // profile draw without calling it again.
        al.rebuildElements();
    }
    ~AlignmentDisplay() override { resetBlockCaches(); }

    RecPainter draw() {
        RecPainter r(measure);
        drawAlignment(ed, r, al);
        return r;
    }

    // Keeps the order of drawing, so the front is the label of the lowest station.
    std::vector<std::string> texts(const RecPainter& r) {
        std::vector<std::string> out;
        for (const RecPainter::Op& op : r.ops())
            if (op.kind == RecPainter::kText) out.push_back(op.text);
        return out;
    }

    Editor ed;
    Alignment al;
    test::MeasurePainter measure;
};

} // namespace

TEST_F(AlignmentDisplay, ElementsPisAndTicks) {
    std::vector<std::string> calls = describe(draw());
    // Line element, dashed PI polygon, two PI markers, then ticks from station 1020.
    std::vector<std::string> head(calls.begin(), calls.begin() + 10);
    EXPECT_EQ(head,
              (std::vector<std::string>{"pen FF78DC3C 1.8", "line 530,400 730,400", "pen FF5A8C3C 1 dashed",
                                        "line 530,400 730,400", "pen FF78DC3C 1", "closed 530,395 534,403 526,403",
                                        "pen FF78DC3C 1", "closed 730,395 734,403 726,403", "pen FF78DC3C 1",
                                        "line 536.5,396 536.5,404"}));
    // Eight calls come before the ticks, and each of the ten ticks adds a pen and a line.
    EXPECT_EQ(calls.size(), 8u + 2u * 10u); // ticks at 1020 .. 1200
    EXPECT_TRUE(texts(draw()).empty());     // 1.5-pixel labels are not drawn
}

TEST_F(AlignmentDisplay, StationLabels) {
    ed.viewScale = 5; // 7.5-pixel labels
    ed.viewCenter = {100, 0};
    std::vector<std::string> t = texts(draw());
    ASSERT_EQ(t.size(), 10u);
    // 1020 / 20 = 51, and the last tick gives 1200 / 20 = 60.
    EXPECT_EQ(t.front(), "51"); // the station number when the interval is the station length
    EXPECT_EQ(t.back(), "60");
    al.stationInterval = 10;
    t = texts(draw());
    // Ticks at 1020 .. 1210, as the alignment ends at 1213.5.
    ASSERT_EQ(t.size(), 20u);
    EXPECT_EQ(t.front(), stationTextShort(1020));
    EXPECT_EQ(t[1], stationTextShort(1030));
    // An alignment used by a platform keeps its ticks but not their labels.
    ed.doc.meta["VOLEIXO:1"] = "an0=EIXO-1;style=0;";
    RecPainter r = draw();
    EXPECT_TRUE(texts(r).empty());
    // The element and the PI polygon, then the 20 ticks of the interval still set to 10.
    EXPECT_EQ(test::countKind(r, RecPainter::kLine), 2u + 20u);
}

TEST_F(AlignmentDisplay, ProfileNeedsTwoPvis) {
    // No ticks, so that the calls before the profile are a fixed count.
    al.stationInterval = 0;
    al.profilePlaced = true;
    al.profileOrigin = {0, -100};
    al.profileHScale = 1;
    al.profileVScale = 10;
    al.profileDatum = 90;
    al.pvis = {{1013.5, 100, 0}};
    size_t without = draw().ops().size();
    EXPECT_EQ(without, 8u); // element, PI polygon and markers only
    al.pvis.push_back({1213.5, 110, 0});
    // Kept in a variable because the grade points below are a reference into its calls.
    RecPainter r = draw();
    std::vector<std::string> calls = describe(r);
    ASSERT_EQ(calls.size(), without + 2 + 2 + 1 + 2);
    EXPECT_EQ(calls[without], "pen FF5050FF 1.8");
    // Grade points from (0, -100 + 10 x 10) to (200, -100 + 20 x 10).
    const std::vector<Vec2>& grade = r.ops()[without + 1].points;
    EXPECT_EQ(grade.size(), 602u); // 601 stations every (200 / 600) m and the last once more
    EXPECT_EQ(test::points({grade.front(), grade.back()}), "530,400 730,300");
    EXPECT_EQ(calls[without + 2], "pen FF7878FF 1 dashed");
    // A diamond reaching 4 pixels around the second PVI, at 730,300.
    EXPECT_EQ(calls.back(), "closed 726,300 730,296 734,300 730,304");
}
