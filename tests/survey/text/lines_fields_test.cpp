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
        // The byte order mark an editor opens a UTF-8 file with is no part of its first line.
        {"\xEF\xBB\xBF" "A;1,523\r\nB", {"A;1,523", "B"}},
        {"\xEF\xBB\xBF", {}},
        {"a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}}, // only at the start of the text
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

// The last line of a text, with no line feed after it, is cut when it measurably holds less than
// the whole lines of its kind before it; a line feed after it, or nothing to measure it by,
// leaves it whole.
TEST(SurveyLines, WholeLinesTellALastLineTheEndOfTheFileCut) {
    struct Case {
        const char* text;
        kz::FieldLayout layout;
        kz::FieldKeys keys;
        bool cut;
    };
    using L = kz::FieldLayout;
    using K = kz::FieldKeys;
    const Case cases[] = {
        // Delimited by place: fewer fields, a number with fewer decimals, fewer bytes, a point
        // with no digit after it, something that is no number.
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;2,1", L::Delimited, K::Positional, true},
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300", L::Delimited, K::Positional, true},
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;", L::Delimited, K::Positional, true},
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;2,", L::Delimited, K::Positional, true},
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;-", L::Delimited, K::Positional, true},
        {"1 2 812.25\n1 2 813.5\n1 2 812\n1 2 81", L::Delimited, K::Positional, true},
        {"1 2 812.25\n1 2 813.5\n1 2 812\n1 2 812.", L::Delimited, K::Positional, true},
        // Whole: as long as its kind, or ended by its line feed, or a text column.
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;2,000", L::Delimited, K::Positional, false},
        {"A;1,500;2,250\nB;1,400;2,125\nC;1,300;2,1\n", L::Delimited, K::Positional, false},
        {"1 2 812.25\n1 2 813.5\n1 2 812\n1 2 810", L::Delimited, K::Positional, false},
        {"A;1;poste\nB;2;muro\nC;3;p", L::Delimited, K::Positional, false},
        // One whole line of the kind is no measure of a number's form; no whole line none at all.
        {"A;714010.5;7460010.25\nB;714373.4;7460321.5", L::Delimited, K::Positional, false},
        {"B;714373.4;7", L::Delimited, K::Positional, false},
        // Tagged: the field of a tag against that tag's; a piece shorter than any tag.
        {"SS,OP1,SD50.000\nSS,OP1,SD100.000\nSS,OP1,SD100.0", L::Delimited, K::Tagged, true},
        {"SS,OP1,SD50.000\nSS,OP1,SD100.000\nSS,OP1,S", L::Delimited, K::Tagged, true},
        {"SS,OP1,SD50.000\nSS,OP1,SD100.000\nSS,OP1,SD7.250", L::Delimited, K::Tagged, false},
        // Fixed width: a field narrower than the layout made it on every whole line.
        {"21.322+05000000 22.322+09000000\n21.322+15000000 22.322+10000000\n21.322+25000000 22.3",
         L::FixedWidth, K::Tagged, true},
        {"21.322+05000000 22.322+09000000\n21.322+15000000 22.322+10000000\n21.322+25000000 22.322+10000000",
         L::FixedWidth, K::Tagged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kz::WholeLines whole(c.layout, c.keys);
        const std::string_view text(c.text);
        size_t pos = 0;
        std::string_view line;
        std::vector<std::string_view> fields;
        bool cut = false;
        while (kz::nextLine(text, pos, line)) {
            if (c.layout == L::FixedWidth) {
                fields.clear();
                for (size_t at = 0; at < line.size();) {
                    const size_t blank = std::min(line.find(' ', at), line.size());
                    fields.push_back(line.substr(at, blank - at));
                    at = blank + 1;
                }
            } else {
                kz::splitFieldViews(line, line.find(';') != std::string_view::npos ? ';'
                                          : line.find(',') != std::string_view::npos ? ','
                                                                                     : ' ',
                                    fields);
            }
            const std::string_view kind = c.keys == K::Tagged && c.layout == L::Delimited ? fields[0] : "";
            const bool thisCut = whole.cutByTheEnd(text, pos, kind, fields);
            EXPECT_TRUE(!thisCut || pos == text.size()) << "a line before the last";
            cut = cut || thisCut;
        }
        EXPECT_EQ(cut, c.cut);
    }
    // A header counts toward the fields of a whole line, and only that.
    kz::WholeLines whole(L::Delimited, K::Positional);
    whole.countFields("", 4);
    const std::string_view text = "B;714373.4;74603";
    std::vector<std::string_view> fields;
    kz::splitFieldViews(text, ';', fields);
    EXPECT_TRUE(whole.cutByTheEnd(text, text.size(), "", fields));
    EXPECT_EQ(kz::cutLineText(7), "linha 7 cortada pelo fim do arquivo (sem fim de linha) deixada de fora");
}

} // namespace
