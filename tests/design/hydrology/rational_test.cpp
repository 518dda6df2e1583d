/*
 * Checks the rational method, Q = C i A / 360 with i in mm/h and A in hectares, from a typed
 * intensity or from an IDF curve. For the curve the time of concentration is either typed or taken
 * from Kirpich, and the test recomputes the flow beside the printed lines. Cases that set neither
 * C nor area rely on the defaults of 0.60 and 1 ha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/design/hydrology/rational.h"

namespace {

TEST(Rational, KirpichHandChecked) {
    // Kirpich with the length in km and the drop in m: 57 x (1^3 / 10)^0.385 = 23.49 min.
    EXPECT_NEAR(kz::kirpichMinutes(1000, 10), 23.49, 0.005);
}

TEST(Rational, DefaultsAskForAnIntensity) {
    std::vector<std::string> lines;
    double q = -1;
    EXPECT_FALSE(kz::rationalFlow(kz::RationalInputs{}, lines, q));
    EXPECT_TRUE(lines.empty());
    kz::RationalInputs noK; // a time but no curve: the gathered lines are dropped
    noK.thalwegM = 1000;
    noK.dropM = 10;
    EXPECT_FALSE(kz::rationalFlow(noK, lines, q));
    EXPECT_TRUE(lines.empty());
}

TEST(Rational, TypedIntensity) {
    kz::RationalInputs in;
    in.intensity = 100;
    std::vector<std::string> lines;
    double q = 0;
    ASSERT_TRUE(kz::rationalFlow(in, lines, q));
    // 0.6 x 100 x 1 / 360 = 0.1667 m3/s.
    EXPECT_NEAR(q, 0.1667, 5e-5);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "METODO RACIONAL: C = 0,60, i = 100,00 mm/h, A = 1,0000 ha  ->  Q = 0,1667 m3/s (166,7 L/s)"}));
}

TEST(Rational, IdfWithKirpichAndTheFiveMinuteFloor) {
    struct Case {
        double concMin, thalweg, drop, years;
        std::vector<std::string> starts;
    };
    // A typed time wins over Kirpich and is raised to 5 min, which adds a line saying so; 30 min
    // needs no such line, so that report is one shorter.
    const Case cases[] = {
        {0, 1000, 10, 10, {"Tempo de concentracao (Kirpich): tc = 23,49 min", "Intensidade pela IDF:", "METODO"}},
        {2, 0, 0, 10, {"tc adotado = 5 min", "Intensidade pela IDF: i = ", "METODO"}},
        {30, 0, 0, 0.5, {"Intensidade pela IDF: i = ", "METODO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concMin);
        kz::RationalInputs in;
        in.idfK = 1000;
        in.idfA = 0.2;
        in.idfB = 10;
        in.idfC = 0.8;
        in.concMin = c.concMin;
        in.thalwegM = c.thalweg;
        in.dropM = c.drop;
        in.returnYears = c.years;
        std::vector<std::string> lines;
        double q = 0;
        ASSERT_TRUE(kz::rationalFlow(in, lines, q));
        ASSERT_EQ(lines.size(), c.starts.size());
        for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].rfind(c.starts[k], 0), 0u) << lines[k];
        const double tc = c.concMin > 0 ? std::max(c.concMin, 5.0) : kz::kirpichMinutes(c.thalweg, c.drop);
        // i = K T^a / (b + t)^c. In the second case t = 5 and T = 10, so i = 1000 x 10^0.2 /
        // 15^0.8, about 181.6 mm/h, and Q is about 0.303 m3/s.
        const double i = 1000 * std::pow(std::max(c.years, 1.0), 0.2) / std::pow(10 + tc, 0.8);
        EXPECT_NEAR(q, 0.6 * i / 360, 1e-12);
    }
    // The floor shows in the IDF line; T below a year enters as one but prints as typed.
    kz::RationalInputs in;
    in.idfK = 1000;
    in.concMin = 2;
    in.returnYears = 0.4;
    std::vector<std::string> lines;
    double q = 0;
    ASSERT_TRUE(kz::rationalFlow(in, lines, q));
    EXPECT_NE(lines[1].find("t = 5,00 min"), std::string::npos);
    // 0.4 is printed without decimals and so reads 0, although the formula uses 1.
    EXPECT_NE(lines[1].find("(T = 0 anos"), std::string::npos);
    EXPECT_NEAR(q, 0.6 * 1000 / 360, 1e-12); // a = c = 0: i = K whatever T, which enters as 1
}

TEST(Rational, LargeCatchmentWarns) {
    kz::RationalInputs in;
    in.intensity = 50;
    // 250 ha are 2.5 km2. The warning follows the result and does not refuse it: the call still
    // returns true.
    in.areaHa = 250;
    std::vector<std::string> lines;
    double q = 0;
    ASSERT_TRUE(kz::rationalFlow(in, lines, q));
    EXPECT_EQ(lines.back(), "ATENCAO: o metodo racional e indicado para bacias pequenas (ate ~1-2 km2).");
}

} // namespace
