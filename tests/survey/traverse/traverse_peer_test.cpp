// Traverses adjusted here against the same traverses recomputed the textbook way with numpy
// (tests/data/traverse/recompute.py, its table committed beside it): closed on the last station
// and on an outside reference, tied between known points, open to a known point and open,
// each with the Bowditch and the transit rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/files/atomic_write.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/traverse/traverse.h"

namespace {

// Tolerance for coordinates, closures and heights, in metres; the angular one below is in seconds
// of arc.
constexpr double kTenthMm = 1e-4;
constexpr double kTenthSecond = 0.1;
// The adjustment gives its angular error in radians and the table holds seconds: one radian is
// about 206264.8 seconds.
constexpr double kSecondsPerRadian = 180.0 / 3.141592653589793 * 3600.0;

// One table line. The meaning of the values depends on what: "angular" rows use the first only,
// the other kinds use three (east, north, height).
struct Row {
    std::string caseName, method, what, name;
    std::vector<std::string> values;
};

std::string dataPath(const std::string& name) { return std::string(KZ_TEST_DATA) + "/traverse/" + name; }

// A file that cannot be opened yields no rows rather than an error; the row count asserted by the
// test catches that.
std::vector<Row> peerTable() {
    std::vector<Row> rows;
    std::ifstream in(dataPath("peer_table.tsv"), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) f.push_back(cell);
        // Shorter lines are skipped, so each row kept has at least one value.
        if (f.size() < 5) continue;
        rows.push_back({f[0], f[1], f[2], f[3], std::vector<std::string>(f.begin() + 4, f.end())});
    }
    return rows;
}

// A "-" in the table means the adjustment must report no such value, and got is then ignored. The
// ASSERT leaves only this helper, so the calling test goes on to its next check.
void expectValue(const std::string& expected, double got, bool has, double tolerance, const std::string& where) {
    if (expected == "-") {
        EXPECT_FALSE(has) << where;
        return;
    }
    ASSERT_TRUE(has) << where;
    EXPECT_NEAR(got, std::strtod(expected.c_str(), nullptr), tolerance) << where;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// read it still adjusts whatever the book holds.
kz::TraverseResult adjustFixture(const std::string& caseName, const std::string& method) {
    std::string text, error;
    EXPECT_TRUE(kz::readWholeFile(dataPath(caseName + ".csv"), text, error, 1 << 20)) << error;
    kz::FieldBook book;
    EXPECT_TRUE(kz::readFieldBookCsv(text, book, error, true)) << error;
    kz::TraverseOptions options;
    // Any method text but "transit" selects Bowditch.
    options.method = method == "transit" ? 1 : 0;
    // No assertion in this test reads a tolerance verdict, only the errors and the adjusted
    // figures.
    options.angularK = 60;
    return kz::adjustTraverse(book, options);
}

TEST(TraversePeer, AgreesWithTheNumpyRecomputation) {
    const std::vector<Row> rows = peerTable();
    // Without this a missing or truncated table would leave the loop little or nothing to compare,
    // and the test would pass.
    ASSERT_GE(rows.size(), 100u);
    std::map<std::string, kz::TraverseResult> results;
    std::map<std::string, size_t> stations, shots;
    for (const Row& row : rows) {
        const std::string key = row.caseName + " " + row.method;
        // Each case and method pair is adjusted once, at its first row, and shared by the rows
        // that follow.
        if (!results.count(key)) {
            results[key] = adjustFixture(row.caseName, row.method);
            ASSERT_TRUE(results[key].ok) << key << ": " << results[key].error;
        }
        const kz::TraverseResult& r = results[key];
        const std::string where = key + " " + row.what + " " + row.name;
        if (row.what == "angular") {
            ASSERT_TRUE(r.angularTested) << where;
            // Compared with its sign, so an error of the right size but opposite direction fails.
            EXPECT_NEAR(r.angularError * kSecondsPerRadian, std::strtod(row.values[0].c_str(), nullptr), kTenthSecond)
                << where;
        } else if (row.what == "closure") {
            ASSERT_TRUE(r.linearTested) << where;
            expectValue(row.values[0], r.closureE, true, kTenthMm, where);
            expectValue(row.values[1], r.closureN, true, kTenthMm, where);
            expectValue(row.values[2], r.heightError, r.heightTested, kTenthMm, where);
        } else if (row.what == "station") {
            ++stations[key];
            const kz::TraversePoint* p = nullptr;
            // Of several points with the same name the first is taken; the side shot search below
            // ends on the last.
            for (const kz::TraversePoint& q : r.points)
                if (q.name == row.name && !p) p = &q;
            ASSERT_NE(p, nullptr) << where;
            expectValue(row.values[0], p->east, true, kTenthMm, where);
            expectValue(row.values[1], p->north, true, kTenthMm, where);
            expectValue(row.values[2], p->height, p->hasHeight, kTenthMm, where);
        } else if (row.what == "shot") {
            ++shots[key];
            const kz::RadiatedPoint* p = nullptr;
            for (const kz::RadiatedPoint& q : r.radiated)
                if (q.name == row.name) p = &q;
            ASSERT_NE(p, nullptr) << where;
            expectValue(row.values[0], p->east, true, kTenthMm, where);
            expectValue(row.values[1], p->north, true, kTenthMm, where);
            expectValue(row.values[2], p->height, p->hasHeight, kTenthMm, where);
        }
    }
    // Every station and side shot of a result is in the table, and no more.
    for (const auto& [key, r] : results) {
        // A key without station rows counts as zero here, so the result would have to be empty
        // too.
        EXPECT_EQ(r.points.size(), stations[key]) << key;
        EXPECT_EQ(r.radiated.size(), shots[key]) << key;
    }
    // Kind 1 is closed, also when oriented on an outside reference; 2 ends on known coordinates; 0
    // is open. The keys must match the table's spelling, since a lookup of an absent one inserts a
    // new result.
    EXPECT_EQ(results["fechada bowditch"].kind, 1);
    EXPECT_EQ(results["fechada_re_externa transit"].kind, 1);
    EXPECT_EQ(results["enquadrada bowditch"].kind, 2);
    EXPECT_EQ(results["aberta_ponto_conhecido transit"].kind, 2);
    EXPECT_EQ(results["aberta bowditch"].kind, 0);
}

} // namespace
