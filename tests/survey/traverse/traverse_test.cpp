#include "core/survey/traverse/traverse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/document/text/number_text.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNoHeight = std::numeric_limits<double>::lowest();
constexpr double kNoZenith = -1;
double deg(double d) { return d * kPi / 180.0; }
double dms(double d, double m, double s) { return deg(d + m / 60.0 + s / 3600.0); }

// Field books built sight by sight: level sights unless a zenith angle is given.
struct Book {
    kz::FieldBook book;
    Book& pc(const char* name, double e, double n, double h = kNoHeight) {
        book.knownPoints.push_back({name, e, n, h == kNoHeight ? 0 : h, h != kNoHeight});
        return *this;
    }
    Book& az(const char* from, const char* to, double degrees) {
        book.azimuths[kz::azimuthKey(from, to)] = deg(degrees);
        return *this;
    }
    Book& see(const char* station, const char* target, double hzDegrees, double distance, char kind = 'I',
              double zenithDegrees = 90, const char* description = "") {
        kz::Observation o;
        o.station = station;
        o.target = target;
        o.description = description;
        o.hz = deg(hzDegrees);
        o.distance = distance;
        o.kind = kind;
        if (zenithDegrees == kNoZenith) o.distanceIsHorizontal = true;
        else o.zenith = deg(zenithDegrees);
        book.observations.push_back(o);
        return *this;
    }
    kz::TraverseResult adjust(kz::TraverseOptions options = {}) const { return kz::adjustTraverse(book, options); }
};

const kz::TraversePoint* pointNamed(const kz::TraverseResult& r, const std::string& name) {
    for (const auto& p : r.points)
        if (p.name == name) return &p;
    return nullptr;
}

TEST(Traverse, OneStationToAKnownPointIsTiedOnThatPoint) {
    const auto r = Book()
                       .pc("A", 0, 0)
                       .pc("R", 0, 100)
                       .pc("K", 50.01, 0)
                       .see("A", "R", 0, 100, 'R')
                       .see("A", "K", 90, 50, 'V')
                       .adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, 2);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[1].name, "K");
    EXPECT_NEAR(r.points[1].east, 50.01, 1e-12);
    EXPECT_NEAR(r.points[1].north, 0, 1e-12);
    EXPECT_TRUE(r.linearTested);
    EXPECT_FALSE(r.angularTested);
    EXPECT_NEAR(r.closureE, -0.01, 1e-12);
    EXPECT_EQ(r.report[0], "POLIGONAL enquadrada: 2 estações, 0 pontos irradiados, perímetro 50,000 m");
}

TEST(Traverse, TwoStationsAreNeverClosed) {
    const auto r = Book()
                       .pc("A", 0, 0)
                       .az("A", "R", 0)
                       .see("A", "R", 0, 0, 'R')
                       .see("A", "B", 90, 100, 'V')
                       .see("B", "A", 0, 100, 'R')
                       .see("B", "A", 0, 100, 'V')
                       .adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.kind, 1);
}

TEST(Traverse, ClosedWithoutASightToTheLastStationHasNoAngularCheck) {
    Book b;
    b.pc("E1", 0, 0).pc("R", -100, 0);
    b.see("E1", "R", 270, 100, 'R').see("E1", "E2", 0, 100, 'V');
    b.see("E2", "E1", 0, 100, 'R').see("E2", "E3", 135, 141.4214, 'V');
    b.see("E3", "E2", 0, 141.4214, 'R').see("E3", "E1", 45, 100.0, 'V');
    const auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.points.size(), 3u); // the first station computed again is dropped
    EXPECT_TRUE(r.linearTested);
    EXPECT_FALSE(r.angularTested);
    EXPECT_EQ(r.report[0].substr(0, 19), "POLIGONAL fechada: ");
    // No angular closure is computed, and the report says so rather than leave it out.
    EXPECT_EQ(r.angularCheck, kz::ClosureCheck::NotMeasured);
    for (const auto& line : r.report) {
        if (line.find("Erro angular") != std::string::npos) {
            EXPECT_EQ(line, "Erro angular: não verificado (sem visada de fechamento do azimute)");
        }
    }
    EXPECT_NE(std::find(r.report.begin(), r.report.end(),
                        "Erro angular: não verificado (sem visada de fechamento do azimute)"),
              r.report.end());
}

TEST(Traverse, HowTheTraverseEnds) {
    // The last station is known, its foresight aims at no known point: checked on the station.
    auto r = Book()
                 .pc("A", 0, 0)
                 .pc("R", 0, 100)
                 .pc("C", 200.02, 0)
                 .see("A", "R", 0, 100, 'R')
                 .see("A", "B", 90, 100, 'V')
                 .see("B", "A", 0, 100, 'R')
                 .see("B", "C", 180, 100, 'V')
                 .see("C", "B", 0, 100, 'R')
                 .see("C", "X", 90, 30, 'V')
                 .adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, 2);
    EXPECT_FALSE(r.angularTested);
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_NEAR(r.points[2].east, 200.02, 1e-9); // adjusted onto the known station
    EXPECT_TRUE(r.radiated.empty());             // the foresight to X is no side shot

    // The last station is not known, its foresight aims at a known point: that point ends it.
    r = Book()
            .pc("A", 0, 0)
            .pc("R", 0, 100)
            .pc("K", 200, 30.03)
            .see("A", "R", 0, 100, 'R')
            .see("A", "B", 90, 100, 'V')
            .see("B", "A", 0, 100, 'R')
            .see("B", "K", 180 - std::atan2(30, 100) * 180 / kPi, std::hypot(100, 30), 'V')
            .adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, 2);
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_EQ(r.points[2].name, "K");
    EXPECT_NEAR(r.points[2].east, 200, 1e-9);
    EXPECT_NEAR(r.points[2].north, 30.03, 1e-9);
}

TEST(Traverse, OpenTraverseLastStationSights) {
    Book b;
    b.pc("A", 0, 0).az("A", "Z", 0).pc("R", 500, 500);
    b.see("A", "Z", 0, 0, 'R').see("A", "B", 90, 100, 'V');
    b.see("B", "A", 0, 100, 'R').see("B", "X", 90, 20, 'V').see("B", "P1", 180, 10, 'I', 90, "poste");
    auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.points.size(), 2u);
    ASSERT_EQ(r.radiated.size(), 1u); // the 'V' to X is neither a leg nor a side shot
    EXPECT_EQ(r.radiated[0].name, "P1");
    EXPECT_EQ(r.radiated[0].station, "B");
    EXPECT_EQ(r.radiated[0].description, "poste");
    // B is oriented looking back at A (azimuth 270 at reading 0): reading 180 is east.
    EXPECT_NEAR(r.radiated[0].east, 110, 1e-9);
    EXPECT_NEAR(r.radiated[0].north, 0, 1e-9);
    EXPECT_EQ(r.report[0], "POLIGONAL aberta (sem verificação): 2 estações, 1 pontos irradiados, perímetro 100,000 m");

    // Without a 'V' every sight but the backsight is a side shot, unless it aims at a traverse
    // station or a known point.
    Book c;
    c.pc("A", 0, 0).az("A", "Z", 0).pc("R", 500, 500);
    c.see("A", "Z", 0, 0, 'R').see("A", "B", 90, 100, 'V');
    c.see("B", "A", 0, 100, 'R')
        .see("B", "X", 90, 20)
        .see("B", "A", 5, 100)
        .see("B", "R", 7, 10)
        .see("B", "P1", 180, 10);
    r = c.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.radiated.size(), 2u);
    EXPECT_EQ(r.radiated[0].name, "X");
    EXPECT_NEAR(r.radiated[0].east, 100, 1e-9); // reading 90 is north
    EXPECT_NEAR(r.radiated[0].north, 20, 1e-9);
    EXPECT_EQ(r.radiated[1].name, "P1");
}

// The warning's own words are in correct Portuguese; the stations it names are written as the
// book gives them, even when a name reads like a word the program would accent.
TEST(Traverse, TheBacksightWarningNamesStationsAsTheBookGivesThem) {
    Book b;
    b.pc("A", 0, 0).pc("R", 0, 100).pc("Estacao", 100, 0).pc("Area", 300, 0);
    b.see("A", "R", 0, 100, 'R').see("A", "Estacao", 90, 100, 'V');
    b.see("Estacao", "Area", 10, 200, 'R').see("Estacao", "C", 100, 50, 'V');
    b.see("C", "Estacao", 0, 50, 'R');
    const auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[1],
              "Aviso: a ré da estação Estacao não é a estação anterior; orientada pelas coordenadas de "
              "Estacao e Area.");
}

TEST(Traverse, BacksightToAnotherKnownPointOrientsOnCoordinates) {
    // B backsights the known R2 due east of it, not A: its orientation comes from B and R2.
    Book b;
    b.pc("A", 0, 0).pc("R", 0, 100).pc("B", 100, 0).pc("R2", 300, 0);
    b.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V');
    b.see("B", "R2", 10, 200, 'R').see("B", "C", 100, 50, 'V').see("B", "P1", 190, 10);
    b.see("C", "B", 0, 50, 'R');
    auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(r.report.size(), 2u);
    EXPECT_EQ(r.report[1], "Aviso: a ré da estação B não é a estação anterior; orientada pelas coordenadas de B e R2.");
    // Reading 10 is east, so 100 is south and 190 west.
    const auto* c = pointNamed(r, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->east, 100, 1e-9);
    EXPECT_NEAR(c->north, -50, 1e-9);
    ASSERT_EQ(r.radiated.size(), 1u);
    EXPECT_NEAR(r.radiated[0].east, 90, 1e-9);
    EXPECT_NEAR(r.radiated[0].north, 0, 1e-9);

    // Without coordinates of its own the station cannot be oriented: no silent takeover.
    Book u;
    u.pc("A", 0, 0).pc("R", 0, 100).pc("R2", 300, 0);
    u.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V');
    u.see("B", "R2", 10, 200, 'R').see("B", "C", 100, 50, 'V');
    u.see("C", "B", 0, 50, 'R');
    r = u.adjust();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error,
              "a re da estacao B (R2) nao é a estacao anterior e a estacao nao tem coordenadas para se orientar");

    // A traverse that ends on a known station does not accept it either.
    Book t = b;
    t.pc("C", 100, -50);
    r = t.adjust();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "a re da estacao B deveria ser A (ou a anterior nao tem vante para esta)");
}

TEST(Traverse, AStationOccupiedTwiceIsTwoStations) {
    Book b;
    b.pc("A", 0, 0).az("A", "Z", 0);
    b.see("A", "Z", 0, 0, 'R').see("A", "B", 90, 100, 'V');
    b.see("B", "A", 0, 100, 'R').see("B", "C", 90, 100, 'V').see("B", "P1", 0, 10);
    b.see("C", "B", 0, 100, 'R').see("C", "B", 180, 100, 'V');
    b.see("B", "C", 40, 100, 'R').see("B", "P2", 130, 10); // its circle turned by 40 degrees
    const auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.points.size(), 4u); // A, B, C and B again
    ASSERT_EQ(r.radiated.size(), 2u);
    // Both side shots west of B: P1 from the first run, P2 with the second run's orientation.
    for (const auto& p : r.radiated) {
        EXPECT_NEAR(p.east, 90, 1e-9) << p.name;
        EXPECT_NEAR(p.north, 0, 1e-9) << p.name;
    }
}

TEST(Traverse, ClosureWithoutErrorAndTransitFallback) {
    auto r = Book().pc("A", 0, 0).pc("R", 0, 100).pc("K", 50, 0).see("A", "R", 0, 100, 'R').see("A", "K", 90, 50, 'V');
    kz::TraverseOptions o;
    o.linearRatio = 1e12;
    auto result = r.adjust(o);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.precision, 1e12);
    EXPECT_TRUE(result.linearOk);
    EXPECT_EQ(result.report[1], "Erro angular: não verificado (sem visada de fechamento do azimute)");
    EXPECT_EQ(result.report[2],
              "Erro linear: fE 0,000  fN " + kz::formatComma(result.closureN, 3) +
                  "  total 0,000 m  precisão sem erro (mínimo 1:1000000000000)  OK");
    // A limit above what "sem erro" stands for is missed by the precision's figure, never "sem erro".
    o.linearRatio = 1e13;
    result = r.adjust(o);
    EXPECT_FALSE(result.linearOk);
    EXPECT_EQ(result.report[2],
              "Erro linear: fE 0,000  fN " + kz::formatComma(result.closureN, 3) +
                  "  total 0,000 m  precisão 1:1000000000000 (mínimo 1:10000000000000)  FORA DA TOLERÂNCIA");

    // All legs north-south: the transit rule has no easting sum and falls back to Bowditch.
    Book ns;
    ns.pc("A", 0, 0).pc("R", 100, 0).pc("K", 0.004, 200.01);
    ns.see("A", "R", 90, 100, 'R').see("A", "B", 0, 100, 'V');
    ns.see("B", "A", 180, 100, 'R').see("B", "K", 0, 100, 'V');
    o = {};
    o.method = 1;
    result = ns.adjust(o);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_NE(pointNamed(result, "B"), nullptr);
    EXPECT_NEAR(pointNamed(result, "B")->east, 0.002, 1e-12);
    EXPECT_NEAR(pointNamed(result, "B")->north, 100.005, 1e-9);
    EXPECT_EQ(result.report.back(), "Compensação: método do trânsito");
}

TEST(Traverse, HeightClosureWithAndWithoutTolerance) {
    Book b;
    b.pc("A", 0, 0, 100).pc("R", 0, 100).pc("B", 100, 0, 101);
    b.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V', 89.5);
    b.see("B", "A", 0, 100, 'R', 90.5).see("B", "X", 90, 50, 'V', 90);
    kz::TraverseOptions o;
    auto r = b.adjust(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.heightTested);
    const double dh = 100 * std::cos(deg(89.5)); // forward and reciprocal agree
    EXPECT_NEAR(r.heightError, 100 + dh - 101, 1e-9);
    EXPECT_TRUE(r.heightOk);
    EXPECT_NEAR(pointNamed(r, "B")->height, 101, 1e-9);
    EXPECT_EQ(r.heightCheck, kz::ClosureCheck::NoTolerance);
    EXPECT_EQ(r.report.back(),
              "Erro de nivelamento trigonométrico: " + kz::formatComma(r.heightError, 3) +
                  " m; tolerância não definida: não verificado (distribuído pela distância)");
    o.trigK = 10; // 10 mm x sqrt(0.1 km) = 3.2 mm
    r = b.adjust(o);
    EXPECT_NEAR(r.heightTolerance, 0.01 * std::sqrt(r.perimeter / 1000), 1e-15);
    EXPECT_FALSE(r.heightOk);
    EXPECT_EQ(r.report.back(),
              "Erro de nivelamento trigonométrico: -0,127 m  tolerância 0,003  FORA DA TOLERÂNCIA "
              "(distribuído pela distância)");
    // The smallest limit kept gives a tolerance far below a millimetre: said, never as 0,000.
    o.trigK = 0.000001;
    EXPECT_EQ(b.adjust(o).report.back(),
              "Erro de nivelamento trigonométrico: -0,127 m  tolerância 0,00000000032  FORA DA TOLERÂNCIA "
              "(distribuído pela distância)");
    o.useHeights = false;
    EXPECT_FALSE(b.adjust(o).heightTested);
}

TEST(Traverse, ReciprocalSightsAreAveraged) {
    auto make = [](double reciprocal) {
        Book b;
        b.pc("A", 0, 0).az("A", "Z", 0);
        b.see("A", "Z", 0, 0, 'R').see("A", "B", 90, 100.00, 'V');
        b.see("B", "A", 0, reciprocal, 'R');
        return b.adjust();
    };
    EXPECT_NEAR(make(100.02).points[1].distance, 100.01, 1e-12);
    EXPECT_NEAR(make(0).points[1].distance, 100.00, 1e-12); // a reciprocal without distance is ignored
    // An angle-only foresight takes its length from the reciprocal sight.
    Book b;
    b.pc("A", 0, 0).az("A", "Z", 0);
    b.see("A", "Z", 0, 0, 'R').see("A", "B", 90, 0, 'V');
    b.see("B", "A", 0, 80, 'R');
    EXPECT_NEAR(b.adjust().points[1].distance, 80, 1e-12);
}

TEST(Traverse, AngularErrorIsWrappedAndReported) {
    Book b;
    b.pc("A", 0, 0).pc("R", 0, 100).pc("B", 100, 0).pc("C", 100, 100);
    b.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V');
    b.see("B", "A", 0, 100, 'R');
    b.book.observations.push_back(b.book.observations.back());
    b.book.observations.back().target = "C";
    b.book.observations.back().kind = 'V';
    b.book.observations.back().hz = dms(89, 59, 50); // observed 359 59 50 against 0
    const auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.angularTested);
    EXPECT_NEAR(r.angularError, -dms(0, 0, 10), 1e-12);
    EXPECT_EQ(r.angleCount, 2);
    // The error keeps its sign under one degree: the correction is made against it.
    EXPECT_EQ(r.report[1], "Erro angular: -0\xC2\xB0" "00'10,0\" em 2 \xC3\xA2ngulos; toler\xC3\xA2ncia 20\" x raiz(n) = 0\xC2\xB0" "00'28,3\"  OK");
    // Corrected by 5" per angle: the first leg turns by +5".
    EXPECT_NEAR(r.points[1].azimuth, deg(90) + dms(0, 0, 5), 1e-12);
}

// A limit that is not a whole number of seconds is said as it was set: 7.5" was said as 8", and
// 0.4" (as small as a limit may now be) as a limit of 0.
TEST(Traverse, TheAngularLimitIsSaidAsSet) {
    Book b;
    b.pc("A", 0, 0).pc("R", 0, 100).pc("B", 100, 0).pc("C", 100, 100);
    b.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V');
    b.see("B", "A", 0, 100, 'R').see("B", "C", 90, 100, 'V');
    // The tolerance it gives is never said as 0°00'00,0" either: below a tenth of a second its
    // seconds get two significant digits.
    const struct {
        double k;
        const char* said;
        const char* tolerance;
    } cases[] = {{7.5, "7,5\"", "0°00'10,6\""},
                 {0.4, "0,4\"", "0°00'00,6\""},
                 {0.000001, "0,000001\"", "0°00'00,0000014\""},
                 {0.03, "0,03\"", "0°00'00,042\""},
                 {20, "20\"", "0°00'28,3\""}};
    for (const auto& c : cases) {
        kz::TraverseOptions o;
        o.angularK = c.k;
        const auto r = b.adjust(o);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_GE(r.report.size(), 2u);
        EXPECT_NE(r.report[1].find(std::string("tolerância ") + c.said + " x raiz(n) = " + c.tolerance),
                  std::string::npos)
            << c.k << ": " << r.report[1];
    }
}

struct FailureCase {
    const char* name;
    Book book;
    const char* error;
};

TEST(Traverse, FailuresNameWhatIsMissing) {
    const double nan = std::nan("");
    Book noStart, noOrientation, zero, noForesight, otherForesight, wrongBack, nanSide, nanPoint;
    noStart.see("A", "R", 0, 10, 'R');
    noOrientation.pc("A", 0, 0).see("A", "R", 0, 10, 'R').see("A", "B", 10, 10, 'V');
    zero.pc("A", 0, 0).az("A", "R", 0).see("A", "R", 0, 10, 'R').see("A", "B", 10, 0, 'V').see("B", "A", 0, 0, 'R');
    noForesight.pc("A", 0, 0).az("A", "R", 0).see("A", "R", 0, 0, 'R').see("A", "B", 90, 10, 'V');
    noForesight.see("B", "A", 0, 10, 'R').see("B", "P", 0, 10).see("C", "B", 0, 10, 'R');
    // A foresight to another point would have put B where X is.
    otherForesight.pc("A", 0, 0).az("A", "R", 0).see("A", "R", 0, 0, 'R').see("A", "X", 90, 10, 'V');
    otherForesight.see("B", "A", 0, 10, 'R').see("B", "C", 90, 10, 'V');
    wrongBack.pc("A", 0, 0).az("A", "R", 0).see("A", "R", 0, 0, 'R').see("A", "B", 90, 10, 'V');
    wrongBack.see("B", "Q", 0, 10, 'R');
    nanSide.pc("A", 0, 0).az("A", "R", 0).see("A", "R", 0, 0, 'R').see("A", "P1", nan, 10);
    nanPoint.pc("A", nan, 0).az("A", "R", 0).see("A", "R", 0, 0, 'R');
    const FailureCase cases[] = {
        {"empty", Book(), "caderneta vazia"},
        {"start", noStart,
         "a estacao de partida A precisa de coordenadas (linha PC ou ponto do desenho com esse nome)"},
        {"orientation", noOrientation,
         "sem orientacao de partida: de coordenadas para a re R ou um azimute (AZ;A;R;azimute)"},
        {"zero", zero, "distancia nula de A para B"},
        {"no foresight", noForesight, "a estacao B nao tem visada de vante para C"},
        {"other foresight", otherForesight, "a estacao A nao tem visada de vante para B"},
        {"backsight", wrongBack, "a re da estacao B deveria ser A (ou a anterior nao tem vante para esta)"},
        {"nan side shot", nanSide, "valor nao numerico na observacao de A para P1"},
        {"nan point", nanPoint, "coordenadas nao numericas no ponto A"},
    };
    for (const FailureCase& c : cases) {
        const auto r = c.book.adjust();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    kz::TraverseOptions o;
    o.angularK = nan;
    const auto r = noOrientation.adjust(o);
    EXPECT_EQ(r.error, "tolerancias invalidas (valores nao numericos)");
}

TEST(Traverse, ReportLinesInOrder) {
    Book b;
    b.pc("A", 0, 0, 10).pc("R", 0, 100).pc("B", 100.008, 0, 10).pc("C", 100.008, 100);
    b.see("A", "R", 0, 100, 'R').see("A", "B", 90, 100, 'V', 90).see("A", "P1", 45, 10, 'I', 90);
    b.see("B", "A", 0, 100, 'R', 90).see("B", "C", 90, 100, 'V', 90);
    const auto r = b.adjust();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report.size(), 5u);
    EXPECT_EQ(r.report[0], "POLIGONAL enquadrada: 2 estações, 1 pontos irradiados, perímetro 100,000 m");
    EXPECT_EQ(r.report[1].substr(0, 14), "Erro angular: ");
    EXPECT_EQ(r.report[2],
              "Erro linear: fE -0,008  fN 0,000  total 0,008 m  precisão 1:" +
                  kz::formatComma(std::floor(r.precision), 0) + " (mínimo 1:10000)  OK");
    EXPECT_EQ(r.report[3], "Compensação: Bowditch (proporcional às distâncias)");
    EXPECT_EQ(r.report[4],
              "Erro de nivelamento trigonométrico: 0,000 m; tolerância não definida: não verificado (distribuído pela "
              "distância)");
}

} // namespace

namespace {

// A to T to B due east, 100 m legs measured sloping, B's sight of C due north closing the
// azimuths; R north of A orients the start. hA, hB: the known heights of A and B (kNoHeight: none).
Book eastward(double hA, double hB) {
    const auto slope = [](double zenith) { return 100 / std::sin(deg(zenith)); };
    Book b;
    b.pc("A", 0, 0, hA).pc("R", 0, 100).pc("B", 200, 0, hB).pc("C", 200, 100);
    b.see("A", "R", 0, 100, 'R').see("A", "T", 90, slope(89), 'V', 89);
    b.see("T", "A", 0, slope(91), 'R', 91).see("T", "B", 180, slope(90.5), 'V', 90.5);
    b.see("B", "T", 0, slope(89.5), 'R', 89.5).see("B", "C", 90, 100, 'V', 90);
    return b;
}
const double kRiseAT = 100 / std::tan(deg(89)), kFallTB = 100 / std::tan(deg(90.5));

} // namespace

struct VerdictCase {
    const char* name;
    bool open;
    double angularK, linearRatio, trigK;
    const char* conclusion;
    const char* note;
};

// Every verdict of a traverse follows from a check made; a tolerance of 0 or less sets none and
// the check it would have made is named as not made.
TEST(Traverse, AVerdictOnlyWhereACheckWasMade) {
    const VerdictCase cases[] = {
        {"heights not judged by default", false, 20, 10000, 0,
         "Conclusao: a poligonal atende às tolerancias verificadas (angular e linear). Nao verificado: nivelamento "
         "trigonometrico (tolerancia nao definida).",
         " (dentro das tolerancias verificadas; nao verificado: nivelamento trigonometrico (tolerancia nao "
         "definida))."},
        {"every closure checked", false, 20, 10000, 1000, "Conclusao: a poligonal atende às tolerancias adotadas.",
         " (dentro das tolerancias)."},
        {"linear limit 0", false, 20, 0, 1000,
         "Conclusao: a poligonal atende às tolerancias verificadas (angular e nivelamento trigonometrico). Nao "
         "verificado: linear (tolerancia nao definida).",
         " (dentro das tolerancias verificadas; nao verificado: linear (tolerancia nao definida))."},
        {"linear limit negative", false, 20, -5, 1000,
         "Conclusao: a poligonal atende às tolerancias verificadas (angular e nivelamento trigonometrico). Nao "
         "verificado: linear (tolerancia nao definida).",
         " (dentro das tolerancias verificadas; nao verificado: linear (tolerancia nao definida))."},
        {"no limit at all", false, 0, 0, 0,
         "Conclusao: nenhuma tolerancia verificada (angular (tolerancia nao definida), linear (tolerancia nao "
         "definida) e nivelamento trigonometrico (tolerancia nao definida)): as coordenadas nao foram conferidas.",
         " (sem verificacao: angular (tolerancia nao definida), linear (tolerancia nao definida) e nivelamento "
         "trigonometrico (tolerancia nao definida))."},
        {"beyond the angular limit", false, 0.001, 10000, 1000,
         "Conclusao: a poligonal NAO atende às tolerancias adotadas (fora: angular); verifique as observacoes de "
         "campo antes de usar as coordenadas.",
         " (FORA das tolerancias)."},
        {"open traverse", true, 20, 10000, 1000,
         "Conclusao: poligonal aberta, sem verificacao de fechamento: as coordenadas nao foram conferidas.",
         " (sem verificacao: poligonal aberta)."},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        Book b = eastward(100, 100 + kRiseAT + kFallTB);
        // An angular misclosure of 10 seconds, so that a limit of a thousandth of a second fails.
        b.book.observations.back().hz = deg(90 + 10 / 3600.0);
        if (c.open) b.book.knownPoints.erase(b.book.knownPoints.begin() + 2, b.book.knownPoints.end());
        kz::TraverseOptions o;
        o.angularK = c.angularK;
        o.linearRatio = c.linearRatio;
        o.trigK = c.trigK;
        const kz::TraverseResult r = b.adjust(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(kz::traverseConclusion(r), c.conclusion);
        EXPECT_EQ(kz::traverseVerdictNote(r), c.note);
        // A report line warns when it says a check failed, and only then: a closure within or not
        // checked is a figure although its line opens with "Erro".
        ASSERT_EQ(r.reportKinds.size(), r.report.size());
        for (size_t i = 0; i < r.report.size(); ++i)
            EXPECT_EQ(r.reportKinds[i], r.report[i].find("FORA DA TOLERÂNCIA") != std::string::npos
                                            ? kz::LineKind::Warning
                                            : kz::LineKind::Plain)
                << r.report[i];
        // No report line gives a limit that is none ("1:0"), nor a verdict of a check not made.
        for (const std::string& line : r.report) {
            EXPECT_EQ(line.find("1:0)"), std::string::npos) << line;
            EXPECT_EQ(line.find("1:-"), std::string::npos) << line;
            if (line.find("não definid") != std::string::npos) {
                EXPECT_EQ(line.find("OK"), std::string::npos) << line;
                EXPECT_NE(line.find("não verificado"), std::string::npos) << line;
            }
        }
        if (c.linearRatio <= 0 && !c.open) {
            EXPECT_EQ(r.linearCheck, kz::ClosureCheck::NoTolerance);
            EXPECT_TRUE(r.linearOk);
        }
    }
}

struct HeightCase {
    const char* name;
    double hA, hB;
    bool heights;            // the stations get heights
    const char* from;        // the station they run from
    const char* notMeasured; // why the height closure was not measured
    const char* line;        // a report line saying where the heights came from, or null
};

// A known point without a height gives the traverse its position only: the heights run from the
// known station that has one, and the report says so.
TEST(Traverse, HeightsRunFromTheStationsThatHaveOne) {
    const double hB = 100 + kRiseAT + kFallTB;
    const HeightCase cases[] = {
        {"both ends", 100, hB, true, "A", "", nullptr},
        {"the end without", 100, kNoHeight, true, "A", "sem cota conhecida no fechamento", nullptr},
        {"the start without", kNoHeight, hB, true, "B", "sem cota conhecida na partida",
         "Cotas a partir de B: a estação de partida A não tem cota conhecida."},
        // With a height limit set, no height at either end is a check not made, and said.
        {"neither", kNoHeight, kNoHeight, false, "", "sem cota conhecida nas pontas", nullptr},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        kz::TraverseOptions o;
        o.trigK = 1000;
        const kz::TraverseResult r = eastward(c.hA, c.hB).adjust(o);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.points.size(), 3u);
        EXPECT_EQ(r.heightsFrom, c.from);
        EXPECT_EQ(r.heightNotMeasured, c.notMeasured);
        EXPECT_EQ(r.heightTested, std::string(c.notMeasured).empty() && c.heights);
        for (const kz::TraversePoint& p : r.points) EXPECT_EQ(p.hasHeight, c.heights) << p.name;
        if (c.heights) {
            EXPECT_NEAR(pointNamed(r, "A")->height, 100, 1e-6);
            EXPECT_NEAR(pointNamed(r, "T")->height, 100 + kRiseAT, 1e-6);
            EXPECT_NEAR(pointNamed(r, "B")->height, hB, 1e-6);
        }
        const bool said = c.line && std::find(r.report.begin(), r.report.end(), c.line) != r.report.end();
        EXPECT_EQ(said, c.line != nullptr);
        if (*c.notMeasured) {
            EXPECT_NE(kz::traverseConclusion(r).find(std::string("nivelamento trigonometrico (") + c.notMeasured + ")"),
                      std::string::npos)
                << kz::traverseConclusion(r);
        }
    }
}

struct SideShotCase {
    const char* name;
    bool fromDrawing; // the known point "5" is the drawing's, not the book's
    bool shot;        // the sight of "5" is a side shot
};

// A point the book gives is sighted as control, never as a side shot; a point of the drawing
// that merely shares the shot's name is no reason to leave the shot out. Sights of a drawing's
// point as backsight are no side shots either.
TEST(Traverse, ADrawingsPointIsNoReasonToDropASideShot) {
    const SideShotCase cases[] = {{"the book's point 5", false, false}, {"the drawing's point 5", true, true}};
    for (const SideShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        b.pc("A", 0, 0).pc("B", 100, 0);
        b.book.knownPoints.push_back({"R", 0, 100, 0, false, true});
        b.book.knownPoints.push_back({"5", 900, 900, 0, false, c.fromDrawing});
        b.see("A", "R", 0, 100, 'R').see("A", "5", 45, 10).see("A", "R", 0, 100).see("A", "B", 90, 100, 'V');
        b.see("B", "A", 0, 100, 'R');
        const kz::TraverseResult r = b.adjust();
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.radiated.size(), c.shot ? 1u : 0u); // the repeated sight of R is none
        if (c.shot) {
            EXPECT_EQ(r.radiated[0].name, "5");
            EXPECT_NEAR(r.radiated[0].east, 10 * std::sin(deg(45)), 1e-9);
        }
    }
}
