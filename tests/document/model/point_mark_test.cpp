#include "core/document/model/point_mark.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/io/clipboard/clipboard_text.h"
#include "core/io/native/kzd_file.h"

namespace kz {
namespace {

Document readBack(const Document& d, std::vector<std::string>* warnings = nullptr) {
    std::string text;
    writeKZD(d, text);
    Document back;
    std::string error;
    KzdReadOptions options;
    options.warnings = warnings;
    EXPECT_TRUE(readKZD(back, text, error, options)) << error;
    return back;
}

CogoPoint* numbered(Document& d, int32_t number) {
    for (CogoPoint& p : d.points)
        if (p.number == number) return &p;
    return nullptr;
}

// What a drawing saved before points held their marks kept under a point's number goes to the
// point that number names once it is read, its value read as before (a missing number leaves
// the default, a malformed one reads 0 and ends the reading), and the property goes.
TEST(PointMark, NumberedPrecisionsOfAnOlderDrawingGoToTheirPoints) {
    struct Case {
        int32_t number;
        const char* value; // nullptr: no property
        int32_t count;
        double e, n, h; // 9 where the default is left
    };
    const Case cases[] = {
        {1, "0.012;0.015;0.031", 3, 0.012, 0.015, 0.031},
        {2, "0.010;0.020", 2, 0.010, 0.020, 9},
        {3, "", 0, 9, 9, 9},
        {4, "0.01;x;0.5", 2, 0.01, 0, 9},
        {5, "0,010;0.020;0.030", 2, 0, 0, 9},
        {6, nullptr, 0, 9, 9, 9},
    };
    Document old;
    for (const Case& c : cases) {
        old.points.push_back({c.number, double(c.number), 0, 0, "M", old.nextId++, kSourceUnknown, 0});
        if (c.value) old.meta["SIG:" + std::to_string(c.number)] = c.value;
    }
    old.meta["RINEX:6"] = "TRIMBLE NETR9|TRM59800.00     SCIS|0.008|2024     1    15|2024     1    16";
    std::vector<std::string> warnings;
    Document d = readBack(old, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        double e = 9, n = 9, h = 9;
        EXPECT_EQ(markSigmas(d, *numbered(d, c.number), e, n, h), c.count > 0);
        EXPECT_DOUBLE_EQ(e, c.e);
        EXPECT_DOUBLE_EQ(n, c.n);
        EXPECT_DOUBLE_EQ(h, c.h);
        EXPECT_EQ(d.meta.count("SIG:" + std::to_string(c.number)), 0u);
    }
    const PointMark* station = markOf(d, *numbered(d, 6));
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->hasStation);
    EXPECT_EQ(station->antenna, "TRM59800.00     SCIS");
    EXPECT_DOUBLE_EQ(station->antennaHeight, 0.008);
    EXPECT_EQ(station->lastObs, "2024     1    16");
    EXPECT_EQ(d.meta.count("RINEX:6"), 0u);
    // Saved again, the marks are the points' own records.
    std::string text;
    writeKZD(d, text);
    EXPECT_NE(text.find("\nPMARK|"), std::string::npos);
    EXPECT_EQ(text.find("SIG:"), std::string::npos);
}

// A number the user gave another point after the import answers to two points: the one holding
// it now and the one whose file named it so. Nothing recorded tells which the precisions were
// kept for: they go to neither and stay in the drawing, and the read says so naming both.
TEST(PointMark, ANumberTwoPointsAnswerToIsSaidNotGuessed) {
    Document old;
    old.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/campo/coletora.csv", "fnv64:1", {}}));
    // Marks 1 and 2 of the list, renumbered 1 -> 101 and 2 -> 1 by the user, and mark 3 as read.
    old.points.push_back({101, 0, 0, 0, "MARCO", old.nextId++, 1, 1});
    old.points.push_back({1, 1, 0, 0, "MARCO", old.nextId++, 1, 2});
    old.points.push_back({3, 2, 0, 0, "MARCO", old.nextId++, 1, 3});
    old.meta["SIG:1"] = "0.011;0.011;0.011";
    old.meta["SIG:2"] = "0.022;0.022;0.022";
    old.meta["SIG:3"] = "0.033;0.033;0.033";
    std::vector<std::string> warnings;
    Document d = readBack(old, &warnings);
    double e = 0, n = 0, h = 0;
    // 2 names the former mark 2 alone (its file's name for it), 3 the mark 3.
    ASSERT_TRUE(markSigmas(d, *numbered(d, 1), e, n, h));
    EXPECT_DOUBLE_EQ(e, 0.022);
    ASSERT_TRUE(markSigmas(d, *numbered(d, 3), e, n, h));
    EXPECT_DOUBLE_EQ(e, 0.033);
    EXPECT_FALSE(markSigmas(d, *numbered(d, 101), e, n, h));
    EXPECT_EQ(d.meta.count("SIG:1"), 1u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(": precisões GNSS guardadas sob o número 1 não atribuídas: o número responde por 2 "
                               "pontos (ponto 101, 1 de coletora.csv; ponto 1, 2 de coletora.csv); ficam no "
                               "desenho sob SIG:1."),
              std::string::npos)
        << warnings[0];
}

// A mark is the point's: a copy the user makes keeps none, a paste into another drawing keeps
// it, and one into the drawing that holds the original's record keeps none.
TEST(PointMark, APasteCarriesTheMarkACopyNever) {
    Document from;
    from.pointSources.push_back(std::make_shared<PointSource>(PointSource{"/campo/coletora.csv", "fnv64:1", {}}));
    from.points.push_back({5, 10, 20, 700, "MARCO", 1, 1, 5});
    PointMark m;
    m.sigmaCount = 3;
    m.sigmaE = 0.012;
    setPointMark(from, from.points[0], m);
    from.nextId = 2;
    const int32_t copy = from.duplicateObject(1);
    EXPECT_EQ(markOf(from, *from.findPoint(copy)), nullptr);
    Document clip;
    ASSERT_TRUE(readClipboardText(clipboardText(clipboardDocument(from, {1}), {0, 0}), clip, nullptr));
    Document other;
    pasteClipboardDocument(other, clip, {0, 0});
    ASSERT_EQ(other.points.size(), 1u);
    ASSERT_NE(markOf(other, other.points[0]), nullptr);
    EXPECT_DOUBLE_EQ(markOf(other, other.points[0])->sigmaE, 0.012);
    pasteClipboardDocument(from, clip, {1, 1});
    EXPECT_EQ(markOf(from, from.points.back()), nullptr);
    EXPECT_NE(markOf(from, from.points[0]), nullptr);
}

} // namespace
} // namespace kz
