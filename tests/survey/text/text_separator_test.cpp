// The separator of a delimited survey text is the one most of its lines choose, never the first
// line's alone: a comma field book or level book whose first line holds a ";" in a description
// was cut at ";" everywhere, every line then too short for an observation.
#include "core/survey/text/lines_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/survey/fieldbook/field_book.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/levelling/level_book.h"

namespace {

TEST(TextSeparator, TheLinesChooseIt) {
    const struct {
        const char* text;
        char separator;
    } cases[] = {
        {"a;b;c\n1;2;3\n", ';'},
        {"a,b;c\n1,2,3\n4,5,6\n", ','}, // one line's ";" among comma lines
        {"# x;y\n1,2,3\n", ','},        // comments choose nothing
        {"\n\n1\t2\n", '\t'},           // nor do empty lines
        {"1;2\n3,4\n", ';'},            // a tie: the earliest line's
        {"1,2\n3;4\n5;6\n7\t8\n", ';'},
        {"", 0},
        {"# nada\n   \n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::textSeparator(c.text), c.separator) << c.text;
}

TEST(TextSeparator, ABookWithASemicolonInItsFirstDescriptionReadsWhole) {
    const std::string book = "E1,E0,0,90,100,1.5,1.5,re; marco,R\nE1,P1,45,90,20,1.5,1.5,poste,I\n"
                             "E1,P2,90,90,30,1.5,1.5,muro,I\n";
    kz::FieldBook fb;
    std::string error;
    ASSERT_TRUE(kz::readFieldBookCsv(book, fb, error, false)) << error;
    ASSERT_EQ(fb.observations.size(), 3u);
    EXPECT_EQ(fb.observations[0].description, "re; marco");
    EXPECT_EQ(fb.skipped, 0);

    const std::string levels = "RN1,1.5,,,,marco; pintado\nA,1.2,1.4,,\nB,,1.3,,\n";
    std::vector<kz::LevelLine> lines;
    ASSERT_TRUE(kz::parseLevelBook(levels, lines, error)) << error;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[1].foresight, 1.4);
}

} // namespace
