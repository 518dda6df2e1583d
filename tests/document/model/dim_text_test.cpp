// What a dimension measures and how its text reads: numbers, angles, markers, the user text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/document/model/dim_style.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/text_metrics.h"

namespace {

using kz::DimStyle;
using kz::Entity;

// Checks the value a dimension measures and the string made from it. formatDimNumber and
// dimAngleText are tested alone with tables of numbers; angularSpan and dimValue then show how
// vertices, radius and angles become a measurement, and dimText how marker, prefix, suffix,
// rounding and the user's text are put around it. Angles are radians inside and degrees only in
// text, which is what kDeg converts for.
constexpr double kDeg = kz::kPi / 180;

// Takes no radius: tests of radius, diameter and arc kinds set it on the entity themselves, along
// with the angles.
Entity dimension(int32_t kind, std::vector<kz::Vec3> vertices) {
    Entity e = kz::makeEntity(kz::EntDimension, "COTAS");
    e.style = kind;
    e.vertices = std::move(vertices);
    return e;
}

TEST(DimText, NumbersByTable) {
    struct Case {
        double value;
        int decimals;
        std::function<void(DimStyle&)> setup;
        const char* text;
    } cases[] = {
        {-0.004, 2, {}, "0.00"},
        {-0.006, 2, {}, "-0.01"},
        {-0.4, 0, {}, "0"},
        {12.5, 2, {}, "12.50"},
        {12.5, 2, [](DimStyle& s) { s.suppressTrailingZeros = true; }, "12.5"},
        {12.0, 2, [](DimStyle& s) { s.suppressTrailingZeros = true; }, "12"},
        {12.5, 2, [](DimStyle& s) { s.decimalComma = true; }, "12,50"},
        {1.0 / 3, 12, {}, "0.33333333"}, // at most 8 decimals
        {2.5, -3, {}, "2"},              // fewer than none count as none; "%.0f" rounds halfway to even
    };
    // A value that rounds to zero loses its sign, so -0.004 with two decimals reads 0.00, while
    // -0.006 rounds to -0.01 and keeps it. Dropping trailing zeros also drops a separator left
    // bare: 12.00 becomes 12.
    for (const Case& c : cases) {
        DimStyle s;
        if (c.setup) c.setup(s);
        EXPECT_EQ(kz::formatDimNumber(c.value, c.decimals, s), c.text) << c.value << " " << c.decimals;
    }
    // A wild value gives no runaway text.
    EXPECT_LE(kz::formatDimNumber(1e300, 8, DimStyle{}).size(), 63u);
    EXPECT_EQ(kz::formatDimNumber(std::nan(""), 2, DimStyle{}), "nan");
}

TEST(DimText, AnglesByTable) {
    const std::string deg = "\xC2\xB0";
    // Format 1 is degrees, minutes and seconds. The rounding is done on the total, so it carries
    // upwards: 10.9999999 degrees is 39599.99964 seconds, rounds to 39600 and reads 11 degrees,
    // not 10 degrees 59 minutes 60 seconds.
    struct Case {
        double degrees;
        int format, decimals;
        bool comma;
        std::string text;
    } cases[] = {
        {45.5, 1, 0, false, "45" + deg + "30'00\""},
        {45.5, 1, 1, false, "45" + deg + "30'00.0\""},
        {45.5, 1, 1, true, "45" + deg + "30'00,0\""},
        {10.9999999, 1, 0, false, "11" + deg + "00'00\""},                          // rounded before the split
        {30 + 59.0 / 60 + 59.9996 / 3600, 1, 3, false, "31" + deg + "00'00.000\""}, // minutes carry too
        {12.3456789, 1, 5, false, "12" + deg + "20'44.444\""},                      // at most 3 decimals on seconds
        {12.3456789, 0, 5, false, "12.34568" + deg},                                // decimal degrees keep 5
        {12.3456789, 0, 5, true, "12,34568" + deg},
        {-90, 1, 0, false, "90" + deg + "00'00\""}, // never negative
        {-90, 0, 2, false, "90.00" + deg},
    };
    for (const Case& c : cases) {
        DimStyle s;
        s.angleFormat = c.format;
        s.angleDecimals = c.decimals;
        s.decimalComma = c.comma;
        EXPECT_EQ(kz::dimAngleText(c.degrees * kDeg, s), c.text) << c.degrees << " format " << c.format;
    }
}

TEST(DimText, AngularSpanFollowsThePointOnTheArc) {
    struct Case {
        // Directions of the two legs and of the arc point, seen from a vertex at the origin.
        kz::Vec2 a, b, t;
        double start, sweep;
    } cases[] = {
        {{1, 0}, {0, 1}, {1, 1}, 0, kz::kPi / 2},                 // inside the turn from leg 1 to leg 2
        {{1, 0}, {0, 1}, {-1, -1}, kz::kPi / 2, 3 * kz::kPi / 2}, // the reflex angle
        {{0, 1}, {1, 0}, {1, 1}, 0, kz::kPi / 2},                 // legs the other way round
        {{1, 0}, {2, 0}, {0, 1}, 0, 0},                           // one leg twice: no angle
    };
    for (const Case& c : cases) {
        // The vertex comes first, then the two leg points, then the point on the arc that picks
        // which of the two angles is meant.
        const Entity e = dimension(2, {{0, 0, 0}, kz::toVec3(c.a), kz::toVec3(c.b), kz::toVec3(c.t)});
        const kz::DimAngleSpan span = e.angularSpan();
        // The start is brought into one turn before comparing, so the span may begin a whole turn
        // away from the expected angle. Two legs in one direction give a sweep of 0, unlike an arc
        // length, where equal angles mean the full circle.
        EXPECT_NEAR(kz::normAngle(span.start), c.start, 1e-12);
        EXPECT_NEAR(span.sweep, c.sweep, 1e-12);
    }
    DimStyle dms;
    dms.angleFormat = 1;
    // The expected text is split in two literals because a hex escape takes in all hex digits that
    // follow: joined, the zeros after B0 would become part of it.
    EXPECT_EQ(kz::dimText(dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}}), dms),
              "270\xC2\xB0"
              "00'00\"");
    EXPECT_EQ(dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).dimValue(dms), 0); // three points measure nothing
}

TEST(DimText, ValuesByKind) {
    DimStyle twice;
    // A factor other than 1 shows which kinds are scaled: lengths double, coordinates do not.
    twice.measureFactor = 2;
    struct Case {
        Entity dim;
        double value;
    };
    Entity rotated = dimension(0, {{0, 0, 0}, {3, 4, 0}, {0, 9, 0}});
    // Only the part along the rotated direction counts: from (0, 0) to (3, 4) along y is 4,
    // doubled to 8, whereas the aligned case with the same points measures 5 and gives 10.
    rotated.rotation = kz::kPi / 2; // along y: 4
    Entity radius = dimension(3, {{0, 0, 0}, {9, 0, 0}});
    radius.radius = 2.5;
    // Same radius, other kind: 2 x 2.5 = 5, then doubled by the factor to 10.
    Entity diameter = radius;
    diameter.style = 4;
    Entity arc = dimension(5, {{0, 0, 0}, {9, 0, 0}});
    arc.radius = 2;
    arc.angle1 = arc.angle2 = 1; // equal angles: the full circle
    Entity quarter = arc;
    // A negative start is fine: from -pi/4 to pi/4 the sweep is pi/2, so the length is 2 x pi/2
    // before scaling.
    quarter.angle1 = -kz::kPi / 4;
    quarter.angle2 = kz::kPi / 4;
    const Case cases[] = {
        {rotated, 8},
        {dimension(1, {{0, 0, 0}, {3, 4, 0}, {0, 0, 0}}), 10},
        {radius, 5},
        {diameter, 10},
        {arc, 2 * kz::kTwoPi * 2},
        {quarter, 2 * (kz::kPi / 2) * 2},
        {dimension(6, {{500, 8000, 0}, {510, 8004, 0}}), 8000}, // the northing, never scaled
        {dimension(6, {{500, 8000, 0}, {504, 8010, 0}}), 500},  // the easting
        {dimension(6, {{500, 8000, 0}, {505, 8005, 0}}), 8000}, // a tie is horizontal
        {dimension(1, {{3, 4, 0}}), 10},                        // the missing vertex is the origin
        {dimension(9, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}), 0},
    };
    // The ordinate rows depend on the leader: 10 across and 4 up is horizontal and gives y, 4
    // across and 10 up gives x. The unknown kind 9 measures 0.
    for (const Case& c : cases) EXPECT_NEAR(c.dim.dimValue(twice), c.value, 1e-9) << c.dim.style;
}

TEST(DimText, RoundOffToTheStep) {
    DimStyle s;
    // Values go to the nearest multiple: 12.33 / 0.05 = 246.6 becomes 247 steps, 12.35, and 12.32
    // / 0.05 = 246.4 becomes 246 steps, 12.30.
    s.roundingStep = 0.05;
    for (auto [length, text] : {std::pair{12.33, "12.35"}, {12.32, "12.30"}})
        EXPECT_EQ(kz::dimText(dimension(1, {{0, 0, 0}, {length, 0, 0}, {0, 1, 0}}), s), text) << length;
    // A coordinate rounds too, halves away from zero; an angle never does.
    EXPECT_EQ(kz::dimText(dimension(6, {{0, -12.33, 0}, {5, -12.33, 0}}), s), "N=-12.35");
    // Applied to radians the step would turn pi/2 into 1.55, an error of more than a degree.
    EXPECT_NEAR(dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}).dimValue(s), kz::kPi / 2, 1e-12);
}

TEST(DimText, MarkersPrefixSuffixAndUserText) {
    DimStyle s;
    s.prefix = "X";
    s.suffix = " m";
    Entity radius = dimension(3, {{0, 0, 0}, {1, 0, 0}});
    radius.radius = 2.5;
    // The marker belongs to the number and stands inside the prefix: X, then R, then 2.50, then
    // the suffix.
    EXPECT_EQ(kz::dimText(radius, s), "XR2.50 m");
    radius.style = 4;
    EXPECT_EQ(kz::dimText(radius, s),
              "X\xC3\x98"
              "5.00 m");
    Entity arc = radius;
    arc.style = 5;
    arc.angle1 = 0;
    arc.angle2 = kz::kPi;
    // The length is the radius of 2.5 times pi, 7.85.
    EXPECT_EQ(kz::dimText(arc, DimStyle{}), "L=7.85");
    EXPECT_EQ(kz::dimText(dimension(6, {{500, 8000, 0}, {510, 8004, 0}}), DimStyle{}), "N=8000.00");
    // The leader goes 1 across and 4 up, so it is vertical and the text changes to E with the x
    // coordinate.
    EXPECT_EQ(kz::dimText(dimension(6, {{500, 8000, 0}, {501, 8004, 0}}), DimStyle{}), "E=500.00");
    // No prefix or suffix on an angle.
    EXPECT_EQ(kz::dimText(dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), s), "90\xC2\xB0");

    Entity aligned = dimension(1, {{0, 0, 0}, {3.2, 0, 0}, {0, 1, 0}});
    // An empty user text shows the measurement; otherwise the user text is shown, with its first
    // <> replaced by the measurement. Text without <> hides the measured value altogether.
    struct Case {
        const char* user;
        const char* shown;
    } cases[] = {
        {"", "3.20"},
        {"muro <> norte", "muro 3.20 norte"},
        {"<> e <>", "3.20 e <>"}, // only the first
        {"sem medida", "sem medida"},
    };
    for (const Case& c : cases) {
        aligned.text = c.user;
        EXPECT_EQ(kz::dimText(aligned, DimStyle{}), c.shown) << c.user;
    }
}

TEST(DimText, WidthsNamesAndArrowheads) {
    // Ø is two bytes, one character: Helvetica's 778 + 2 x 556 thousandths of the em of 1.4 x 2.
    EXPECT_NEAR(kz::textWidth("\xC3\x98"
                              "10",
                              2),
                1.890 * 2.8, 1e-12);
    EXPECT_EQ(kz::textWidth("", 5), 0);
    const char* kinds[] = {"Cota linear",      "Cota alinhada", "Cota angular", "Cota de raio",
                           "Cota de diametro", "Cota de arco",  "Cota ordenada"};
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(kz::dimKindName(k), kinds[k]);
    EXPECT_EQ(kz::dimKindName(7), "Cota");
    EXPECT_EQ(kz::dimKindName(-1), "Cota");
    // The position in this list is the arrowKind number of the style: entry 4, Nenhuma, is the
    // kind that draws no arrowhead. Reordering the names would label the wrong shapes.
    const std::vector<std::string>& names = kz::arrowheadNames();
    EXPECT_EQ(names,
              (std::vector<std::string>{"Seta cheia", "Traco obliquo", "Ponto", "Seta aberta", "Nenhuma",
                                        "Seta aberta 90 graus", "Ponto vazado"}));
    EXPECT_EQ(&names, &kz::arrowheadNames()); // made once
}

} // namespace
