// Observations no instrument can make are refused at reading with their line, by every
// field-book reader: a distance or a height beyond the Earth's size, however finite the number
// (the fuzz target field_book_csv found a distance of 1.42e191 m that adjusted "ok" with
// stations at infinity), and a known point beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/survey/levelling/level_book.h"
#include "core/survey/text/field_numbers.h"
#include "tests/survey/fieldbook/book_readers.h"

namespace {

using Reader = kztest::BookReader;
using kztest::readCsv;

std::string jobXml(const std::string& edm, const std::string& theodolite = "1.5") {
    return "<JOBFile>\n<FieldBook>\n<StationRecord ID=\"1\"><StationName>E1</StationName><TheodoliteHeight>" +
        theodolite +
        "</TheodoliteHeight></StationRecord>\n"
        "<PointRecord ID=\"2\"><Name>P1</Name><StationID>1</StationID>\n"
        "<Circle><HorizontalCircle>10</HorizontalCircle><VerticalCircle>90</VerticalCircle><EDMDistance>" +
        edm + "</EDMDistance></Circle></PointRecord>\n</FieldBook>\n</JOBFile>\n";
}

// The limit applies to the magnitude, so -2e7 is refused as well. Messages print the number with a
// decimal comma and few digits: 1.42e191 becomes 1,42e+191. The GSI rows reach their size with
// sixteen nines: 9999999999999999 millimetres is just under 1e13 m and is printed as 1e+13.
TEST(ImpossibleObservation, EveryReaderRefusesItAtItsLine) {
    const struct {
        const char* what;
        Reader read;
        std::string text;
        std::string error;
    } rows[] = {
        {"CSV distance", readCsv, "E1;E2;0;90;100\nE2;E3;0;90;1.42e191\n",
         "linha 2: distancia além do tamanho da Terra (1,42e+191 m)"},
        {"CSV negative distance", readCsv, "E1;E2;0;90;-2e7\n",
         "linha 1: distancia além do tamanho da Terra (-2e+07 m)"},
        {"CSV instrument height", readCsv, "E1;E2;0;90;100;1e300\n",
         "linha 1: altura do instrumento além do tamanho da Terra (1e+300 m)"},
        {"CSV target height", readCsv, "E1;E2;0;90;100;1.5;-1e20\n",
         "linha 1: altura do alvo além do tamanho da Terra (-1e+20 m)"},
        {"CSV known point", readCsv, "PC;A;1e11;100\nE1;E2;0;90;100\n",
         "linha 1: coordenada E além do tamanho da Terra (1e+11 m)"},
        {"CSV known height", readCsv, "PC;A;100;100;5e9\nE1;E2;0;90;100\n",
         "linha 1: cota além do tamanho da Terra (5e+09 m)"},
        {"GSI distance", kz::readGsi,
         "*110001+00000000000000E1 84..10+0000000000100000 85..10+0000000000200000 88..10+0000000000001500\n"
         "*110001+00000000000000P1 21.322+0000000005000000 22.322+0000000010000000 31..00+9999999999999999\n",
         "linha 2: distancia além do tamanho da Terra (1e+13 m)"},
        {"GSI station", kz::readGsi,
         "*110001+00000000000000E1 84..10+9999999999999999 85..10+0000000000200000 88..10+0000000000001500\n",
         "linha 1: coordenada E além do tamanho da Terra (1e+13 m)"},
        {"JobXML distance", kz::readJobXml, jobXml("3e9"),
         "linha 4: PointRecord 2: distancia além do tamanho da Terra (3e+09 m)"},
        {"JobXML instrument height", kz::readJobXml, jobXml("30", "1e12"),
         "linha 3: StationRecord 1: altura do instrumento além do tamanho da Terra (1e+12 m)"},
        {"Nikon RAW distance", kz::readNikonRaw,
         "CO,Dist Units: Metres\nST,A,,Z,,1.500,100.0000,\nSS,Z,1.700,8e+191,0.0000,100.0000,,\n",
         "linha 3: distancia além do tamanho da Terra (8e+191 m)"},
        {"Nikon RAW known point", kz::readNikonRaw, "CO,Coord Order: ENZ\nMP,A,,5e12,600.000,,\n",
         "linha 2: coordenada E além do tamanho da Terra (5e+12 m)"},
        {"RW5 distance", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD25.000\n"
         "SS,OPA,FPC,AR91.0000,ZE90.0000,SD1e200\n",
         "linha 5: distancia além do tamanho da Terra (1e+200 m)"},
        {"RW5 target height", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1e99\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD25.000\n",
         "linha 3: altura do alvo além do tamanho da Terra (1e+99 m)"}, // the line that gives it
        {"SDR distance", kz::readSdr,
         "00NMSDR20 V03-05\n02TPST1 1000.000  2000.000  50.000    1.450\n03NM1.700\n"
         "09F1ST1 P1  9e99      85.250    123.456   poste\n",
         "linha 4: distancia além do tamanho da Terra (9e+99 m)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(row.read(row.text, book, error));
        EXPECT_EQ(error, row.error);
        // A failed read may leave earlier records in the book, but not the refused value. In the
        // first row a sight of 100 m comes before the bad one, and whatever the book holds must be
        // within the limit. With an empty book the loop checks nothing.
        for (const kz::Observation& o : book.observations) {
            EXPECT_LE(std::fabs(o.distance), kz::kLongestSurveyLength);
            EXPECT_LE(std::fabs(o.instrumentHeight), kz::kLongestSurveyLength);
            EXPECT_LE(std::fabs(o.targetHeight), kz::kLongestSurveyLength);
        }
    }
}

// The longest length the Earth holds is still an observation: nothing in reach is refused.
// The known points of every reader are held to the Earth's size, as every length is and as the
// GNSS list holds its points: an E or N of 2e7 m was taken, up to 1e10 m.
TEST(ImpossibleObservation, KnownPointsAreHeldToTheEarthsSizeInEveryReader) {
    const auto rawText = [](const char* east) {
        return std::string("CO,Coord Order: ENZ\nMP,A,,") + east + ",600.000,,\nST,A,,Z,,1.500,100.0000,\n"
            "SS,Z,1.700,80.000,0.0000,100.0000,,\n";
    };
    const auto rw5Text = [](const char* north) {
        return std::string("MO,AD0,UN1,SF1.00000000\nSP,PNA,N ") + north +
            ",E 200.000,EL10.000\nOC,OPA,--\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD25.000\n";
    };
    // V03 fields are found by column, so the number must fill exactly ten bytes: 2e7 gets seven
    // blanks. Without them the east after it would start in the wrong column.
    const auto sdrText = [](const char* north) {
        std::string n = north;
        n.resize(10, ' ');
        return "00NMSDR20 V03-05\n08KIK1  " + n + "2000.000  50.000    \n02TPST1 1000.000  2000.000  50.000    1.450\n"
               "09F1ST1 P1  20.000    85.250    123.456   poste\n";
    };
    const auto jobText = [](const char* east) {
        return std::string("<JOBFile>\n<FieldBook>\n<PointRecord ID=\"1\"><Name>K</Name><Grid><North>7400000</North>"
                           "<East>") +
            east + "</East></Grid></PointRecord>\n" + jobXml("30").substr(std::string("<JOBFile>\n<FieldBook>\n").size());
    };
    // Lengths are sixteen digits in millimetres: 0000020000000000 is 2e10 mm, or 2e7 m, and
    // 0000012000000000 is 1.2e7 m. The argument has to keep all sixteen digits.
    const auto gsiText = [](const char* east) {
        return std::string("*110001+00000000000000K1 81..10+") + east +
            " 82..10+0000000000200000\n*110001+00000000000000E1 84..10+0000000000100000 85..10+0000000000200000 "
            "88..10+0000000000001500\n*110001+00000000000000P1 21.322+0000000005000000 22.322+0000000010000000 "
            "31..00+0000000000010000\n";
    };
    // In each format 2e7 is refused and 1.2e7 is read, one on either side of the limit. CSV also
    // tries a negative north, -1.4e7.
    const struct {
        const char* what;
        Reader read;
        std::string text;
        const char* error; // null: read
    } rows[] = {
        {"CSV 2e7", readCsv, "PC;A;2e7;100\nE1;E2;0;90;100\n", "linha 1: coordenada E além do tamanho da Terra (2e+07 m)"},
        {"CSV N -1.4e7", readCsv, "PC;A;100;-1.4e7\nE1;E2;0;90;100\n",
         "linha 1: coordenada N além do tamanho da Terra (-1,4e+07 m)"},
        {"CSV 1.2e7", readCsv, "PC;A;1.2e7;100\nE1;E2;0;90;100\n", nullptr},
        {"GSI 2e7", kz::readGsi, gsiText("0000020000000000"), "linha 1: coordenada E além do tamanho da Terra (2e+07 m)"},
        {"GSI 1.2e7", kz::readGsi, gsiText("0000012000000000"), nullptr},
        {"JobXML 2e7", kz::readJobXml, jobText("2e7"), "linha 3: PointRecord 1: coordenada E além do tamanho da Terra (2e+07 m)"},
        {"JobXML 1.2e7", kz::readJobXml, jobText("1.2e7"), nullptr},
        {"Nikon RAW 2e7", kz::readNikonRaw, rawText("2e7"), "linha 2: coordenada E além do tamanho da Terra (2e+07 m)"},
        {"Nikon RAW 1.2e7", kz::readNikonRaw, rawText("1.2e7"), nullptr},
        {"RW5 2e7", kz::readRw5, rw5Text("2e7"), "linha 2: coordenada N além do tamanho da Terra (2e+07 m)"},
        {"RW5 1.2e7", kz::readRw5, rw5Text("1.2e7"), nullptr},
        {"SDR 2e7", kz::readSdr, sdrText("2e7"), "linha 2: coordenada N além do tamanho da Terra (2e+07 m)"},
        {"SDR 1.2e7", kz::readSdr, sdrText("1.2e7"), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kz::FieldBook book;
        std::string error;
        // Success is expected exactly where the row gives no message, so one table serves refused
        // and accepted input.
        EXPECT_EQ(row.read(row.text, book, error), row.error == nullptr) << error;
        if (row.error) {
            EXPECT_EQ(error, row.error);
        } else {
            // A true result alone would not show that a point was kept, so the book must hold at
            // least one.
            EXPECT_FALSE(book.knownPoints.empty());
        }
    }
}

TEST(ImpossibleObservation, LengthsWithinTheEarthAreRead) {
    kz::FieldBook book;
    std::string error;
    // 12999999.9 is nearer the limit than the 1.2e7 used for known points. The bound is on size
    // and not on sign or likelihood: an instrument height of -1.5 and a target height of 1e6 both
    // pass.
    EXPECT_TRUE(readCsv("E1;E2;0;90;12999999.9;-1.5;1e6\n", book, error)) << error;
    ASSERT_EQ(book.observations.size(), 1u);
    EXPECT_DOUBLE_EQ(book.observations[0].distance, 12999999.9);
}

// The levelling notebook too: no rod gives a reading beyond the Earth's size.
TEST(ImpossibleObservation, TheLevellingNotebookRefusesItAtItsLine) {
    std::vector<kz::LevelLine> lines;
    std::string error;
    // A value in a reading column and one in the last column are refused with the same message.
    // Unlike the field-book messages, it does not quote the number.
    EXPECT_FALSE(kz::parseLevelBook("RN1;1.5;;;\nP1;;1.42e191;;40\nP2;;1.2;;40\n", lines, error));
    EXPECT_EQ(error, "linha 2: leitura além do tamanho da Terra");
    EXPECT_FALSE(kz::parseLevelBook("RN1;1.5;;;\nP1;;1.2;;3e9\n", lines, error));
    EXPECT_EQ(error, "linha 2: leitura além do tamanho da Terra");
}

} // namespace

namespace {

// At the Earth's edge and past it, in the formats that state a distance in plain digits; an
// angle of no finite turn count (1e300 degrees keeps no digit of its direction) and a known
// height of -1e8 m are refused as well.
TEST(ImpossibleObservation, TheEdgesOfEachFormat) {
    // 1e7 passes and 1.4e7 fails, which together with 12999999.9 above puts the limit between
    // about 1.3e7 and 1.4e7 m. In the angle rows the lengths are ordinary, so it is the angle
    // alone that gets the text refused.
    const struct {
        const char* what;
        Reader read;
        std::string text;
        bool ok;
    } rows[] = {
        {"CSV 1e7", readCsv, "E1;E2;0;90;1e7\n", true},
        {"CSV 1.4e7", readCsv, "E1;E2;0;90;1.4e7\n", false},
        {"CSV angle 1e300", readCsv, "E1;E2;0;90;100\nE2;E3;1e300;90;100\n", false},
        {"CSV height -1e8", readCsv, "PC;A;100;100;-1e8\nE1;E2;0;90;100\n", false},
        {"RW5 1e7", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD1e7\n", true},
        {"RW5 1.4e7", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD1.4e7\n", false},
        {"RW5 angle 1e300", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI1.500,HR1.800\nTR,OPA,FPB,AR1e300,ZE90.0000,SD25\n", false},
        {"RW5 height -1e8", kz::readRw5,
         "MO,AD0,UN1,SF1.00000000\nOC,OPA,--\nLS,HI-1e8,HR1.800\nTR,OPA,FPB,AR90.0000,ZE90.0000,SD25\n", false},
        {"Nikon 1.4e7", kz::readNikonRaw,
         "CO,Dist Units: Metres\nST,A,,Z,,1.500,100.0000,\nSS,Z,1.700,1.4e7,0.0000,100.0000,,\n", false},
        {"Nikon angle 1e300", kz::readNikonRaw,
         "CO,Dist Units: Metres\nST,A,,Z,,1.500,100.0000,\nSS,Z,1.700,25,1e300,100.0000,,\n", false},
        {"JobXML 1.4e7", kz::readJobXml, jobXml("1.4e7"), false},
        {"JobXML 1e7", kz::readJobXml, jobXml("1e7"), true},
        {"SDR angle 1e300", kz::readSdr,
         "00NMSDR20 V03-05\n02TPST1 1000.000  2000.000  50.000    1.450\n03NM1.700\n09F1ST1 P1  25.000    85.250    "
         "1e300     poste\n",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new book and error for each row, so that nothing read by one row can be seen by the
        // next.
        kz::FieldBook book;
        std::string error;
        EXPECT_EQ(row.read(row.text, book, error), row.ok) << error;
        if (!row.ok) {
            // rfind with position 0 can match only at the start, which makes this a prefix test:
            // the message must open with the line, whatever follows.
            EXPECT_EQ(error.rfind("linha ", 0), 0u) << error;
        }
    }
}

} // namespace
