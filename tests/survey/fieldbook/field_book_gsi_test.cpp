/*
 * Runs readGsi on committed sample files and on short texts built in place, then compares the book
 * it filled, its skipped count and its error text with literal expected values. Sound input goes
 * through expectObservations, which compares whole tables of sights, while single rules are tried
 * in tables of small cases that look only at the last sight or at counts. Damaged input is judged
 * by three things together: the message, the sights kept and the known points kept. Angles are
 * expected in radians and lengths in metres, whatever unit the text uses, so the dms, gon and
 * kFoot helpers do the conversion on the expected side.
 */
#include "core/survey/fieldbook/field_book_gsi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/survey/fieldbook/field_book_expect.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Metres in one international foot, exact by definition, so products with it add only rounding
// error.
constexpr double kFoot = 0.3048;
// Degrees, minutes and seconds to radians: dms(123, 4, 55) is 123.081944 degrees before the factor
// pi/180. It does not check ranges, so minutes of 60 would simply carry into the degrees here,
// whereas the reader refuses them.
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kPi / 180.0; }
// A full circle is 400 gon, so 200 gon make pi and gon(50) is pi/4.
double gon(double g) { return g * kPi / 200.0; }

std::string fixture(const std::string& name) { return kztest::sampleFile("gsi/" + name); }

using Expected = kztest::ExpectedObservation;

// Loosens only the distance to 1e-9 m; angles and heights keep the default 1e-12. A wrong number
// of sights ends the shared helper and not the calling test, so the lines after a call still run
// and need their own size checks before they index.
void expectObservations(const kz::FieldBook& book, const std::vector<Expected>& want) {
    kztest::expectObservations(book, want, {.distance = 1e-9});
}

TEST(FieldBookGsi, Gsi8WordsInGons) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readGsi(fixture("good/gsi8_gon.gsi"), book, error)) << error;
    // The first sight from a station is expected as 'R' and the following ones as 'I'. P002 alone
    // keeps a horizontal distance, and a target name made of zeros comes out as "0".
    expectObservations(book,
                       {
                           {"A", "R", "", 0, kPi / 2, 50, 1.5, 1.8, 'R', false},
                           {"A", "P001", "MURO1", gon(50), gon(90), 12.345, 1.5, 1.8, 'I', false},
                           {"A", "P002", "ARVE", gon(150), kPi / 2, 20, 1.5, 2, 'I', true},
                           {"A", "P003", "", gon(250), kPi / 2, 30, 1.5, 2, 'I', false},
                           {"A", "0", "", gon(300), kPi / 2, 1, 1.5, 2, 'I', false},
                       });
    ASSERT_EQ(book.knownPoints.size(), 1u);
    EXPECT_EQ(book.knownPoints[0].name, "A");
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 100);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].north, 200);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].height, 10);
    EXPECT_TRUE(book.knownPoints[0].hasHeight);
    EXPECT_EQ(book.skipped, 0);
}

// Expected lengths are written as feet times the factor, not as rounded metres: 164.042 ft is
// 50.0000016 m, so a plain 50 would miss the 1e-9 tolerance.
TEST(FieldBookGsi, Gsi16WordsInFeetAndSexagesimalDegrees) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readGsi(fixture("good/gsi16_pes.gsi"), book, error)) << error;
    expectObservations(
        book,
        {
            {"STA1", "R", "", kPi / 2, kPi / 2, 164.042 * kFoot, 4.921 * kFoot, 5.249 * kFoot, 'R', false},
            {"STA1", "P1", "", dms(123, 4, 55), dms(89, 59, 59), 32.8084 * kFoot, 5 * kFoot, 5.249 * kFoot, 'R', false},
        });
    // The second station line of STA1 adds no point: the first of a name wins.
    ASSERT_EQ(book.knownPoints.size(), 2u);
    EXPECT_EQ(book.knownPoints[0].name, "STA1");
    EXPECT_NEAR(book.knownPoints[0].east, 328.084 * kFoot, 1e-12);
    EXPECT_NEAR(book.knownPoints[0].north, 656.168 * kFoot, 1e-12);
    EXPECT_FALSE(book.knownPoints[0].hasHeight);
    EXPECT_EQ(book.knownPoints[1].name, "K1");
    EXPECT_NEAR(book.knownPoints[1].east, 328.084 * kFoot, 1e-12);
    EXPECT_NEAR(book.knownPoints[1].height, 32.8084 * kFoot, 1e-12);
}

// The unit character scales a plain digit string: "12345" is 12.345 m under '0' but 1.2345 m under
// '6', and "1000" under '1' is one foot. Code '9' gives the same result as '0'. Empty text, a
// letter among the digits and a value beyond the range of a double must give 0 with the flag
// cleared.
TEST(FieldBookGsi, LengthUnitCodes) {
    struct {
        const char* digits;
        char unit;
        bool ok;
        double metres;
    } cases[] = {
        {"1000", '1', true, 0.3048},  {"100000", '8', true, 1},     {"12345", '0', true, 12.345},
        {"12345", '6', true, 1.2345}, {"10000", '7', true, 0.3048}, {"12345", '9', true, 12.345},
        {"-500", '0', true, -0.5},    {"0000X500", '0', false, 0},  {"", '0', false, 0},
        {"1e999", '0', false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected result, so a call that left the flag untouched
        // would fail in both directions.
        bool ok = !c.ok;
        EXPECT_NEAR(kz::gsiLength(c.digits, c.unit, ok), c.metres, 1e-12) << c.digits << ' ' << c.unit;
        EXPECT_EQ(ok, c.ok) << c.digits << ' ' << c.unit;
    }
}

// One text with what the reader should make of it. The sight fields describe only the last
// observation, so a rule under test has to show itself there.
struct LineCase {
    const char* name;
    std::string text;
    size_t observations;
    int skipped;
    double zenith, distance, ap; // of the last observation
    char kind;
    bool horizontal;
};

TEST(FieldBookGsi, LineEdgeCases) {
    // Sets up station A at east 100, north 200: the words are in millimetres, so 00100000 is 100
    // m. Cases that put it first have a station in force before their sights.
    const std::string station = "110001+0000000A 84..10+00100000 85..10+00200000\n";
    // Angle words ending in unit 2 hold gons with five decimals, so 05000000 is 50 gon. Without a
    // zenith word pi/2 is expected. A horizontal length (WI 32) becomes a slope length only when a
    // usable zenith is present: at 100 or 300 gon the sine has size 1, so 1 m stays 1 m but the
    // flag turns false. A line with only WI 88 opens a new setup, which is why the sight after it
    // is 'R' again and not 'I'.
    const LineCase cases[] = {
        {"before any station", "110001+0000000X 21.322+00000000\n" + station + "110001+0000000R 21.322+00000000\n", 1,
         1, kPi / 2, 0, 0, 'R', false},
        {"no target name", station + "21.322+10000000 31..00+00001000\n", 1, 0, kPi / 2, 1, 0, 'R', false},
        {"87 on its own observation line", station + "110001+0000000R 21.322+0 31..00+00001000 87..10+00001300\n", 1, 0,
         kPi / 2, 1, 1.3, 'R', false},
        {"the second observation is a side shot", station + "11....+000000R1 21.322+0\n11....+000000R2 21.322+0\n", 2,
         0, kPi / 2, 0, 0, 'I', false},
        {"88 alone is a station line", station + "21.322+0\n88..10+00001600\n11....+000000R2 21.322+0\n", 2, 0, kPi / 2,
         0, 0, 'R', false},
        {"WI 32 at 100 gon is the slope", station + "21.322+0 22.322+10000000 32..00+00001000\n", 1, 0, kPi / 2, 1, 0,
         'R', false},
        {"WI 32 without zenith", station + "21.322+0 32..00+00001000\n", 1, 0, kPi / 2, 1, 0, 'R', true},
        // Straight up or down: no slope length to make, the distance stays horizontal.
        {"WI 32 at zenith 0", station + "21.322+0 22.322+00000000 32..00+00001000\n", 1, 0, 0, 1, 0, 'R', true},
        {"WI 32 at zenith 200 gon", station + "21.322+0 22.322+20000000 32..00+00001000\n", 1, 0, kPi, 1, 0, 'R', true},
        {"WI 32 on face two", station + "21.322+0 22.322+30000000 32..00+00001000\n", 1, 0, gon(300), 1, 0, 'R', false},
        {"WI 31 before WI 32", station + "21.322+0 22.322+05000000 31..00+00001000 32..00+00009000\n", 1, 0, gon(50), 1,
         0, 'R', false},
        {"a later word replaces", station + "21.322+0 31..00+00001000 31..00+00002000\n", 1, 0, kPi / 2, 2, 0, 'R',
         false},
        {"short and odd words pass", station + "21.322+0 21 ab.322+00000001 *31..00+00001000\n", 1, 0, kPi / 2, 1, 0,
         'R', false},
        {"negative sign", station + "21.322+0 32..00-00001000\n", 1, 0, kPi / 2, -1, 0, 'R', true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        std::string error;
        ASSERT_TRUE(kz::readGsi(c.text, book, error)) << error;
        // Has to stop the test on a mismatch, because back() on an empty vector is undefined
        // behaviour.
        ASSERT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.skipped, c.skipped);
        const kz::Observation& o = book.observations.back();
        EXPECT_NEAR(o.zenith, c.zenith, 1e-12);
        EXPECT_NEAR(o.distance, c.distance, 1e-12);
        EXPECT_NEAR(o.targetHeight, c.ap, 1e-12);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.distanceIsHorizontal, c.horizontal);
    }
}

// The book is handed over with one point already in it, so this also shows that the reader
// appends: K stays at index 0 and the points of the text follow in file order.
TEST(FieldBookGsi, NamesCodesAndKnownPoints) {
    kz::FieldBook book;
    book.knownPoints.push_back({"K", 1, 2, 0, false}); // the caller's point is never replaced
    std::string error;
    const std::string text = "110001+000P0A01 81..10+00001000 82..10+00002000\n"
                             "110001+0000000K 81..10+00009000 82..10+00009000\n"
                             "110001+00000000 81..10+00009000 82..10+00009000\n" // the point "0"
                             "110001+0000000A 84..10+00100000 85..10+00200000 86..10+00010000\n"
                             "110001+0000000B 21.322+0 41....+00000000 42....+00000000 71....+000NOTA\n"
                             "110001+0000000C 21.322+0 81..10+00001000 82..10+00001000 84..10+0 85..10+0\n";
    ASSERT_TRUE(kz::readGsi(text, book, error)) << error;
    // The caller's K, then P0A01, 0 and A. The second K is dropped as a duplicate, and the
    // coordinates on the line of C make no point because that line also has a WI 21 word.
    ASSERT_EQ(book.knownPoints.size(), 4u);
    EXPECT_EQ(book.knownPoints[1].name, "P0A01"); // zeros only before the first other byte go
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 1);
    EXPECT_EQ(book.knownPoints[2].name, "0");
    EXPECT_EQ(book.knownPoints[3].name, "A");
    ASSERT_EQ(book.observations.size(), 2u);
    // The zero words WI 41 and 42 on the same line add nothing to the description; only the text
    // of WI 71 is left.
    EXPECT_EQ(book.observations[0].description, "NOTA");
    EXPECT_EQ(book.observations[1].target, "C"); // coordinates on an observation line are ignored
}

// A text that readGsi must refuse, with the exact message and what the book should still hold
// afterwards.
struct BrokenCase {
    std::string text;
    const char* error;
    size_t observations, knownPoints;
};

TEST(FieldBookGsi, DamagedWordsStopAtTheirLine) {
    // The message for a file without a single sight. It has no line number, since no one line is
    // at fault, and known points that were read still stay, as the three of so_estacoes.gsi do.
    const char* none = "nenhuma observacao (WI 21) encontrada no arquivo GSI";
    const std::string station = "110001+0000000A 84..10+00100000 85..10+00200000\n";
    const std::string ok = "110001+0000000R 21.322+0\n";
    const BrokenCase cases[] = {
        {fixture("broken/minutos_60.gsi"), "linha 3: angulo horizontal invalido (WI 21)", 1, 1},
        {fixture("broken/distancia_ilegivel.gsi"), "linha 3: distancia inclinada invalida (WI 31)", 1, 1},
        {fixture("broken/so_estacoes.gsi"), none, 0, 3},
        {fixture("broken/vazio.gsi"), none, 0, 0},
        {station + ok + "21.324+09060000 22.324+09000000\n", "linha 3: angulo horizontal invalido (WI 21)", 1, 1},
        {station + ok + "21.322+0 22.324+09000600\n", "linha 3: angulo zenital invalido (WI 22)", 1, 1},
        {station + ok + "21.322+0 32..00+000001.1.\n", "linha 3: distancia horizontal invalida (WI 32)", 1, 1},
        {station + ok + "21.322+0 31..00--0001000\n", "linha 3: distancia inclinada invalida (WI 31)", 1, 1},
        {station + ok + "87..10+0000001X\n", "linha 3: altura do refletor invalida (WI 87)", 1, 1},
        {station + ok + "110001+0000000B 88..10+000015AB\n", "linha 3: altura do instrumento invalida (WI 88)", 1, 1},
        {station + ok + "110001+0000000B 84..10+0000A000 85..10+0\n",
         "linha 3: coordenada da estacao invalida (WI 84/85)", 1, 1},
        {station + ok + "110001+0000000B 84..10+0 85..10+0 86..10+1e999\n", "linha 3: cota da estacao invalida (WI 86)",
         1, 1},
        {station + ok + "110001+0000000K 81..10+0 82..10+00000X00\n", "linha 3: coordenada invalida (WI 81/82)", 1, 1},
        {station + ok + "110001+0000000K 81..10+0 82..10+0 83..10+00.0.0\n", "linha 3: cota invalida (WI 83)", 1, 1},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.error);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::readGsi(c.text, book, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(book.observations.size(), c.observations); // earlier lines stay
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);   // nothing of the failing line
    }
}

// A file that breaks off inside a word is still a success, unlike a complete word with an
// unreadable value, which stops the reading.
TEST(FieldBookGsi, TruncatedLastLineKeepsWhatItHas) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readGsi(fixture("broken/truncado.gsi"), book, error)) << error;
    ASSERT_EQ(book.observations.size(), 2u);
    // The cut word "22.3" is no word: the last sight has its angle and no distance.
    EXPECT_EQ(book.observations[1].target, "B");
    EXPECT_NEAR(book.observations[1].hz, dms(123, 0, 0), 1e-12);
    // The level zenith stands in for the angle that was cut off, as for any sight without a WI 22
    // word.
    EXPECT_NEAR(book.observations[1].zenith, kPi / 2, 1e-15);
    EXPECT_EQ(book.observations[1].distance, 0);
}

} // namespace
