/*
 * Feeds Nikon RAW text to kz::readNikonRaw and checks what it leaves in a kz::FieldBook:
 * observations in radians and metres, known points, backsight azimuths and a count of skipped
 * records. Sample files cover whole jobs, short inline records cover single rules. The order of
 * records matters: CO sets units and coordinate order, and ST sets the station, backsight and
 * instrument height for the sights that follow. Failing input must give the exact message, while
 * what was read before the bad line stays in the book.
 */
#include "core/survey/fieldbook/field_book_raw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/survey/fieldbook/field_book_expect.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRad = kPi / 180.0;
// The US survey foot, 1200/3937 m. It is about 0.6 micrometre longer than 0.3048 m, so over 1000
// ft the two differ by 0.6 mm, far above the 1e-9 tolerance on coordinates.
constexpr double kUsFoot = 0.3048006096012192;
constexpr const char* kNone = "nenhuma observacao (SS/F1/F2) encontrada no arquivo Nikon RAW";
// Gives radians, as the reader stores angles: dms(10, 30, 0) is 10.5 degrees, about 0.18326.
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kRad; }
double gon(double g) { return g * kPi / 200.0; }

std::string fixture(const std::string& name) { return kztest::sampleFile("raw/" + name); }

using Expected = kztest::ExpectedObservation;

void expectObservations(const kz::FieldBook& book, const std::vector<Expected>& want) {
    kztest::expectObservations(book, want);
}

TEST(FieldBookRaw, UsFeetDecimalDegreesNorthFirst) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readNikonRaw(fixture("good/graus_pes_us.raw"), book, error)) << error;
    const double f = kUsFoot;
    // Columns run station, target, description, horizontal angle, zenith angle, distance,
    // instrument height, target height, kind and whether the distance is horizontal. Heights are
    // scaled by the foot just as distances are.
    expectObservations(book,
                       {
                           {"E1", "K1", "RE", 0, kPi / 2, 100 * f, 5 * f, 5.5 * f, 'R', false},
                           {"E1", "P1", "poste", 123.25 * kRad, 85.5 * kRad, 50 * f, 5 * f, 6 * f, 'I', false},
                           {"E1", "P2", "", 200 * kRad, kPi / 2, 20 * f, 5 * f, 0, 'I', true},
                           {"E2", "P4", "x", 10 * kRad, 91 * kRad, 30 * f, 5 * f, 5 * f, 'R', false},
                           {"E2", "P5", "", 20 * kRad, 91 * kRad, 30 * f, 5 * f, 5 * f, 'I', false},
                       });
    EXPECT_EQ(book.skipped, 2); // the sight before any ST and the F2 without horizontal angle
    ASSERT_EQ(book.knownPoints.size(), 1u);
    EXPECT_NEAR(book.knownPoints[0].north, 1000 * f, 1e-9);
    EXPECT_NEAR(book.knownPoints[0].east, 2000 * f, 1e-9);
    EXPECT_NEAR(book.knownPoints[0].height, 100 * f, 1e-12);
    EXPECT_TRUE(book.azimuths.empty()); // the backsight K1 is known
}

TEST(FieldBookRaw, GonsMetresEastFirst) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readNikonRaw(fixture("good/gon_metros.raw"), book, error)) << error;
    expectObservations(book,
                       {
                           {"A", "Z", "", 0, kPi / 2, 80, 1.5, 1.7, 'R', false},
                           {"A", "B", "", gon(50), kPi / 2, 80, 1.5, 1.7, 'I', false},
                           {"B", "A", "", kPi, kPi / 2, 80.001, 1.6, 1.7, 'R', false},
                       });
    ASSERT_EQ(book.knownPoints.size(), 2u); // RE without its second coordinate is dropped
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 500);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].north, 600);
    EXPECT_FALSE(book.knownPoints[0].hasHeight);
    EXPECT_DOUBLE_EQ(book.knownPoints[1].height, 10);
    ASSERT_EQ(book.azimuths.size(), 1u);
    EXPECT_NEAR(book.azimuths.at("A>Z"), kPi / 2, 1e-15);
    EXPECT_EQ(book.skipped, 0);
}

// The rows vary the CO settings over the same small job. The digits 10.3 show the angle rule: with
// no Angle Units record they are packed, 10 degrees 30 minutes; with that record but no known unit
// they are plain 10.3 degrees. In lower case gon is not recognised, so 100 stays 100 degrees and
// does not become 90. NEZ swaps the pair 1,2 and makes east 2.
TEST(FieldBookRaw, UnitRecordsAndRecordEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        double hz, distance, east; // of the last observation and the first known point
    } cases[] = {
        {"no CO: packed angles, metres, east first", "UP,K,,1,2,,\nST,S,,,,0,,\nSS,T,0,10,10.3,90,,\n", dms(10, 30, 0),
         10, 1},
        {"Angle Units without a unit name", "CO,Angle Units: ?\nUP,K,,1,2,,\nST,S,,,,0\nSS,T,0,10,10.3,90\n",
         10.3 * kRad, 10, 1},
        {"international feet", "CO,Dist Units: Feet\nUP,K,,1,2,,\nST,S,,,,0\nSS,T,0,10,0,90\n", 0, 3.048, 0.3048},
        {"metres leave the factor",
         "CO,Dist Units: Feet\nCO,Dist Units: Metres\nUP,K,,1,2,,\nST,S,,,,0\nSS,T,0,10,0,90\n", 0, 3.048, 0.3048},
        {"NEZ", "CO,Coord Order: NEZ\nUP,K,,1,2,,\nST,S,,,,0\nSS,T,0,10,0,90\n", 0, 10, 2},
        {"Gon, case-sensitive", "CO,Angle Units: gon\nUP,K,,1,2,,\nST,S,,,,0\nSS,T,0,10,100,90\n", 100 * kRad, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        std::string error;
        ASSERT_TRUE(kz::readNikonRaw(c.text, book, error)) << error;
        // back() and [0] are undefined on an empty vector, so these checks have to stop the test
        // and not just record a failure.
        ASSERT_FALSE(book.observations.empty());
        EXPECT_NEAR(book.observations.back().hz, c.hz, 1e-12);
        EXPECT_NEAR(book.observations.back().distance, c.distance, 1e-12);
        ASSERT_FALSE(book.knownPoints.empty());
        EXPECT_NEAR(book.knownPoints[0].east, c.east, 1e-12);
    }

    kz::FieldBook book;
    // The reader adds to the book it is given. With B in it beforehand, both the first ST and the
    // last UP record meet a point that is already known.
    book.knownPoints.push_back({"B", 0, 0, 0, false});
    std::string error;
    const std::string text = "ST,S,,B,,1.5,10\n"  // B is known: no azimuth
                             "SS,T,0,10,0,90\n"   // not the backsight: 'I' though first
                             "SS,B,0,10,0,90\n"   // 'R'
                             "ST,S2,,X,,1.5\n"    // six fields: no azimuth
                             "ST,S3,,Y,,1.5,20\n" // stored
                             "SS,,0,10,0,90\n"    // an empty target is kept
                             "XX,1,2,3,4,5,6\n"   // unknown type
                             "SS,T,0,10,0\n"      // five fields: ignored, not counted
                             "UP,,,1,2,3\n"       // no name
                             "UP,B,,1,2,3\n";     // known
    ASSERT_TRUE(kz::readNikonRaw(text, book, error)) << error;
    // Of the four SS records the one with five fields leaves nothing. Kind comes from the target's
    // name: B matches the backsight of S and is 'R', while T comes first and is still 'I'.
    ASSERT_EQ(book.observations.size(), 3u);
    EXPECT_EQ(book.observations[0].kind, 'I');
    EXPECT_EQ(book.observations[1].kind, 'R');
    EXPECT_EQ(book.observations[2].target, "");
    EXPECT_EQ(book.observations[2].kind, 'I');
    EXPECT_EQ(book.azimuths.size(), 1u);
    EXPECT_NEAR(book.azimuths.at("S3>Y"), dms(20, 0, 0), 1e-15);
    EXPECT_EQ(book.knownPoints.size(), 1u);
    // The unknown type, the short SS and both refused UP records are dropped without being
    // counted, unlike the F2 without a horizontal angle in the first test.
    EXPECT_EQ(book.skipped, 0);
}

TEST(FieldBookRaw, BrokenFiles) {
    const std::string st = "ST,S,,R,,1.5,,\nSS,R,0,10,0,90,,\n";
    struct Case {
        std::string text;
        const char* error;
        size_t observations, knownPoints;
    } cases[] = {
        {fixture("broken/distancia_ilegivel.raw"), "linha 4: distancia invalida", 1, 0},
        {fixture("broken/angulo_60.raw"), "linha 4: angulo horizontal invalido", 1, 0},
        {fixture("broken/sem_observacao.raw"), kNone, 0, 1},
        {fixture("broken/vazio.raw"), kNone, 0, 0},
        {st + "SS,P,0,10,0,9O\n", "linha 3: angulo zenital invalido", 1, 0},
        {st + "SS,P,alto,10,0,90\n", "linha 3: altura do alvo invalida", 1, 0},
        {st + "ST,S2,,Q,,1.5,10.7\n", "linha 3: azimute invalido", 1, 0}, // 70 minutes
        {st + "ST,S2,,R,,x,,\n", "linha 3: altura do instrumento invalida", 1, 0},
        {st + "UP,K,,1,2e,3\n", "linha 3: coordenada invalida", 1, 0},
        {st + "UP,K,,1,2,1..3\n", "linha 3: cota invalida", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::readNikonRaw(c.text, book, error));
        EXPECT_EQ(error, c.error);
        // A failed read does not empty the book: the sight before the bad line remains, while the
        // bad record itself adds neither sight nor point.
        EXPECT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);
        EXPECT_TRUE(book.azimuths.empty());
    }
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readNikonRaw(fixture("broken/truncado.raw"), book, error)) << error;
    EXPECT_EQ(book.observations.size(), 1u); // the cut record has too few fields
    EXPECT_EQ(book.skipped, 0);
}

} // namespace
