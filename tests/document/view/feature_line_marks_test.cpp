#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/view/feature_line_marks.h"
#include "core/design/hydrology/manning_inputs.h"
#include "core/document/editor/editor.h"
#include "core/paint/painter.h"
#include "core/document/model/entity.h"

namespace {

// Keeps the filled rectangles and texts it is asked to draw.
class MarkPainter : public kz::Painter {
public:
    std::vector<kz::Vec2> marks; // rectangle centres
    std::vector<std::string> texts;

    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double x, double y, double w, double h, uint32_t) override {
        marks.push_back({x + w / 2, y + h / 2});
    }
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override {}
    void text(double, double, const std::string& t, double, double, uint32_t) override { texts.push_back(t); }
    double textWidth(const std::string& t, double size) override { return 0.6 * size * double(t.size()); }
};

TEST(FeatureLineMarks, MarkersAtVerticesAndGradeLabels) {
    kz::Editor editor;
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.style = 1;
    // 20 m rising 1 m (5 %), then 1 m level: too short on screen for a label.
    e.vertices = {{0, 0, 100}, {20, 0, 101}, {21, 0, 101}};
    editor.viewScale = 5;
    MarkPainter p;
    kz::drawFeatureLineMarks(editor, p, e, 0xFF00FFFF);
    ASSERT_EQ(p.marks.size(), 3u);
    const kz::Vec2 s1 = editor.worldToScreen({20, 0});
    EXPECT_NEAR(p.marks[1].x, s1.x, 1e-9);
    EXPECT_NEAR(p.marks[1].y, s1.y, 1e-9);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0], "5.00%");

    MarkPainter plain;
    e.style = 0;
    kz::drawFeatureLineMarks(editor, plain, e, 0xFF00FFFF);
    EXPECT_TRUE(plain.marks.empty());
    EXPECT_TRUE(plain.texts.empty());
}

TEST(ManningInputs, Defaults) {
    const kz::ManningInputs m;
    EXPECT_EQ(m.sectionKind, 0);
    EXPECT_EQ(m.values[2], 0.013);
    EXPECT_EQ(m.values[9], 10.0);
    EXPECT_STREQ(kz::kManningSectionKinds[1], "Canal / valeta trapezoidal");
}

} // namespace
