/*
 * Pins down the text form in which a table definition is stored, by writing specs, reading them
 * back and feeding the reader damaged texts. Eight fields are joined by RS, the items of a field
 * by US and the rows by GS, so cell texts are stripped of these bytes before they are written. The
 * last test patches single rows inside a finished text and demands the same bytes as a full write.
 */
#include "core/tables/table_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string RS = "\x1e", US = "\x1f", GS = "\x1d";

kz::TableSpec sample() {
    kz::TableSpec t;
    t.title = "Quadro";
    t.layer = "TAB";
    t.ownerKey = "PONTOS:Marcos";
    t.origin = {25, 40.5};
    t.textHeight = 1.5;
    t.widths = {10, 12.5};
    t.headers = {"N", "Descricao"};
    // The bar and the line break are there to be cleaned, and the blank middle row shows that a
    // row without text still counts as a row.
    t.rows = {{"1", "a|b"}, {"", ""}, {"3", "linha\nquebrada"}};
    return t;
}

TEST(TableDefinition, WritesTheEightFieldsAndCleansTexts) {
    // Numbers have fixed decimals: six for origin and height, three for widths. The blank row is a
    // lone US between two GS, its two empty cells.
    EXPECT_EQ(kz::tableSpecToText(sample()),
              "Quadro" + RS + "TAB" + RS + "PONTOS:Marcos" + RS + "25.000000" + US + "40.500000" + RS + "1.500000" +
                  RS + "10.000" + US + "12.500" + RS + "N" + US + "Descricao" + RS + "1" + US + "a/b" + GS + US + GS +
                  "3" + US + "linha/quebrada");
    kz::TableSpec empty;
    // Even an empty spec writes all seven RS, since the reader refuses a text with fewer fields;
    // the height written is the default 1.
    EXPECT_EQ(kz::tableSpecToText(empty), RS + RS + RS + "0.000000" + US + "0.000000" + RS + "1.000000" + RS + RS + RS);
    // The literal is broken after each hex escape because the letters c, d and e are hex digits
    // and would be taken into the escape. The two bytes of the last letter must pass through
    // unchanged.
    EXPECT_EQ(kz::tableSafeText("a\rb\x1d"
                                "c\x1e"
                                "d\x1f"
                                "e|f\xC3\xA7"),
              "a/b/c/d/e/f\xC3\xA7");
}

TEST(TableDefinition, ReadsBackWhatItWrote) {
    const kz::TableSpec t = sample();
    kz::TableSpec back;
    ASSERT_TRUE(kz::tableSpecFromText(kz::tableSpecToText(t), back));
    EXPECT_EQ(back.title, t.title);
    EXPECT_EQ(back.layer, t.layer);
    EXPECT_EQ(back.ownerKey, t.ownerKey);
    EXPECT_DOUBLE_EQ(back.origin.x, 25);
    EXPECT_DOUBLE_EQ(back.origin.y, 40.5);
    EXPECT_DOUBLE_EQ(back.textHeight, 1.5);
    EXPECT_EQ(back.widths, t.widths);
    EXPECT_EQ(back.headers, t.headers);
    // Cleaning is one way: the slashes stay, so the cells are compared with their cleaned form and
    // not with the sample's.
    EXPECT_EQ(back.rows, (std::vector<std::vector<std::string>>{{"1", "a/b"}, {"", ""}, {"3", "linha/quebrada"}}));
    // Writing a second time changes nothing more, so a definition can be loaded and stored
    // repeatedly without drifting.
    EXPECT_EQ(kz::tableSpecToText(back), kz::tableSpecToText(t));
}

TEST(TableDefinition, SplitKeepsEveryPiece) {
    // An empty text is one empty piece, not none. The reader still has to give zero rows for an
    // empty rows field, as several cases below expect.
    EXPECT_EQ(kz::splitOn("", ','), std::vector<std::string>{""});
    EXPECT_EQ(kz::splitOn("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
}

// One case per rule of the reader: the text, whether it reads, and what it leaves.
TEST(TableDefinition, ReaderCases) {
    // The three text fields are the same in these cases; each one adds its own origin, height,
    // widths, headers and rows.
    const std::string head = "T" + RS + "L" + RS + "O" + RS;
    struct Case {
        const char* what;
        std::string text;
        bool reads;
        // What the target holds afterwards, also when the text is refused: a width of 1e9 fails,
        // yet leaves its one column in place.
        size_t columns, rows;
        // A height that is zero, negative, under a millionth or no number falls back to 1 and
        // still reads, while 1e12 is stored and then refused.
        double height;
    } cases[] = {
        {"empty text", "", false, 0, 0, 1},
        {"seven fields", head + "0" + US + "0" + RS + "1" + RS + "4" + RS + "A", false, 0, 0, 1},
        {"one number in the origin", head + "5" + RS + "1" + RS + "4" + RS + "A" + RS, false, 0, 0, 1},
        {"plain", head + "1" + US + "2" + RS + "2" + RS + "4" + RS + "A" + RS + "x", true, 1, 1, 2},
        {"zero height", head + "0" + US + "0" + RS + "0.000000" + RS + "4" + RS + "A" + RS, true, 1, 0, 1},
        {"height below a millionth", head + "0" + US + "0" + RS + ".0000001" + RS + "4" + RS + "A" + RS, true, 1, 0, 1},
        {"negative height", head + "0" + US + "0" + RS + "-3" + RS + "4" + RS + "A" + RS, true, 1, 0, 1},
        {"height no number", head + "0" + US + "0" + RS + "abc" + RS + "4" + RS + "A" + RS, true, 1, 0, 1},
        {"empty width item", head + "0" + US + "0" + RS + "1" + RS + "10.000" + US + US + "12.500" + RS + "A" + RS,
         true, 2, 0, 1},
        {"no widths", head + "0" + US + "0" + RS + "1" + RS + RS + "A" + RS + "x", false, 0, 1, 1},
        {"one GS is two rows", head + "0" + US + "0" + RS + "1" + RS + "4" + US + "4" + RS + "A" + RS + GS, true, 2, 2,
         1},
        {"extra fields ignored", head + "0" + US + "0" + RS + "1" + RS + "4" + RS + "A" + RS + "x" + RS + "y", true, 1,
         1, 1},
        {"negative width", head + "0" + US + "0" + RS + "1" + RS + "-4" + RS + "A" + RS, false, 1, 0, 1},
        {"huge width", head + "0" + US + "0" + RS + "1" + RS + "1e9" + RS + "A" + RS, false, 1, 0, 1},
        {"width not finite", head + "0" + US + "0" + RS + "1" + RS + "inf" + RS + "A" + RS, false, 1, 0, 1},
        {"width nan", head + "0" + US + "0" + RS + "1" + RS + "nan" + RS + "A" + RS, false, 1, 0, 1},
        {"origin not finite", head + "inf" + US + "0" + RS + "1" + RS + "4" + RS + "A" + RS, false, 1, 0, 1},
        {"huge height", head + "0" + US + "0" + RS + "1e12" + RS + "4" + RS + "A" + RS, false, 1, 0, 1e12},
    };
    for (const Case& c : cases) {
        kz::TableSpec t;
        // A marker that shows whether the reader wrote to the target at all.
        t.title = "antes";
        EXPECT_EQ(kz::tableSpecFromText(c.text, t), c.reads) << c.what;
        // The number of fields is checked before anything is stored, so a text with fewer than
        // eight leaves the old title.
        if (c.text.empty() || std::string(c.what) == "seven fields") {
            EXPECT_EQ(t.title, "antes") << c.what; // untouched
            continue;
        }
        EXPECT_EQ(t.title, "T") << c.what;
        // This text fails at the origin, after the title was stored, so just the title is checked.
        if (std::string(c.what) == "one number in the origin") continue;
        // The widths decide the columns. An empty item among them is skipped: 10, nothing and 12.5
        // make two columns, and the single header is padded to two.
        EXPECT_EQ(t.widths.size(), c.columns) << c.what;
        EXPECT_EQ(t.rows.size(), c.rows) << c.what;
        EXPECT_EQ(t.headers.size(), c.columns) << c.what;
        for (const auto& row : t.rows) EXPECT_EQ(row.size(), c.columns) << c.what;
        EXPECT_DOUBLE_EQ(t.textHeight, c.height) << c.what;
    }
}

TEST(TableDefinition, HeadersAndRowsAreCutOrPaddedToTheColumns) {
    // Three widths make three columns, against one header, a first row of four cells and a second
    // row of one.
    const std::string text = "" + std::string(RS) + RS + RS + "0" + US + "0" + RS + "1" + RS + "4" + US + "4" + US +
        "4" + RS + "A" + RS + "1" + US + "2" + US + "3" + US + "4" + GS + "5";
    kz::TableSpec t;
    ASSERT_TRUE(kz::tableSpecFromText(text, t));
    EXPECT_EQ(t.headers, (std::vector<std::string>{"A", "", ""}));
    // The fourth cell is dropped and the missing ones become empty, so code that indexes a row by
    // column stays in range.
    EXPECT_EQ(t.rows, (std::vector<std::vector<std::string>>{{"1", "2", "3"}, {"5", "", ""}}));
    EXPECT_TRUE(t.layer.empty()); // the default layer is the drawing's business, not the store's
}

} // namespace

namespace {

// Rows of a text form written anew in place or shifted, against the text written whole.
TEST(TableDefinition, RowsWrittenAnewGiveTheTextWrittenWhole) {
    const kz::TableSpec base = sample();
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::vector<std::string>>> rows; // ascending
    };
    const Case cases[] = {
        {"the same lengths", {{0, {"7", "x|y"}}, {2, {"9", "linha\rquebrad"}}}},
        {"longer", {{0, {"100", "a|b"}}}},
        {"shorter and emptied", {{2, {"", ""}}}},
        {"every row", {{0, {"", "z"}}, {1, {"22", "vinte e dois"}}, {2, {"3", "c"}}}},
        {"the last longer, the first shorter", {{0, {"", ""}}, {2, {"33333", "trinta mil"}}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kz::tableSpecToText(base);
        // One offset for each row, pointing into this very text; they are valid just as long as
        // the text and the offsets are changed together.
        std::vector<size_t> starts = kz::tableRowStarts(text, base.rows.size());
        ASSERT_EQ(starts.size(), 3u);
        kz::TableSpec want = base;
        std::vector<std::pair<size_t, std::string>> changes;
        for (const auto& [row, cells] : c.rows) {
            want.rows[row] = cells;
            // The row text is cleaned as in a full write, or the bar in "x|y" would make the two
            // texts differ.
            changes.emplace_back(row, kz::tableRowText(cells));
        }
        // Updates the text and the offsets together. In "longer", row 0 grows from 5 to 7 bytes,
        // so the starts of rows 1 and 2 move on by 2.
        kz::replaceTableRows(text, starts, changes);
        EXPECT_EQ(text, kz::tableSpecToText(want));
        // Offsets left stale would pass the text check above and spoil the next replacement, so
        // they are compared with a fresh search.
        EXPECT_EQ(starts, kz::tableRowStarts(text, want.rows.size()));
    }
    // Asking for more rows than the text holds, or for none, finds no starts.
    const std::string text = kz::tableSpecToText(base);
    EXPECT_TRUE(kz::tableRowStarts(text, 4).empty());
    EXPECT_TRUE(kz::tableRowStarts(text, 0).empty());
    EXPECT_TRUE(kz::tableRowStarts("sem campos", 1).empty());
    // Asking for fewer rows than the three held is allowed and gives the first ones.
    EXPECT_EQ(kz::tableRowStarts(text, 2).size(), 2u);
}

} // namespace
