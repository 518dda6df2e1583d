/*
 * Checks lists of whole numbers written as text such as "1-5,10": asking whether a number is in
 * one, writing numbers back in canonical form, and editing a list without expanding its ranges.
 */
#include <gtest/gtest.h>

#include "core/document/text/number_ranges.h"

using namespace kz;

// Reversed ends are accepted, and a missing number counts as 0: "5-" holds 0 but not 6. In
// "-10--5" the first and last minus are signs, the middle one the range mark.
TEST(NumberRanges, Membership) {
    struct Case {
        const char* text;
        int32_t number;
        bool in;
    } cases[] = {
        {"1-5,10", 3, true},
        {"1-5,10", 10, true},
        {"1-5,10", 6, false},
        {"5-1", 3, true},
        {"1;2 3", 2, true},
        {"1;2 3", 3, true},
        {"-5", -5, true},
        {"-5", 5, false},
        {"", 0, false},
        {"a", 0, true},
        {",,;  7,,", 7, true},
        {"-10--5", -7, true},
        {"-10--5", -4, false},
        {"5-", 0, true},
        {"5-", 6, false},
        {"\t12", 12, true},
        {"12x", 12, true},
        {"+4", 4, true},
        {"1-1000000", 999999, true},
        {"1-99999999999", 2147483647, true},
        {"99999999999", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberInRanges(c.text, c.number), c.in) << '"' << c.text << "\" " << c.number;
        EXPECT_EQ(readNumberRanges(c.text).holds(c.number), c.in) << "read once: \"" << c.text << "\" " << c.number;
    }
    // Ranges reaching the top of the number range merge without overflow.
    const NumberRangeSet top = readNumberRanges("1-99999999999,5-99999999999,3");
    EXPECT_TRUE(top.holds(2147483647));
    EXPECT_FALSE(top.holds(0));
}

TEST(NumberRanges, CanonicalText) {
    // The vector is passed by reference and comes back sorted without duplicates, which the second
    // check relies on. Three numbers in a row become a range, while a pair stays apart: 7 and 8
    // give "7,8".
    std::vector<int32_t> v{8, 7, 1, 2, 3, 5, 3};
    EXPECT_EQ(numberRangesText(v), "1-3,5,7,8");
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 3, 5, 7, 8}));

    struct Case {
        std::vector<int32_t> in;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{4}, "4"},
        {{-3, -2, -1, 0}, "-3-0"},
        {{10, 11}, "10,11"},
        {{2147483646, 2147483647, -2147483647 - 1}, "-2147483648,2147483646,2147483647"},
    };
    for (Case& c : cases) EXPECT_EQ(numberRangesText(c.in), c.text);
}

// Removing a number splits its range, and added numbers join their neighbours: "1-3,7" with 4 and
// 5 added and 2 removed leaves 1, 3, 4, 5, 7, written "1,3-5,7". The full int32_t range holds 2^32
// numbers, far too many to list one by one.
TEST(NumberRanges, EditKeepsRangesWhole) {
    struct Case {
        const char* text;
        std::vector<int32_t> add, remove;
        const char* result;
    } cases[] = {
        {"1-3,7", {4, 5}, {2}, "1,3-5,7"},
        {"", {}, {}, ""},
        {"3,1,2", {}, {}, "1-3"},           // always canonical
        {"1-1000000", {}, {}, "1-1000000"}, // not cut to 200001 numbers
        {"1-1000000", {}, {500000}, "1-499999,500001-1000000"},
        {"1-1000000", {1000001}, {1}, "2-1000001"},
        {"10-1", {}, {1, 10, 10}, "2-9"},
        {"5", {}, {5}, ""},
        {"1-3", {}, {2}, "1,3"},
        {"-2147483648-2147483647", {}, {0}, "-2147483648--1,1-2147483647"},
        {"1-5;20 30-32", {6, 19}, {31}, "1-6,19,20,30,32"},
        {"7", {7, 7}, {}, "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(editNumberRanges(c.text, c.add, c.remove), c.result) << '"' << c.text << '"';
}
