/*
 * Checks how "VOLEIXO:n" entries of doc.meta become platform records and how the text values of a
 * record are read as numbers.
 */
#include "core/norms/platform_record.h"

#include <gtest/gtest.h>

#include "core/document/model/document.h"

namespace {

TEST(PlatformRecord, ReadsPropertiesInNameOrder) {
    kz::Document doc;
    EXPECT_TRUE(kz::readPlatformRecords(doc).empty());
    doc.meta["VOLEIXO:2"] = "axis=EIXO-1;left=;talude=1.5;";
    doc.meta["VOLEIXO:10"] = "xs=2,5;talude=0;talude=3";
    // Only a positive number after the colon makes a record, so this entry and the next four are
    // skipped.
    doc.meta["VOLEIXO:"] = "axis=1;";
    doc.meta["VOLEIXO:0"] = "axis=1;";
    doc.meta["VOLEIXO:-3"] = "axis=1;";
    doc.meta["VOLEIXOS"] = "axis=1;";
    doc.meta["OUTRO:4"] = "axis=1;";
    const auto records = kz::readPlatformRecords(doc);
    ASSERT_EQ(records.size(), 2u);
    // The order is that of the names as text, where "10" comes before "2".
    EXPECT_EQ(records[0].id, 10);
    EXPECT_EQ(records[1].id, 2);
    EXPECT_DOUBLE_EQ(records[0].num("xs", 0), 2);
    // A repeated key keeps its last value, and the final semicolon may be absent.
    EXPECT_DOUBLE_EQ(records[0].num("talude", 0), 3);
    const kz::PlatformRecord& r = records[1];
    EXPECT_EQ(r.values.size(), 3u);
    EXPECT_EQ(r.text("axis"), "EIXO-1");
    EXPECT_DOUBLE_EQ(r.num("talude", 0), 1.5);
    // An empty value is stored but counts as missing for num, which returns the fallback; text
    // that is no number, as in axis, gives 0 instead.
    EXPECT_DOUBLE_EQ(r.num("left", 7), 7);
    EXPECT_DOUBLE_EQ(r.num("xs", 0), 0);
    EXPECT_DOUBLE_EQ(r.num("axis", 9), 0);
}

TEST(PlatformRecord, NumbersTakeTheLongestLeadingPart) {
    const std::pair<const char*, double> cases[] = {
        {" 12.5m", 12.5}, {"-3", -3}, {".5", 0.5}, {"5.", 5}, {"1e2", 100}, {"1e", 1}, {"abc", 0}, {"-", 0},
        {"inf", 0},       {"0x10", 0}, {"2,5", 2},
    };
    for (const auto& [text, expected] : cases) {
        // The fallback -1 differs from each expected result, so a 0 shows that the text was read
        // and held no number.
        kz::PlatformRecord r{1, {{"k", text}}};
        EXPECT_DOUBLE_EQ(r.num("k", -1), expected) << text;
    }
}

} // namespace
