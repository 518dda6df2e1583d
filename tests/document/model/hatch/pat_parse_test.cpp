/*
 * Feeds short pattern texts to parsePat and compares the header count it returns, the patterns it
 * leaves in the list and the drops it notes with expected values. The parse helper runs the call
 * on a fresh list, and two parameterised suites send it tables of header lines and of family
 * lines. Other tests cover what happens to patterns already in the list, the limits on families
 * and dashes, and a round trip through patText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/hatch/pat_parse.h"

using namespace kz;

namespace {

// The list starts empty, so the result holds just what this text defined. A wrong header count is
// a non-fatal failure that prints the text, and the caller still gets the list to check.
std::vector<HatchPattern> parse(const std::string& text, int expectHeaders, std::vector<PatDropped>* dropped = nullptr) {
    std::vector<HatchPattern> v;
    EXPECT_EQ(parsePat(text, v, dropped), expectHeaders) << text;
    return v;
}

struct HeaderCase {
    const char* text;
    const char* name;
    const char* description;
};

class PatHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PatHeader, NameAndDescription) {
    const std::vector<HatchPattern> v = parse(GetParam().text, 1);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].name, GetParam().name);
    EXPECT_EQ(v[0].description, GetParam().description);
}

// The name ends at the first comma, so later commas stay in the description. Upper-casing touches
// ASCII letters alone: the two bytes of the accented letter in the last case come back unchanged
// between A and O. A blank right after the star belongs to the name, while blanks before the star
// do not, and a semicolon ends the description.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatHeader,
    ::testing::Values(HeaderCase{"*meu padrao , Terra, solo e cascalho\n", "MEU PADRAO", "Terra, solo e cascalho"},
                      HeaderCase{"* ANSI31,x\n", " ANSI31", "x"}, HeaderCase{"*SEMVIRGULA\n", "SEMVIRGULA", ""},
                      HeaderCase{"*\n", "", ""}, HeaderCase{"*tab\t,d\n", "TAB\t", "d"},
                      HeaderCase{"   *ind,  desc ; comentario\r\n", "IND", "desc"},
                      HeaderCase{"*a\xc3\xa7o, \xc3\xa1gua\n", "A\xc3\xa7O", "\xc3\xa1gua"}));

struct FamilyCase {
    const char* line;
    bool kept;
    PatLine family;
};

class PatFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(PatFamily, FieldsAndDrops) {
    std::vector<PatDropped> dropped;
    const std::vector<HatchPattern> v = parse(std::string("*P\n") + GetParam().line + "\n", 1, &dropped);
    ASSERT_EQ(v.size(), 1u);
    if (!GetParam().kept) {
        EXPECT_TRUE(v[0].lines.empty());
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0].line, 2);
        return;
    }
    EXPECT_TRUE(dropped.empty());
    ASSERT_EQ(v[0].lines.size(), 1u);
    EXPECT_EQ(v[0].lines[0], GetParam().family);
}

// A line needs five numbers, in the order angle, origin x and y, delta x and y; what follows is
// dashes. A field that is no number reads as 0 and keeps its place, so "90, abc, 1" gives origin x
// 0 and origin y 1. An empty field between two commas is a dash of 0, but a trailing comma adds
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatFamily,
    ::testing::Values(FamilyCase{"45, 0,0, 0,.125 ; continuous", true, {45, 0, 0, 0, 0.125, {}}},
                      FamilyCase{"0,0,0,0", false, {}},
                      FamilyCase{"90, abc, 1, 2, 3, .5, -.25", true, {90, 0, 1, 2, 3, {0.5, -0.25}}},
                      FamilyCase{"0,0,0,0,1,", true, {0, 0, 0, 0, 1, {}}},
                      FamilyCase{"0,0,0,0,1,,0.5", true, {0, 0, 0, 0, 1, {0, 0.5}}},
                      FamilyCase{"0,0,0,0,1e999", true, {0, 0, 0, 0, 0, {}}},  // out of the double range: 0
                      FamilyCase{"0,0,0,0,1e12", false, {}},                   // absurd: dropped
                      FamilyCase{"0,0,0,0,nan,inf", true, {0, 0, 0, 0, 0, {0}}}, // no numbers: 0
                      FamilyCase{"\t 30 ,1.5e-1,2,3,4\r", true, {30, 0.15, 2, 3, 4, {}}}));

// A family with no header above it has no pattern to join and does not count. The list passed in
// is not cleared, so OLD survives both calls.
TEST(PatParse, LinesBeforeAnyHeaderAndEmptyTexts) {
    std::vector<HatchPattern> v{{"OLD", "", {}}};
    EXPECT_EQ(parsePat("45,0,0,0,1\n; nada\n\n", v), 0);
    EXPECT_EQ(parsePat("", v), 0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].name, "OLD");
}

TEST(PatParse, ARedefinitionMovesTheNameToTheEnd) {
    std::vector<HatchPattern> v;
    // The return value counts headers, not patterns: three headers leave two entries. The
    // lower-case a folds to A and replaces the first entry with its families, so the order becomes
    // B, A and the one family left has angle 90.
    EXPECT_EQ(parsePat("*A,1\n0,0,0,0,1\n*B,2\n*a,3\n90,0,0,0,2\n", v), 3);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].name, "B");
    EXPECT_EQ(v[1].name, "A");
    EXPECT_EQ(v[1].description, "3");
    ASSERT_EQ(v[1].lines.size(), 1u);
    EXPECT_EQ(v[1].lines[0].angle, 90);
}

TEST(PatParse, FamiliesAndDashesAreBoundedWithOneNotePerLine) {
    std::string text = "*MUITAS\n";
    for (size_t i = 0; i < kMaxPatternFamilies + 3; ++i) text += "0,0,0,0,1\n";
    text += "*TRACOS\n0,0,0,0,1";
    for (size_t i = 0; i < kMaxPatternDashes + 1; ++i) text += ",1";
    text += "\n";
    std::vector<PatDropped> dropped;
    const std::vector<HatchPattern> v = parse(text, 2, &dropped);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].lines.size(), kMaxPatternFamilies);
    EXPECT_TRUE(v[1].lines.empty());
    ASSERT_EQ(dropped.size(), 4u);
    EXPECT_EQ(dropped[0].line, int(kMaxPatternFamilies) + 2);
    EXPECT_NE(dropped[0].what.find("familias"), std::string::npos);
    EXPECT_NE(dropped[3].what.find("tracos"), std::string::npos);
}

TEST(PatParse, TextReadsBackIntoTheSamePattern) {
    // The name is in upper case because parsing folds it; a lower-case name would not compare
    // equal. Values such as 0.1 have no exact binary form, so patText has to write enough digits
    // for them to read back equal.
    const HatchPattern p{"XPTO", "desc, com virgula", {{45, 0.1, -0.2, 0.25, 0.125, {0.5, -0.25, 0}}, {90, 0, 0, 0, 1, {}}}};
    std::vector<HatchPattern> v;
    EXPECT_EQ(parsePat(patText(p), v), 1);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], p);
    // Blanks at the end of a name, before its comma, stay part of it.
    const HatchPattern blanks{"  TAB\t", "", {}};
    // parsePat adds to the list, so without this XPTO would still be there and the size would be
    // 2.
    v.clear();
    parsePat(patText(blanks), v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].name, blanks.name);
}

} // namespace
