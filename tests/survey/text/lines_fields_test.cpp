#include "core/survey/text/lines_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(SurveyLines, SplitLinesCutsAtLineFeeds) {
    struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a\r", "b"}}, // one CR only
        {"x\ry\n", {"x\ry"}},       // a lone CR is an ordinary byte
        {"\n", {""}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::splitLines(c.text), c.lines) << '[' << c.text << ']';
}

TEST(SurveyLines, SplitAutoChoosesTheSeparatorOnItsFirstLine) {
    struct {
        std::vector<std::string> lines;
        char separator;
        std::vector<Lines> fields;
    } cases[] = {
        {{"a;b,c", "x,y"}, ';', {{"a", "b,c"}, {"x,y"}}},
        {{"a\tb c", "1\t2"}, '\t', {{"a", "b c"}, {"1", "2"}}},
        {{" 'E1' , \"E2\" ,", "a;b"}, ',', {{"E1", "E2", ""}, {"a;b"}}},
        {{"", ";;"}, ',', {{""}, {";;"}}},       // even an empty line chooses
        {{"\"a;b\";c"}, ';', {{"a", "b", "c"}}}, // quotes protect nothing
    };
    for (const auto& c : cases) {
        char separator = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(kz::splitAuto(c.lines[i], separator), c.fields[i]);
        EXPECT_EQ(separator, c.separator);
    }
    char given = ';';
    EXPECT_EQ(kz::splitAuto("a\tb;c", given), (Lines{"a\tb", "c"}));
}

TEST(SurveyLines, SplitFieldsKeepsPiecesAsTheyAre) {
    EXPECT_EQ(kz::splitFields("", ','), (Lines{""}));
    EXPECT_EQ(kz::splitFields(" a ,,\"b\" ", ','), (Lines{" a ", "", "\"b\" "}));
    EXPECT_EQ(kz::splitFields("a,b,", ','), (Lines{"a", "b", ""}));
    std::vector<std::string_view> views = {"left over"};
    kz::splitFieldViews("a,,b", ',', views);
    EXPECT_EQ(views, (std::vector<std::string_view>{"a", "", "b"}));
}

TEST(SurveyLines, FieldAtAndTaggedField) {
    const Lines f = {" \"P1\" ", "el123.4", "N123", "N 456 ", "UNx"};
    EXPECT_EQ(kz::fieldAt(f, 0), "P1");
    EXPECT_EQ(kz::fieldAt(f, -1), "");
    EXPECT_EQ(kz::fieldAt(f, 5), "");
    EXPECT_EQ(kz::taggedField(f, "EL"), "123.4");
    EXPECT_EQ(kz::taggedField(f, "N "), "456");
    EXPECT_EQ(kz::taggedField(f, "UN"), "x");
    EXPECT_EQ(kz::taggedField(f, "E "), "");
    EXPECT_EQ(kz::taggedField({"el"}, "EL"), "");
    EXPECT_EQ(kz::taggedField({"e"}, "EL"), "");
    const std::vector<std::string_view> views(f.begin(), f.end());
    EXPECT_EQ(kz::taggedFieldView(views, "N "), "456");
    EXPECT_EQ(kz::taggedFieldView(views, "E "), "");
}

TEST(SurveyLines, TwoByteTagsAnswerAsTaggedFieldDoes) {
    const std::vector<std::vector<std::string_view>> records = {
        {"SS", "OP1", " fp2 ", "AR10", "ar20", "N 5", "N6", "--  cerca ", "HR", "\"EL7\"", "E", "Z\tx"},
        {"BK", "BP9", "BS45.3000"},
        {""},
    };
    const char* tags[] = {"SS", "OP", "FP", "AR", "N ", "NM", "--", "HR", "EL", "E ", "BP", "BS", "ZE", "Z "};
    kz::TwoByteTags index;
    for (const auto& fields : records) {
        index.index(fields);
        for (const char* tag : tags) EXPECT_EQ(index.value(tag), kz::taggedFieldView(fields, tag)) << tag;
    }
    EXPECT_EQ(index.value("N"), ""); // tags are two bytes
}

TEST(SurveyLines, SdrFieldsByWidth) {
    // Name width 4, value width 10: "P1  " then values of ten.
    const std::string body = "P1  P2  0000.12345 1.500    90.0000";
    struct {
        int index;
        bool twoNames;
        std::string field;
    } cases[] = {
        {0, false, "P1"},        {1, false, "P2  0000.1"}, {2, false, "2345 1.500"}, {3, false, "90.000"},
        {4, false, "0"},         {5, false, ""},           {0, true, "P1"},          {1, true, "P2"},
        {2, true, "0000.12345"}, {3, true, "1.500"},       {4, true, "90.0000"},     {5, true, ""},
        {-1, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::sdrField(body, c.index, 4, 10, c.twoNames), c.field) << c.index;
    EXPECT_EQ(kz::sdrField(body, 2000000000, 16, 16, false), "");
}

} // namespace
