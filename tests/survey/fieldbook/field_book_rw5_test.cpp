/*
 * Checks kz::readRw5, which turns records of tagged, comma-separated fields into observations,
 * known points and azimuths in a kz::FieldBook. OC sets the station, BK names the backsight and LS
 * gives the heights; sights take these over, and an HR in a sight replaces the rod height for
 * later ones too. Whole jobs come from sample files, single rules from inline text. Error cases
 * require the exact message and check what was read before it.
 */
#include "core/survey/fieldbook/field_book_rw5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/survey/fieldbook/field_book_expect.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The international foot, exact by definition; the UN2 case below needs the US foot instead.
constexpr double kFoot = 0.3048;
constexpr const char* kNone = "nenhuma observacao (SS/TR/BD/FD) encontrada no arquivo RW5";
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kPi / 180.0; }

std::string fixture(const std::string& name) { return kztest::sampleFile("rw5/" + name); }

using Expected = kztest::ExpectedObservation;

void expectObservations(const kz::FieldBook& book, const std::vector<Expected>& want) {
    kztest::expectObservations(book, want);
}

TEST(FieldBookRw5, FeetJobWithEveryObservationKind) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readRw5(fixture("good/pes.rw5"), book, error)) << error;
    // f scales lengths from feet to metres, and l is the zenith angle of a level sight.
    const double f = kFoot, l = kPi / 2;
    // The double blank in the first description has to survive the reading.
    expectObservations(book,
                       {
                           {"1", "3", "cerca  viva", dms(90, 30, 0), l, 50 * f, 5 * f, 6 * f, 'R', false},
                           {"1", "4", "", dms(100, 0, 0), l, 50 * f, 5 * f, 6 * f, 'I', false},
                           {"1", "9", "", 0, dms(91, 0, 0), 100 * f, 5 * f, 6 * f, 'R', false},
                           {"1", "5", "", dms(120, 0, 0), dms(89, 0, 0), 30 * f, 5 * f, 7 * f, 'I', true},
                           {"1", "6", "", dms(200, 15, 30), l, 10 * f, 5 * f, 7 * f, 'I', true},
                           {"1", "2", "", dms(10, 0, 0), l, 100 * f, 5 * f, 7 * f, 'R', false},
                           {"1", "7", "", dms(20, 0, 0), l, 5 * f, 5 * f, 7 * f, 'I', false},
                           {"8", "10", "", dms(30, 0, 0), l, 5 * f, 5 * f, 7 * f, 'I', false},
                           {"1", "11", "", dms(40, 0, 0), l, 6 * f, 5 * f, 7 * f, 'I', false},
                           {"1", "9", "", 0, l, 100 * f, 5 * f, 7 * f, 'R', false},
                       });
    EXPECT_EQ(book.skipped, 2); // without an angle, without a distance
    ASSERT_EQ(book.knownPoints.size(), 2u);
    EXPECT_NEAR(book.knownPoints[0].east, 2000 * f, 1e-9); // OC's coordinates do not replace it
    EXPECT_NEAR(book.knownPoints[0].north, 1000 * f, 1e-9);
    EXPECT_NEAR(book.knownPoints[0].height, 100 * f, 1e-12);
    EXPECT_FALSE(book.knownPoints[1].hasHeight);
    ASSERT_EQ(book.azimuths.size(), 1u);
    // The key is station>backsight, and the value is 45.5 degrees in radians.
    EXPECT_NEAR(book.azimuths.at("1>9"), dms(45, 30, 0), 1e-15);
}

TEST(FieldBookRw5, MetresWithoutJobRecord) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readRw5(fixture("good/metros_sem_jb.rw5"), book, error)) << error;
    expectObservations(book,
                       {
                           {"A", "B", "", kPi / 2, kPi / 2, 25, 1.5, 1.8, 'I', false}, // a first TR is 'I'
                           {"A", "C", "", dms(91, 0, 0), kPi / 2, 25, 1.5, 1.8, 'I', false},
                       });
    ASSERT_EQ(book.knownPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].height, 10);
}

// Lengths stay in metres unless MO names a known unit; UN2 turns 10 into 3.048006. Kind depends on
// the record type and on what came before: a first SS is 'R', a first FD is 'I', and so is the
// first SS to T once BK has named X. Letter case does not matter, so opS gives the point name S.
// N1 lacks the blank, so OC stores no point for S and the first known point is K, with east 6.
TEST(FieldBookRw5, UnitsAndRecordEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        double distance, east; // of the last observation and the first known point
        char kind;
    } cases[] = {
        {"US feet", "MO,UN2\nOC,OPS,N 1,E 1\nSS,FPT,AR0,SD10\n", 10 * 0.3048006096012192, 0.3048006096012192, 'R'},
        {"unknown unit leaves metres", "MO,UN7\nOC,OPS,N 1,E 1\nSS,FPT,AR0,SD10\n", 10, 1, 'R'},
        {"a first FD is I", "OC,OPS,N 1,E 1\nFD,FPT,AR0,SD10\n", 10, 1, 'I'},
        {"BK does not touch the first-sight flag", "OC,OPS,N 1,E 1\nBK,BPX\nSS,FPT,AR0,SD10\n", 10, 1, 'I'},
        {"tags in any order and case", "oc,e 2,n 3,opS\nss,sd4,fpT,ar0\n", 4, 2, 'R'},
        {"N without a blank is no northing", "OC,OPS,N1,E 1\nSP,PNK,N 5,E 6\nSS,FPT,AR0,SD10\n", 10, 6, 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        std::string error;
        ASSERT_TRUE(kz::readRw5(c.text, book, error)) << error;
        ASSERT_FALSE(book.observations.empty());
        EXPECT_NEAR(book.observations.back().distance, c.distance, 1e-12);
        EXPECT_EQ(book.observations.back().kind, c.kind);
        ASSERT_FALSE(book.knownPoints.empty());
        EXPECT_NEAR(book.knownPoints[0].east, c.east, 1e-12);
    }

    // An observation without station or target is skipped, and the rod height it carries holds.
    kz::FieldBook book;
    std::string error;
    // The first SS has no station and sets the rod to 2, the second has no target and sets it to
    // 3, and the last carries no HR, so it takes 3.
    ASSERT_TRUE(kz::readRw5("SS,FPT,AR0,SD1,HR2\nOC,OPS\nSS,AR0,SD1,HR3\nSS,FPT,AR0,SD1\n", book, error)) << error;
    ASSERT_EQ(book.observations.size(), 1u);
    EXPECT_EQ(book.skipped, 2);
    EXPECT_DOUBLE_EQ(book.observations[0].targetHeight, 3);
    EXPECT_EQ(book.observations[0].kind, 'R'); // a skipped sight does not take the first-sight turn
}

TEST(FieldBookRw5, BrokenFiles) {
    const std::string oc = "OC,OPA\nSS,FPR,AR0,SD1\n";
    // ZE90.60 fails because the angle is packed and 60 minutes is out of range. ELnan fails
    // although C number parsing accepts nan. Both SP rows expect no known point, so a point is
    // stored only once its coordinates and height have been read.
    struct Case {
        std::string text;
        const char* error;
        size_t observations, knownPoints;
    } cases[] = {
        {fixture("broken/angulo_ilegivel.rw5"), "linha 4: angulo horizontal invalido (AR)", 1, 0},
        {fixture("broken/distancia_ilegivel.rw5"), "linha 4: distancia invalida (SD)", 1, 0},
        {fixture("broken/sem_observacao.rw5"), kNone, 0, 1},
        {fixture("broken/vazio.rw5"), kNone, 0, 0},
        {oc + "SS,FPB,AZ1.2.3,SD1\n", "linha 3: azimute invalido (AZ)", 1, 0},
        {oc + "SS,FPB,AR0,ZE90.60,SD1\n", "linha 3: angulo zenital invalido (ZE)", 1, 0},
        {oc + "SS,FPB,AR0,HDx\n", "linha 3: distancia invalida (HD)", 1, 0},
        {oc + "SS,FPB,AR0,SD1,HR1.5x\n", "linha 3: altura do alvo invalida (HR)", 1, 0},
        {oc + "LS,HI?\n", "linha 3: altura do instrumento invalida (HI)", 1, 0},
        {oc + "BK,BPZ,BS400.7\n", "linha 3: azimute invalido (BS)", 1, 0},
        {oc + "SP,PNK,N 1,E x\n", "linha 3: coordenada invalida (E)", 1, 0},
        {oc + "SP,PNK,N 1,E 2,ELnan\n", "linha 3: cota invalida (EL)", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::readRw5(c.text, book, error));
        EXPECT_EQ(error, c.error);
        // The sight read before the bad line is still in the book after the failure.
        EXPECT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);
        EXPECT_TRUE(book.azimuths.empty());
    }
    kz::FieldBook book;
    std::string error;
    // A last line cut by the end of the file is no error: the read succeeds, cutLine holds the
    // line's number counted from 1, and skipped does not rise.
    ASSERT_TRUE(kz::readRw5(fixture("broken/truncado.rw5"), book, error)) << error;
    EXPECT_EQ(book.observations.size(), 1u);
    EXPECT_EQ(book.cutLine, 4); // the sight the end of the file cut is left out, and named
    EXPECT_EQ(book.skipped, 0);
}

} // namespace
