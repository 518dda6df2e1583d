/*
 * Checks the arithmetic behind a constant grade on a polyline, with no editor involved. The
 * functions find the vertex nearest a point, measure the length between two vertices, turn a typed
 * answer into a percentage, write the elevations and word the report. The sample line has uneven
 * spacing and elevations, so a wrong index or length shows in the numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/design/featurelines/constant_grade.h"
#include "core/document/model/entity.h"

namespace {

kz::Entity line() {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = {{0, 0, 90}, {20, 0, 100}, {40, 0, 95}, {70, 0, 97}, {80, 0, 99}};
    return e;
}

TEST(ConstantGrade, NearestVertexTakesTheLowerIndexOnTies) {
    const kz::Entity e = line();
    EXPECT_EQ(kz::nearestVertex(e, {31, 5}), 2);
    EXPECT_EQ(kz::nearestVertex(e, {10, 0}), 0); // as far from 0 as from 1
    EXPECT_EQ(kz::nearestVertex(kz::makeEntity(kz::EntPolyline, "0"), {0, 0}), -1);
}

// A leading = gives the end elevation, so the grade depends on the length: "=99,5" over 10 m from
// 100 is -0.5 / 10, or -5%. Over zero length it is refused.
TEST(ConstantGrade, Answers) {
    struct Case {
        std::string answer;
        double length;
        bool ok;
        double grade;
    };
    // Start elevation 100, current grade 1.
    const Case cases[] = {
        {"=102.5", 50, true, 5},  {"2,5", 50, true, 2.5},   {"", 50, true, 1},     {"-3", 50, true, -3},
        {"=abc", 50, false, 0},   {"=101", 0, false, 0},    {"x", 50, false, 0},   {"=99,5", 10, true, -5},
    };
    for (const Case& c : cases) {
        double g = 0;
        EXPECT_EQ(kz::gradeFromAnswer(c.answer, 100, c.length, 1, g), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_NEAR(g, c.grade, 1e-12) << c.answer;
        }
    }
}

TEST(ConstantGrade, AppliedBetweenTheVerticesOnly) {
    kz::Entity e = line();
    EXPECT_DOUBLE_EQ(kz::planLengthBetween(e, 1, 3), 50);
    double g = 0;
    ASSERT_TRUE(kz::gradeFromAnswer("=102.5", 100, 50, 0, g));
    const double end = kz::applyConstantGrade(e, 1, 3, 100, g);
    EXPECT_NEAR(end, 102.5, 1e-12);
    EXPECT_EQ(e.style, 1);
    // Vertices 0 and 4 lie outside the range and keep their elevations. Vertex 2 is 20 m past
    // vertex 1, so 5% puts it at 101.
    EXPECT_EQ(e.vertices[0].z, 90);
    EXPECT_NEAR(e.vertices[2].z, 101, 1e-12);
    EXPECT_EQ(e.vertices[4].z, 99);
    EXPECT_EQ(kz::constantGradeReport(g, 50, 100, end), "Rampa de 5,000% aplicada em 50,00 m: cota 100,000 -> 102,500.");
}

TEST(ConstantGrade, ClosedLineLengthNeverCrossesTheClosingSegment) {
    kz::Entity e = line();
    e.closed = true;
    EXPECT_DOUBLE_EQ(kz::planLengthBetween(e, 0, 4), 80);
}

} // namespace
