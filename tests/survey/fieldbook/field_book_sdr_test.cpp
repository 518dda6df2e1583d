/*
 * Checks kz::readSdr, which cuts each line by byte position: two digits of record type, two more
 * bytes, then fields of fixed width. The 00 header picks the width, 01 can switch angles to DMS,
 * 02 and 07 set station and backsight, 03 gives the target height, 08 a known point and 09 a
 * sight, so later records rely on earlier ones. Sample files hold whole jobs, while inline records
 * are padded field by field. Results land in a kz::FieldBook with angles in radians.
 */
#include "core/survey/fieldbook/field_book_sdr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/survey/fieldbook/field_book_expect.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRad = kPi / 180.0;
constexpr const char* kNone = "nenhuma observacao (registro 09) encontrada no arquivo SDR";
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kRad; }

std::string fixture(const std::string& name) { return kztest::sampleFile("sdr/" + name); }

// A field padded to its width.
std::string w(const std::string& s, size_t width = 16) { return s + std::string(width - s.size(), ' '); }

using Expected = kztest::ExpectedObservation;

void expectObservations(const kz::FieldBook& book, const std::vector<Expected>& want) {
    // Passes zero for both length and distance, where the RAW and RW5 tests leave out the third
    // argument.
    kztest::expectObservations(book, want, {.length = 0, .distance = 0});
}

TEST(FieldBookSdr, Sdr33WithSixteenByteFieldsAndDmsAngles) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readSdr(fixture("good/sdr33_16.sdr"), book, error)) << error;
    // The target height changes from 0 to 2 at P2 and then holds across the move to station E1.
    expectObservations(book,
                       {
                           {"E0", "R", "RE", 0, kPi / 2, 100, 1.5, 0, 'R', false},
                           {"E0", "P1", "muro de pedra", dms(45, 30, 15), dms(89, 30, 0), 25, 1.5, 0, 'I', false},
                           {"E0", "P2", "", dms(90, 30, 0), kPi / 2, 30, 1.5, 2, 'I', true},
                           {"E1", "E0", "", 0, dms(90, 0, 30), 100.005, 1.6, 2, 'R', false},
                           {"E1", "P3", "", dms(270, 0, 0), dms(91, 0, 0), 15, 1.6, 2, 'I', false},
                       });
    // The station at exactly 0, 0 is a station of unknown position: no known point, so the
    // azimuth its backsight record gives from E1 is kept.
    ASSERT_EQ(book.knownPoints.size(), 2u);
    EXPECT_EQ(book.knownPoints[0].name, "R");
    EXPECT_DOUBLE_EQ(book.knownPoints[0].north, 100);
    EXPECT_FALSE(book.knownPoints[0].hasHeight);
    EXPECT_EQ(book.knownPoints[1].name, "E1");
    EXPECT_DOUBLE_EQ(book.knownPoints[1].east, 10);
    EXPECT_EQ(book.findPoint("E0"), nullptr);
    ASSERT_EQ(book.azimuths.size(), 1u); // E0's backsight R is a known point
    EXPECT_NEAR(book.azimuths.at("E1>E0"), kPi, 1e-15);
    EXPECT_EQ(book.skipped, 0);
}

// Names take four bytes and numbers ten. 123.456 is taken as decimal degrees; as packed DMS it
// would be 123 degrees 45 minutes 60 seconds, which is out of range.
TEST(FieldBookSdr, V03LayoutWithFourAndTenByteFields) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readSdr(fixture("good/sdr2x_v03.sdr"), book, error)) << error;
    expectObservations(book,
                       {
                           {"ST1", "BS1", "ref", 0, 90 * kRad, 50, 1.45, 1.7, 'R', false},
                           {"ST1", "P1", "poste", 123.456 * kRad, 85.25 * kRad, 20, 1.45, 1.7, 'I', false},
                           {"ST1", "P2", "", 200 * kRad, kPi / 2, 10, 1.45, 1.7, 'I', true},
                       });
    ASSERT_EQ(book.knownPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].north, 1000);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 2000);
    // Asserted first because at() throws on a missing key.
    ASSERT_EQ(book.azimuths.count("ST1>BS1"), 1u);
    EXPECT_NEAR(book.azimuths.at("ST1>BS1"), 45.5 * kRad, 1e-15);
}

TEST(FieldBookSdr, RecordEdgeCases) {
    // Name, north, east. With no 00 header the fields are sixteen bytes wide.
    const std::string station = "02TP" + w("S") + w("1") + w("2") + "\n";
    // Station, target, distance, zenith angle, horizontal angle, in that order, so the 90 is the
    // zenith.
    const std::string sight = "09F1" + w("S") + w("T") + w("10") + w("90") + w("0") + "\n";
    // A 09 names its own station, so the sight after the refused 02 with one coordinate is still
    // read; it is 'I' because that 02 opened no first-sight turn. Skipped sights do not use the
    // turn up: after three of them the next is 'R'. -0.0 equals 0 and fixes no point, while 0.001
    // in one coordinate is enough to make one.
    struct Case {
        const char* name;
        std::string text;
        size_t observations;
        // Lines under four bytes are ignored uncounted: of 0, 02, 021 and 0902 just the last adds
        // one. An 02 with both coordinates blank is a valid station and adds nothing, but an 08
        // without them does.
        int skipped;
        size_t knownPoints;
        char kind; // of the last observation
        // After 01NM dms the digits 10.3 mean 10.5 degrees; without it 90.3 stays 90.3 degrees.
        double hz;
    } cases[] = {
        {"after 02 only the first is R", station + sight + sight, 2, 0, 1, 'I', 0},
        {"after 07 only its backsight is R",
         station + "07TP" + w("S") + w("B") + "\n" + "09F1" + w("S") + w("T") + w("10") + w("90") + w("0") + "\n", 1, 0,
         1, 'I', 0},
        {"07 sight of the backsight",
         station + "07TP" + w("S") + w("B") + "\n" + "09F1" + w("S") + w("B") + w("10") + w("90") + w("0") + "\n", 1, 0,
         1, 'R', 0},
        {"a station without coordinates", "02TP" + w("S") + w("") + w("") + w("") + "1.5\n" + sight, 1, 0, 0, 'R', 0},
        // Zeros are what collectors write for a station nobody gave coordinates to.
        {"a station at 0, 0 fixes no point", "02TP" + w("S") + w("0.000") + w("0.000") + w("100") + "1.5\n" + sight, 1,
         0, 0, 'R', 0},
        {"08 at 0, 0 fixes no point", "08KI" + w("K") + w("0") + w("-0.0") + "\n" + station + sight, 1, 0, 1, 'R', 0},
        {"one coordinate not 0 is a point", "08KI" + w("K") + w("0") + w("0.001") + "\n" + station + sight, 1, 0, 2,
         'R', 0},
        {"one coordinate only is skipped", "02TP" + w("S") + w("1") + "\n" + sight, 1, 1, 0, 'I', 0},
        {"02 without a name", "02TP" + w("") + w("1") + w("2") + "\n" + station + sight, 1, 1, 1, 'R', 0},
        {"08 without coordinates", "08KI" + w("K") + "\n" + station + sight, 1, 1, 1, 'R', 0},
        {"09 without target, distance or angle",
         station + "09F1" + w("S") + w("") + w("10") + w("90") + w("0") + "\n" + "09F1" + w("S") + w("T") + w("") +
             w("90") + w("0") + "\n" + "09F1" + w("S") + w("T") + w("10") + w("90") + "\n" + sight,
         1, 3, 1, 'R', 0},
        {"09 before any station", "09F1" + w("") + w("T") + w("10") + w("90") + w("0") + "\n" + station + sight, 1, 1,
         1, 'R', 0},
        {"V04 keeps sixteen bytes", "00NMSDR33 V04\n" + station + sight, 1, 0, 1, 'R', 0},
        {"lower-case v02 and dms",
         "00NMsdr v02\n01NM dms\n02TPS   1         2         \n09F1S   T   10        90        10.3\n", 1, 0, 1, 'R',
         dms(10, 30, 0)},
        {"90.3 without DMS is decimal", station + "09F1" + w("S") + w("T") + w("10") + w("90") + w("90.3") + "\n", 1, 0,
         1, 'R', 90.3 * kRad},
        // A line of four bytes is a record with an empty body.
        {"short lines", "0\n02\n021\n" + station + "0902\n" + sight, 1, 1, 1, 'R', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        std::string error;
        ASSERT_TRUE(kz::readSdr(c.text, book, error)) << error;
        // Has to stop the test on a mismatch, since back() below needs at least one observation.
        ASSERT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.skipped, c.skipped);
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);
        EXPECT_EQ(book.observations.back().kind, c.kind);
        EXPECT_NEAR(book.observations.back().hz, c.hz, 1e-12);
    }
}

TEST(FieldBookSdr, BacksightAzimuths) {
    kz::FieldBook book;
    book.knownPoints.push_back({"K", 0, 0, 0, false});
    std::string error;
    // A blank station in 07 or 09 means the current one: S at first, X once a 07 has named it. The
    // closing 09 is therefore a sight from X to B, and it is 'R' because B is X's backsight even
    // with a blank azimuth.
    const std::string text = "02TP" + w("S") + "\n" + "07TP" + w("S") + w("B") + "10\n" + "07TP" + w("") + w("B") +
        "20\n" + "07TP" + w("") + w("K") + "30\n" + "07TP" + w("X") + w("") + "40\n" + "07TP" + w("X") + w("B") + "\n" +
        "09F1" + w("") + w("B") + w("10") + w("90") + w("0") + "\n";
    ASSERT_TRUE(kz::readSdr(text, book, error)) << error;
    // The later record for S>B replaces the earlier; K is known; X>"" has no backsight; X>B none.
    ASSERT_EQ(book.azimuths.size(), 1u);
    EXPECT_NEAR(book.azimuths.at("S>B"), 20 * kRad, 1e-15);
    ASSERT_EQ(book.observations.size(), 1u);
    EXPECT_EQ(book.observations[0].station, "X");
    EXPECT_EQ(book.observations[0].kind, 'R');
}

TEST(FieldBookSdr, BrokenFiles) {
    const std::string station = "02TP" + w("S") + w("1") + w("2") + "\n";
    const std::string sight = "09F1" + w("S") + w("T") + w("10") + w("90") + w("0") + "\n";
    // That 01NM is needed: 10.6 is a valid decimal angle, but as DMS it has 60 minutes. 1e999 is
    // too large for a double. In the S2 row the coordinates are good and the instrument height is
    // not, yet knownPoints stays at 1, so a point is stored only after the height has been read.
    struct Case {
        std::string text;
        const char* error;
        size_t observations, knownPoints;
        int skipped;
    } cases[] = {
        // Their station E0 stands at 0, 0: no known point.
        {fixture("broken/distancia_ilegivel.sdr"), "linha 4: distancia invalida", 1, 0, 0},
        {fixture("broken/angulo_60.sdr"), "linha 5: angulo horizontal invalido", 1, 0, 0},
        {fixture("broken/sem_observacao.sdr"), kNone, 0, 2, 0},
        {fixture("broken/vazio.sdr"), kNone, 0, 0, 0},
        {station + sight + "09F1" + w("S") + w("T") + w("10") + w("9O") + w("0") + "\n",
         "linha 3: angulo zenital invalido", 1, 1, 0},
        {station + sight + "03NM1.5x\n", "linha 3: altura do alvo invalida", 1, 1, 0},
        {station + sight + "02TP" + w("S2") + w("1") + w("2") + w("") + "alto\n",
         "linha 3: altura do instrumento invalida", 1, 1, 0},
        {station + sight + "08KI" + w("K") + w("1e999") + w("2") + "\n", "linha 3: coordenada invalida", 1, 1, 0},
        {station + sight + "08KI" + w("K") + w("1") + w("2") + "-\n", "linha 3: cota invalida", 1, 1, 0},
        {station + sight + "01NM DMS\n07TP" + w("S") + w("B") + "10.6\n", "linha 4: azimute invalido", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::readSdr(c.text, book, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);
        EXPECT_EQ(book.skipped, c.skipped);
        EXPECT_TRUE(book.azimuths.empty());
    }
    // Cut inside the last record: left out as the end of the file cut it, and named.
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readSdr(fixture("broken/truncado.sdr"), book, error)) << error;
    EXPECT_EQ(book.observations.size(), 1u);
    // Counted from 1; the cut record is reported here and not in skipped.
    EXPECT_EQ(book.cutLine, 4);
    EXPECT_EQ(book.skipped, 0);
}

} // namespace
