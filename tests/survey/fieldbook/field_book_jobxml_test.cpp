/*
 * Runs readJobXml on committed sample files and on small XML texts, and compares the sights, known
 * points, skipped count and error text with literal values. Stations and targets are records of
 * their own that later point records refer to, so the expected rows show which earlier record
 * supplied the name and heights of each sight. The last tests check the reader from outside: its
 * total of taken and skipped records must match counts made by xmllint, once from a committed
 * table and once from a live run where the tool is installed. Both share the table read by
 * peerRows.
 */
#include "core/survey/fieldbook/field_book_jobxml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/survey/fieldbook/field_book_expect.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Radians in one degree. The expected angles are built as degrees times this factor.
constexpr double kRad = kPi / 180.0;
// The message for a file without a total station sight. It is expected for an empty file as well
// as for one that only gives known points.
constexpr const char* kNone = "nenhuma observacao de estacao total (PointRecord com Circle) no JobXML";

std::string fixture(const std::string& name) { return kztest::sampleFile(name); }

using Expected = kztest::ExpectedObservation;

TEST(FieldBookJobXml, StationTargetAndPointRecords) {
    kz::FieldBook book;
    std::string error;
    ASSERT_TRUE(kz::readJobXml(fixture("jobxml/good/estacao_total.jxl"), book, error)) << error;
    const Expected want[] = {
        {"E1", "R", "RE", 0, kPi / 2, 100, 1.55, 1.8, 'R'},
        // Entities stay as written; no VerticalCircle keeps the zenith level.
        {"E1", "P1", "poste &amp; luz", 45.5 * kRad, kPi / 2, 20.5, 1.55, 1.8, 'I'},
        // Its StationID names a later station record: the current one, with no instrument height;
        // "backsight" is not "BackSight".
        {"E1", "P2", "", 90 * kRad, 91.25 * kRad, 30, 0, 0, 'I'},
        {"E2", "E1", "", 180 * kRad, 89.5 * kRad, 100.01, 1.6, 0, 'R'},
        {"E2b", "P3", "", 270 * kRad, 88 * kRad, 12.25, 0, 0, 'I'}, // the same ID again replaces
    };
    // The angle tolerance leaves room for about one rounding step: near 270 degrees (4.71 rad)
    // neighbouring doubles lie 8.9e-16 apart. The zero tolerances select the comparison to the
    // last few bits, since no unit is converted for lengths.
    kztest::expectObservations(book, {std::begin(want), std::end(want)}, {.angle = 1e-15, .length = 0, .distance = 0});
    // X1 before any station and P9 of a station whose name was written with an attribute.
    EXPECT_EQ(book.skipped, 2);
    ASSERT_EQ(book.knownPoints.size(), 3u); // E1 again, Q without East and E2 outside a record add nothing
    EXPECT_EQ(book.knownPoints[0].name, "E1");
    EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 300000);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].north, 7400000);
    EXPECT_DOUBLE_EQ(book.knownPoints[0].height, 800);
    EXPECT_TRUE(book.knownPoints[0].hasHeight);
    EXPECT_EQ(book.knownPoints[1].name, "R");
    EXPECT_FALSE(book.knownPoints[1].hasHeight);
    EXPECT_EQ(book.knownPoints[2].name, "G1");
}

// Each text tries one rule of how records are found and read. An unclosed record is neither a
// sight nor counted as skipped, and a deleted one is likewise not counted. A start tag matches by
// its beginning, so StationRecordX opens a station. An empty height or distance element counts as
// absent and not as an invalid number.
TEST(FieldBookJobXml, RecordEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        size_t observations;
        int skipped;
        size_t knownPoints;
    } cases[] = {
        {"no station at all", "<PointRecord><Name>A</Name><HorizontalCircle>1</HorizontalCircle></PointRecord>", 0, 1,
         0},
        {"deleted adds nothing",
         "<StationRecord ID=\"1\"><StationName>E</StationName></StationRecord>"
         "<PointRecord><Deleted>true</Deleted><HorizontalCircle>1</HorizontalCircle></PointRecord>"
         "<PointRecord><HorizontalCircle>2</HorizontalCircle></PointRecord>",
         1, 0, 0},
        {"a point known before wins", "<PointRecord><Name>K</Name><North>1</North><East>2</East></PointRecord>", 0, 0,
         0},
        {"an unclosed record ends the scan",
         "<StationRecord ID=\"1\"><StationName>E</StationName></StationRecord>"
         "<PointRecord><HorizontalCircle>2</HorizontalCircle></PointRecord>"
         "<PointRecord><HorizontalCircle>3</HorizontalCircle>",
         1, 0, 0},
        {"records named by prefix",
         "<StationRecordX ID=\"1\"><StationName>E</StationName></StationRecordX></StationRecord>"
         "<PointRecord><HorizontalCircle>2</HorizontalCircle></PointRecord>",
         1, 0, 0},
        {"a closed empty value",
         "<StationRecord><StationName>E</StationName><TheodoliteHeight/></StationRecord>"
         "<PointRecord><HorizontalCircle>2</HorizontalCircle><EDMDistance></EDMDistance></PointRecord>",
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        // A point the caller already has. The case that gives K again with east 2 must leave this
        // 5 in place, and the other cases show that reading does not disturb it.
        book.knownPoints.push_back({"K", 5, 5, 0, false});
        std::string error;
        // Success means that at least one sight was read; a text with only known points or only
        // skipped records returns false.
        EXPECT_EQ(kz::readJobXml(c.text, book, error), c.observations > 0) << error;
        EXPECT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.skipped, c.skipped);
        // One more than the case says, for the K put in beforehand.
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints + 1);
        EXPECT_DOUBLE_EQ(book.knownPoints[0].east, 5);
    }
}

// Two kinds of trouble: a bad value fails and names its record, while a file cut off inside a
// record succeeds with the records before the cut. What was read earlier stays in the book either
// way.
TEST(FieldBookJobXml, BrokenFiles) {
    struct Case {
        const char* file;
        const char* error;
        size_t observations, knownPoints;
        int skipped;
    } cases[] = {
        {"jobxml/broken/circulo_invalido.jxl", "linha 6: PointRecord 00000003: HorizontalCircle invalido", 1, 0, 0},
        {"jobxml/broken/altura_invalida.jxl", "linha 7: TargetRecord 00000004: TargetHeight invalido", 1, 0, 0},
        // Cut inside a point record: the records before it stay, the rest is not read.
        {"jobxml/broken/truncado.jxl", nullptr, 1, 2, 1},
        {"jobxml/good/so_gnss.jxl", kNone, 0, 2, 0},
        {"jobxml/broken/vazio.jxl", kNone, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kz::FieldBook book;
        std::string error;
        // A null error in the table marks a file that must be read with success, and the message
        // is then expected to stay empty.
        EXPECT_EQ(kz::readJobXml(fixture(c.file), book, error), c.error == nullptr);
        EXPECT_EQ(error, c.error ? c.error : "");
        EXPECT_EQ(book.observations.size(), c.observations);
        EXPECT_EQ(book.knownPoints.size(), c.knownPoints);
        EXPECT_EQ(book.skipped, c.skipped);
    }
    const std::string bad[][2] = {
        {"<StationRecord ID=\"7\"><TheodoliteHeight>x</TheodoliteHeight></StationRecord>",
         "linha 1: StationRecord 7: TheodoliteHeight invalido"},
        {"\n\n<StationRecord><StationName>E</StationName></StationRecord>\n"
         "<PointRecord ID=\"9\"><HorizontalCircle>1</HorizontalCircle><VerticalCircle>nan</VerticalCircle>"
         "</PointRecord>",
         "linha 4: PointRecord 9: VerticalCircle invalido"},
        {"<StationRecord><StationName>E</StationName></StationRecord>"
         "<PointRecord><HorizontalCircle>1</HorizontalCircle><EDMDistance>1e400</EDMDistance></PointRecord>",
         "linha 1: PointRecord: EDMDistance invalido"},
        {"<PointRecord ID=\"3\"><Name>A</Name><North>1</North><East>2</East><Elevation>1..2</Elevation></PointRecord>",
         "linha 1: PointRecord 3: Elevation invalido"},
    };
    for (const auto& [text, message] : bad) {
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::readJobXml(text, book, error));
        EXPECT_EQ(error, message);
        // The failing record leaves nothing behind, even where its earlier fields were good: the
        // last text has a valid North and East, yet no point A is added.
        EXPECT_TRUE(book.observations.empty() && book.knownPoints.empty());
    }
}

// The counts xmllint gives (committed in tests/data/jobxml/peer_counts.tsv, made by
// make_peer_counts.sh beside it): point records with a horizontal circle, the deleted ones and
// those inside back-bearing records. The reader takes the rest as observations or skipped ones.
struct PeerRow {
    std::string file;
    int circle = 0, deleted = 0, backBearing = 0;
};

// Reads the table, one file per row. If it cannot be opened the list is empty, which the test on
// the committed counts notices by asking for three rows.
std::vector<PeerRow> peerRows() {
    std::vector<PeerRow> rows;
    std::ifstream in(std::string(KZ_TEST_DATA) + "/jobxml/peer_counts.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        PeerRow r;
        // Keeps only lines that give a name and three whole numbers; a blank line or one with
        // words in the number columns is passed over.
        if (s >> r.file >> r.circle >> r.deleted >> r.backBearing) rows.push_back(r);
    }
    return rows;
}

// Counts the point records the reader dealt with, whether they became sights or were skipped for
// want of a station. The result of the call is not looked at, so after a failure the count covers
// what was read up to then.
int readerTakes(const std::string& file) {
    kz::FieldBook book;
    std::string error;
    kz::readJobXml(fixture(file), book, error);
    return int(book.observations.size()) + book.skipped;
}

TEST(FieldBookJobXmlPeer, CountsAgreeWithXmllintTable) {
    const std::vector<PeerRow> rows = peerRows();
    ASSERT_EQ(rows.size(), 3u);
    // With 10 records that have a circle, 2 deleted and 1 inside a back bearing, the reader should
    // take 7. The subtraction needs the two groups to be separate: a deleted record inside a back
    // bearing would be taken off twice.
    for (const PeerRow& r : rows) EXPECT_EQ(readerTakes(r.file), r.circle - r.deleted - r.backBearing) << r.file;
}

#ifndef _WIN32
// The same counts from a live xmllint, when it is installed.
TEST(FieldBookJobXmlPeer, CountsAgreeWithXmllintRun) {
    // Asks the shell whether the tool is on the path, and skips the test instead of failing where
    // it is not.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    // The expression goes between double quotes in the shell command, so it may contain single
    // quotes, as the ones below do, but no double quotes. The file path stands between single
    // quotes.
    const auto count = [](const std::string& xpath, const std::string& file) {
        const std::string cmd =
            "xmllint --xpath \"count(" + xpath + ")\" '" + std::string(KZ_TEST_DATA) + "/" + file + "'";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buffer[64];
            while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
            pclose(p);
        }
        // Gives 0 when the command printed nothing or could not be started, which then differs
        // from any nonzero count in the table.
        return std::atoi(out.c_str());
    };
    // Counts a record only if its circle has some text, so an empty HorizontalCircle element does
    // not make it a sight.
    const std::string circle = "//PointRecord[.//HorizontalCircle[normalize-space()!='']]";
    for (const PeerRow& r : peerRows()) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(count(circle, r.file), r.circle);
        EXPECT_EQ(count(circle + "[.//Deleted='true']", r.file), r.deleted);
        // Put before the expression, this selects the point records at any depth below a
        // back-bearing record.
        EXPECT_EQ(count("//BackBearingRecord" + circle, r.file), r.backBearing);
    }
}
#endif

} // namespace
