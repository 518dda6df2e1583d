/*
 * Pins the defaults of FieldBook and Observation, the lookup of points by exact name, and the
 * station>backsight form of azimuth keys.
 */
#include "core/survey/fieldbook/field_book.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldBook, NewBookIsEmpty) {
    const kz::FieldBook book;
    EXPECT_TRUE(book.observations.empty());
    EXPECT_TRUE(book.knownPoints.empty());
    EXPECT_TRUE(book.azimuths.empty());
    EXPECT_EQ(book.skipped, 0);
    const kz::Observation o;
    // Pi/2, the zenith angle of a level sight.
    EXPECT_EQ(o.zenith, 1.5707963267948966);
    EXPECT_EQ(o.kind, 'I');
    EXPECT_FALSE(o.distanceIsHorizontal);
}

TEST(FieldBook, FindPointComparesNamesExactly) {
    kz::FieldBook book;
    // Values run name, east, north, height, hasHeight; M-2 has no height, so its 0 is a filler.
    book.knownPoints.push_back({"E1", 1, 2, 3, true});
    book.knownPoints.push_back({"M-2", 4, 5, 0, false});
    ASSERT_NE(book.findPoint("E1"), nullptr);
    EXPECT_EQ(book.findPoint("E1")->east, 1);
    EXPECT_EQ(book.findPoint("e1"), nullptr);
    EXPECT_EQ(book.findPoint("E1 "), nullptr);
    EXPECT_EQ(book.findPoint("M-2")->north, 5);
    EXPECT_EQ(book.findPoint(""), nullptr);
    EXPECT_EQ(kz::azimuthKey("E1", "E0"), "E1>E0");
}

} // namespace
