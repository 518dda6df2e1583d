// One tied traverse written as a field book in each of the six formats the program reads
// (tests/data/traverse/seis_formatos/make_formats.py): every format loads to the same field book,
// and the traverse adjusted from each gives the same stations and side shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/traverse/traverse.h"

namespace {

std::string dataPath(const std::string& name) { return std::string(KZ_TEST_DATA) + "/traverse/seis_formatos/" + name; }

kz::FieldBook load(const std::string& name) {
    kz::FieldBook book;
    std::string error;
    EXPECT_TRUE(kz::loadFieldBook(dataPath(name), book, error)) << name << ": " << error;
    return book;
}

void expectSameBook(const kz::FieldBook& got, const kz::FieldBook& want) {
    ASSERT_EQ(got.observations.size(), want.observations.size());
    for (size_t i = 0; i < want.observations.size(); ++i) {
        const kz::Observation &g = got.observations[i], &w = want.observations[i];
        SCOPED_TRACE(w.station + ">" + w.target);
        EXPECT_EQ(g.station, w.station);
        EXPECT_EQ(g.target, w.target);
        EXPECT_EQ(g.description, w.description);
        EXPECT_EQ(g.kind, w.kind);
        EXPECT_EQ(g.distanceIsHorizontal, w.distanceIsHorizontal);
        // JobXML carries the angles as decimal degrees with ten decimals.
        EXPECT_NEAR(g.hz, w.hz, 1e-11);
        EXPECT_NEAR(g.zenith, w.zenith, 1e-11);
        EXPECT_NEAR(g.distance, w.distance, 1e-12);
        EXPECT_NEAR(g.instrumentHeight, w.instrumentHeight, 1e-12);
        EXPECT_NEAR(g.targetHeight, w.targetHeight, 1e-12);
    }
    ASSERT_EQ(got.knownPoints.size(), want.knownPoints.size());
    for (size_t i = 0; i < want.knownPoints.size(); ++i) {
        const kz::KnownPoint &g = got.knownPoints[i], &w = want.knownPoints[i];
        EXPECT_EQ(g.name, w.name);
        EXPECT_NEAR(g.east, w.east, 1e-9);
        EXPECT_NEAR(g.north, w.north, 1e-9);
        EXPECT_EQ(g.hasHeight, w.hasHeight) << w.name;
        if (w.hasHeight) {
            EXPECT_NEAR(g.height, w.height, 1e-9) << w.name;
        }
    }
    EXPECT_EQ(got.azimuths, want.azimuths);
    EXPECT_EQ(got.skipped, want.skipped);
}

void expectSameAdjustment(const kz::TraverseResult& got, const kz::TraverseResult& want) {
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.kind, want.kind);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (size_t i = 0; i < want.points.size(); ++i) {
        EXPECT_EQ(got.points[i].name, want.points[i].name);
        EXPECT_NEAR(got.points[i].east, want.points[i].east, 1e-7) << want.points[i].name;
        EXPECT_NEAR(got.points[i].north, want.points[i].north, 1e-7) << want.points[i].name;
        EXPECT_NEAR(got.points[i].height, want.points[i].height, 1e-7) << want.points[i].name;
    }
    ASSERT_EQ(got.radiated.size(), want.radiated.size());
    for (size_t i = 0; i < want.radiated.size(); ++i) {
        EXPECT_EQ(got.radiated[i].name, want.radiated[i].name);
        EXPECT_EQ(got.radiated[i].description, want.radiated[i].description);
        EXPECT_NEAR(got.radiated[i].east, want.radiated[i].east, 1e-7) << want.radiated[i].name;
        EXPECT_NEAR(got.radiated[i].north, want.radiated[i].north, 1e-7) << want.radiated[i].name;
        EXPECT_NEAR(got.radiated[i].height, want.radiated[i].height, 1e-7) << want.radiated[i].name;
    }
    EXPECT_NEAR(got.closureE, want.closureE, 1e-7);
    EXPECT_NEAR(got.closureN, want.closureN, 1e-7);
}

TEST(TraverseFormats, SixFormatsGiveOneBookAndOneAdjustment) {
    const kz::FieldBook csv = load("poligonal.csv");
    ASSERT_EQ(csv.observations.size(), 15u);
    ASSERT_EQ(csv.knownPoints.size(), 4u);
    kz::TraverseOptions bowditch, transit;
    transit.method = 1;
    const kz::TraverseResult wantB = kz::adjustTraverse(csv, bowditch), wantT = kz::adjustTraverse(csv, transit);
    ASSERT_TRUE(wantB.ok) << wantB.error;
    EXPECT_EQ(wantB.kind, 2); // tied: from A on R to the known B
    EXPECT_TRUE(wantB.linearTested);
    EXPECT_LT(wantB.closureTotal, 0.02);
    EXPECT_EQ(wantB.points.size(), 5u);
    EXPECT_EQ(wantB.radiated.size(), 5u); // one side shot a station

    for (const char* name : {"poligonal.jxl", "poligonal.gsi", "poligonal.sdr", "poligonal.raw", "poligonal.rw5"}) {
        SCOPED_TRACE(name);
        const kz::FieldBook book = load(name);
        expectSameBook(book, csv);
        expectSameAdjustment(kz::adjustTraverse(book, bowditch), wantB);
        expectSameAdjustment(kz::adjustTraverse(book, transit), wantT);
    }
}

} // namespace
