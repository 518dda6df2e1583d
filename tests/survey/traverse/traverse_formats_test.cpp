// A tied and a closed traverse, each written as a field book in each of the six formats the
// program reads (tests/data/traverse/seis_formatos/make_formats.py), none flagging its closing
// sight: every format loads to the same field book, and the traverse adjusted from each gives the
// same stations and side shots with the same closures tested.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/traverse/traverse.h"
#include "tests/survey/six_formats.h"

namespace {

using kztest::sixFormats;

kz::FieldBook load(const std::string& name) {
    kz::FieldBook book;
    std::string error;
    EXPECT_TRUE(kz::loadFieldBook(sixFormats(name), book, error)) << name << ": " << error;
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
    EXPECT_EQ(got.angularTested, want.angularTested);
    EXPECT_EQ(got.linearTested, want.linearTested);
    EXPECT_EQ(got.heightTested, want.heightTested);
    EXPECT_NEAR(got.angularError, want.angularError, 1e-11);
    EXPECT_NEAR(got.heightError, want.heightError, 1e-7);
    EXPECT_EQ(got.report.front(), want.report.front());
}

struct Survey {
    const char* stem;
    size_t observations, knownPoints;
    int kind; // 1 closed, 2 tied
    size_t points, radiated;
    bool heightTested;
    const char* title; // the report's first words
};

constexpr Survey kSurveys[] = {
    // From A on R to the known B, whose sight of the known C closes the azimuths.
    {"poligonal", 15, 4, 2, 5, 5, true, "POLIGONAL enquadrada: 5 estações, 5 pontos irradiados"},
    // F1 on the outside R, through F2, F3 and F4, whose last sight goes back to F1.
    {"fechada", 13, 2, 1, 4, 4, true, "POLIGONAL fechada: 4 estações, 4 pontos irradiados"},
};

TEST(TraverseFormats, SixFormatsGiveOneBookAndOneAdjustment) {
    for (const Survey& survey : kSurveys) {
        SCOPED_TRACE(survey.stem);
        const std::string stem = survey.stem;
        const kz::FieldBook csv = load(stem + ".csv");
        ASSERT_EQ(csv.observations.size(), survey.observations);
        ASSERT_EQ(csv.knownPoints.size(), survey.knownPoints);
        kz::TraverseOptions bowditch, transit;
        transit.method = 1;
        const kz::TraverseResult wantB = kz::adjustTraverse(csv, bowditch), wantT = kz::adjustTraverse(csv, transit);
        ASSERT_TRUE(wantB.ok) << wantB.error;
        EXPECT_EQ(wantB.kind, survey.kind);
        EXPECT_TRUE(wantB.angularTested);
        EXPECT_TRUE(wantB.linearTested);
        EXPECT_EQ(wantB.heightTested, survey.heightTested);
        EXPECT_TRUE(wantB.angularOk && wantB.linearOk);
        EXPECT_GT(std::fabs(wantB.angularError), 0.1 / 206264.8); // a real misclosure, shared out
        EXPECT_GT(wantB.closureTotal, 1e-4);
        EXPECT_LT(wantB.closureTotal, 0.02);
        EXPECT_EQ(wantB.points.size(), survey.points);
        EXPECT_EQ(wantB.radiated.size(), survey.radiated); // one side shot a station
        EXPECT_EQ(wantB.report.front().rfind(survey.title, 0), 0u) << wantB.report.front();

        for (const char* ext : {".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
            SCOPED_TRACE(ext);
            const kz::FieldBook book = load(stem + ext);
            expectSameBook(book, csv);
            expectSameAdjustment(kz::adjustTraverse(book, bowditch), wantB);
            expectSameAdjustment(kz::adjustTraverse(book, transit), wantT);
        }
    }
}

// The tied traverse's sights with only its start known: B is a station of unknown position (the
// SDR book writes it at 0, 0, 0, as collectors do), so nothing is closed and nothing is shared
// out, whatever the format.
TEST(TraverseFormats, AnOpenTraverseStaysOpenInEveryFormat) {
    const kz::FieldBook csv = load("aberta.csv");
    ASSERT_EQ(csv.knownPoints.size(), 2u);
    const kz::TraverseResult want = kz::adjustTraverse(csv, kz::TraverseOptions{});
    ASSERT_TRUE(want.ok) << want.error;
    EXPECT_EQ(want.kind, 0);
    EXPECT_FALSE(want.angularTested || want.linearTested || want.heightTested);
    EXPECT_EQ(want.points.size(), 5u);
    EXPECT_EQ(want.radiated.size(), 6u); // one side shot a station, and B's sight of C
    EXPECT_EQ(want.report.front().rfind("POLIGONAL aberta (sem verificação): 5 estações, 6 pontos irradiados", 0), 0u)
        << want.report.front();
    // Uncorrected, the open traverse lands within centimetres of the tied one's stations.
    const kz::TraverseResult tied = kz::adjustTraverse(load("poligonal.csv"), kz::TraverseOptions{});
    ASSERT_TRUE(tied.ok) << tied.error;
    for (size_t i = 0; i < want.points.size(); ++i) {
        EXPECT_EQ(want.points[i].name, tied.points[i].name);
        EXPECT_NEAR(want.points[i].east, tied.points[i].east, 0.05);
        EXPECT_NEAR(want.points[i].north, tied.points[i].north, 0.05);
    }
    for (const char* ext : {".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
        SCOPED_TRACE(ext);
        const kz::FieldBook book = load(std::string("aberta") + ext);
        expectSameBook(book, csv);
        expectSameAdjustment(kz::adjustTraverse(book, kz::TraverseOptions{}), want);
    }
}

} // namespace
