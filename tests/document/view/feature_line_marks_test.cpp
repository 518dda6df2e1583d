/*
 * Draws feature lines through drawFeatureLineMarks into a painter that records shapes instead of
 * painting them, then checks the vertex triangles, elevation texts, grade labels and downhill
 * arrows in screen pixels. The draw helper sets the zoom on the test's editor and returns the
 * recording, and the expected positions come from worldToScreen on that same editor. Several
 * checks rely on the order of the recording: vertex triangles before arrow heads, and elevations
 * before grades. A last, separate test pins default values of ManningInputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/design/hydrology/manning_inputs.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/view/feature_line_marks.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/painter.h"

namespace {

struct Text {
    double x, y;
    std::string text;
    double size, angle;
    uint32_t colour;
};

// Keeps the polygons, lines and texts it is asked to draw.
class MarkPainter : public kz::Painter {
public:
    std::vector<std::vector<kz::Vec2>> polygons;
    std::vector<std::pair<kz::Vec2, kz::Vec2>> lines;
    std::vector<Text> texts;

    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double x1, double y1, double x2, double y2) override { lines.push_back({{x1, y1}, {x2, y2}}); }
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double, double, double, double, uint32_t) override {}
    void fillPolygon(const std::vector<kz::Vec2>& p, uint32_t) override { polygons.push_back(p); }
    void text(double x, double y, const std::string& t, double size, double angle, uint32_t c) override {
        texts.push_back({x, y, t, size, angle, c});
    }
    double textWidth(const std::string& t, double size) override { return 0.6 * size * double(t.size()); }

    // Tells grade labels from elevations by the closing percent sign; back() needs a text that is
    // not empty. The pointers lead into texts, so they hold only while this painter lives and
    // records nothing more.
    std::vector<const Text*> grades() const {
        std::vector<const Text*> out;
        for (const Text& t : texts)
            if (t.text.back() == '%') out.push_back(&t);
        return out;
    }
};

// Style 1 is what makes drawFeatureLineMarks treat the polyline as a feature line; EdgeLines sets
// it to 0 and expects no marks.
kz::Entity featureLine(std::vector<kz::Vec3> vertices, bool closed = false) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.style = 1;
    e.vertices = std::move(vertices);
    e.closed = closed;
    return e;
}

// The scale stays set on the editor after the call. Tests that compare with worldToScreen must
// therefore call it after draw, or they would measure at another zoom.
MarkPainter draw(kz::Editor& editor, const kz::Entity& e, double scale) {
    editor.viewScale = scale;
    MarkPainter p;
    kz::drawFeatureLineMarks(editor, p, e, 0xFF00FFFF);
    return p;
}

TEST(FeatureLineMarks, ZoomThresholdAndLabelSizes) {
    struct Case {
        double scale;
        size_t texts;       // vertex elevations plus segment grades
        double elevationSize;
    };
    // Label height 1.5: t = 1.125 * k. 50 m between the vertices.
    const Case cases[] = {{5, 0, 0}, {10, 3, 11.25}, {100, 3, 15}};
    kz::Editor editor;
    const kz::Entity e = featureLine({{0, 0, 100}, {50, 0, 101}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const MarkPainter p = draw(editor, e, c.scale);
        // An arrow adds one line and one head polygon, so the difference leaves just the vertex
        // triangles, whether or not an arrow is drawn.
        ASSERT_EQ(p.polygons.size() - p.lines.size(), 2u); // one triangle per vertex plus arrow heads
        const kz::Vec2 s1 = editor.worldToScreen({50, 0});
        const std::vector<kz::Vec2>& tri = p.polygons[1];
        ASSERT_EQ(tri.size(), 3u);
        EXPECT_NEAR(tri[0].x, s1.x, 1e-9);
        // Screen y grows downward: the apex is 3.5 px above the vertex and the base 2.5 px below
        // it. These offsets are in pixels and stay the same at all three scales.
        EXPECT_NEAR(tri[0].y, s1.y - 3.5, 1e-9);
        EXPECT_NEAR(tri[1].x, s1.x + 3.5, 1e-9);
        EXPECT_NEAR(tri[2].y, s1.y + 2.5, 1e-9);
        ASSERT_EQ(p.texts.size(), c.texts);
        if (c.texts == 0) continue;
        EXPECT_EQ(p.texts[0].text, "100,00");
        EXPECT_EQ(p.texts[1].text, "101,00");
        EXPECT_NEAR(p.texts[1].x, s1.x + 5, 1e-9);
        EXPECT_NEAR(p.texts[1].y, s1.y - 5, 1e-9);
        EXPECT_DOUBLE_EQ(p.texts[0].size, c.elevationSize);
        EXPECT_DOUBLE_EQ(p.texts[2].size, 0.9 * c.elevationSize);
        // A rise of 1 m over 50 m, written with a decimal comma.
        EXPECT_EQ(p.texts[2].text, "2,00%");
    }
}

TEST(FeatureLineMarks, LabelNeedsSevenLabelHeightsOnScreen) {
    kz::Editor editor;
    const double scale = 10 / 1.125; // t = h = 10 px
    // The lengths lie on either side of 7 x 10 = 70 px. Dividing by the scale turns them into
    // metres: 60 px is 6.75 m.
    for (const auto& [pixels, labelled] : std::vector<std::pair<double, bool>>{{60, false}, {80, true}}) {
        const kz::Entity e = featureLine({{0, 0, 10}, {pixels / scale, 0, 11}});
        const MarkPainter p = draw(editor, e, scale);
        EXPECT_EQ(p.grades().size(), labelled ? 1u : 0u) << pixels;
    }
}

TEST(FeatureLineMarks, UnsignedGradeWithArrowDownhill) {
    kz::Editor editor;
    for (const bool rising : {true, false}) {
        SCOPED_TRACE(rising);
        // Both lines run the same way and only the heights are swapped, so the label must stay the
        // same while the arrow turns round.
        const kz::Entity e = featureLine({{0, 0, rising ? 100.0 : 101.0}, {50, 0, rising ? 101.0 : 100.0}});
        const MarkPainter p = draw(editor, e, 10);
        ASSERT_EQ(p.grades().size(), 1u);
        EXPECT_EQ(p.grades()[0]->text, "2,00%");
        ASSERT_EQ(p.lines.size(), 1u);
        const kz::Vec2 a = editor.worldToScreen({0, 0}), b = editor.worldToScreen({50, 0});
        const kz::Vec2 mid = (a + b) * 0.5;
        const kz::Vec2 toward = rising ? a : b; // downhill end
        const kz::Vec2 tip = p.lines[0].second;
        // The shaft runs from 6 to 14 px from the middle of the segment, which is 500 px long
        // here. Distance alone would also accept a sideways arrow; the comparison with the
        // downhill end rules that out, as a sideways tip would be farther from it than the middle
        // is.
        EXPECT_NEAR(kz::distance(tip, mid), 14, 1e-9);
        EXPECT_NEAR(kz::distance(p.lines[0].first, mid), 6, 1e-9);
        EXPECT_LT(kz::distance(tip, toward), kz::distance(mid, toward));
        // The head is the last polygon recorded, after the two vertex triangles.
        const std::vector<kz::Vec2>& head = p.polygons.back();
        EXPECT_NEAR(kz::distance(head[0], tip), 5, 1e-9);
        EXPECT_NEAR(kz::distance(head[1], head[2]), 6, 1e-9);
    }
}

// With no height difference there is no downhill end to point at, yet the grade of zero is still
// written.
TEST(FeatureLineMarks, LevelSegmentHasLabelButNoArrow) {
    kz::Editor editor;
    const MarkPainter p = draw(editor, featureLine({{0, 0, 100}, {50, 0, 100}}), 10);
    ASSERT_EQ(p.grades().size(), 1u);
    EXPECT_EQ(p.grades()[0]->text, "0,00%");
    EXPECT_TRUE(p.lines.empty());
}

TEST(FeatureLineMarks, VerticalTextReadsUpward) {
    kz::Editor editor;
    struct Case {
        kz::Vec3 a, b;
        double angle;
    };
    // World y up is screen y down: a segment north is drawn bottom to top on screen.
    const Case cases[] = {{{0, 0, 100}, {0, 50, 101}, kz::kPi / 2}, {{0, 50, 100}, {0, 0, 101}, -kz::kPi / 2}};
    for (const Case& c : cases) {
        const MarkPainter p = draw(editor, featureLine({c.a, c.b}), 10);
        ASSERT_EQ(p.grades().size(), 1u);
        EXPECT_NEAR(p.grades()[0]->angle, c.angle, 1e-9);
    }
}

TEST(FeatureLineMarks, EdgeLines) {
    kz::Editor editor;
    // One vertex: nothing.
    EXPECT_TRUE(draw(editor, featureLine({{0, 0, 100}}), 10).polygons.empty());
    // Two vertices at one plan position: triangles and elevations, no grade and no arrow.
    const MarkPainter same = draw(editor, featureLine({{0, 0, 100}, {0, 0, 105}}), 10);
    EXPECT_EQ(same.polygons.size(), 2u);
    EXPECT_TRUE(same.grades().empty());
    EXPECT_TRUE(same.lines.empty());
    // A closed line is labelled on its closing segment too.
    const std::vector<kz::Vec3> square{{0, 0, 100}, {50, 0, 101}, {50, 50, 102}, {0, 50, 101}};
    EXPECT_EQ(draw(editor, featureLine(square, true), 10).grades().size(), 4u);
    EXPECT_EQ(draw(editor, featureLine(square, false), 10).grades().size(), 3u);
    // A polyline that is not a feature line gets no marks.
    kz::Entity plain = featureLine(square);
    plain.style = 0;
    EXPECT_TRUE(draw(editor, plain, 10).polygons.empty());
}

// The values are checked by position, so inserting or reordering entries in the array breaks this
// test even if the numbers themselves stay the same.
TEST(ManningInputs, Defaults) {
    const kz::ManningInputs m;
    EXPECT_EQ(m.sectionKind, 0);
    EXPECT_EQ(m.values[2], 0.013);
    EXPECT_EQ(m.values[9], 10.0);
    EXPECT_STREQ(kz::kManningSectionKinds[1], "Canal / valeta trapezoidal");
}

} // namespace
