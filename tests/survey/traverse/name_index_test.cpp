/*
 * Checks that NameIndex maps exact, case-sensitive names to numbers, keeping the first number
 * given to a name and answering -1 for an unknown one.
 */
#include "core/survey/traverse/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameIndex, FirstValueOfANameWinsAndMissingNamesAreNotFound) {
    kz::NameIndex index;
    EXPECT_EQ(index.find("E1"), -1);
    EXPECT_EQ(index.insert("E1", 3), 3);
    EXPECT_EQ(index.insert("E1", 9), 3);
    EXPECT_EQ(index.insert("", 4), 4); // an empty name is a name too
    // As -1 also means not found, a name inserted with it still counts as absent below.
    EXPECT_EQ(index.insert("E2", -1), -1);
    EXPECT_EQ(index.find("E1"), 3);
    EXPECT_EQ(index.find(""), 4);
    EXPECT_FALSE(index.contains("E2"));
    EXPECT_FALSE(index.contains("e1"));
}

TEST(NameIndex, GrowsPastItsReservation) {
    std::vector<std::string> names;
    for (int i = 0; i < 50000; ++i) names.push_back(std::string("P").append(std::to_string(i)));
    kz::NameIndex index;
    // Far below the 50000 names inserted, so earlier entries must survive the growth.
    index.reserve(10);
    for (int i = 0; i < 50000; ++i) ASSERT_EQ(index.insert(names[size_t(i)], i), i);
    for (int i = 0; i < 50000; ++i) ASSERT_EQ(index.find(names[size_t(i)]), i);
    EXPECT_EQ(index.find("P50000"), -1);
    const kz::NameIndex copy = index;
    EXPECT_EQ(copy.find("P49999"), 49999);
}

} // namespace
