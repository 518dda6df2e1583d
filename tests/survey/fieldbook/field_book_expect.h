#pragma once
// What the field-book reader tests share: reading a committed sample file and comparing the
// observations a reader made with a table of what they should be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/files/atomic_write.h"
#include "core/survey/fieldbook/field_book.h"

namespace kztest {

// A sample file under the tests' data folder, e.g. "gsi/good/gsi8_gon.gsi".
inline std::string sampleFile(const std::string& relative) {
    std::string bytes, error;
    EXPECT_TRUE(kz::readWholeFile(std::string(KZ_TEST_DATA) + "/" + relative, bytes, error, 1 << 20)) << error;
    return bytes;
}

struct ExpectedObservation {
    const char *station, *target, *description;
    double hz, zenith, distance, ai, ap;
    char kind;
    bool horizontal = false;
};

// How close the read values must come; a length tolerance of 0 asks for the same double (to the
// last few bits), for formats whose lengths are written in metres as they are.
struct ObservationTolerance {
    double angle = 1e-12;
    double length = 1e-12;
    double distance = 1e-12;
};

inline void expectNear(double got, double want, double tolerance) {
    if (tolerance == 0) EXPECT_DOUBLE_EQ(got, want);
    else EXPECT_NEAR(got, want, tolerance);
}

inline void expectObservations(const kz::FieldBook& book, const std::vector<ExpectedObservation>& want,
                               const ObservationTolerance& tolerance = {}) {
    ASSERT_EQ(book.observations.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const kz::Observation& o = book.observations[i];
        const ExpectedObservation& e = want[i];
        SCOPED_TRACE(std::string(e.station) + ">" + e.target);
        EXPECT_EQ(o.station, e.station);
        EXPECT_EQ(o.target, e.target);
        EXPECT_EQ(o.description, e.description);
        EXPECT_NEAR(o.hz, e.hz, tolerance.angle);
        EXPECT_NEAR(o.zenith, e.zenith, tolerance.angle);
        expectNear(o.distance, e.distance, tolerance.distance);
        expectNear(o.instrumentHeight, e.ai, tolerance.length);
        expectNear(o.targetHeight, e.ap, tolerance.length);
        EXPECT_EQ(o.kind, e.kind);
        EXPECT_EQ(o.distanceIsHorizontal, e.horizontal);
    }
}

} // namespace kztest
