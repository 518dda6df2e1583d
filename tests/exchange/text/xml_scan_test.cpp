#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/text/xml_scan.h"

namespace {

using kz::nextElement;

TEST(XmlScan, FindsAnElementPastLongerNamesAndReturnsItsTagAndContent) {
    const std::string text = "<Pnts><P id=\"1\">10 20 30</P></Pnts>";
    size_t position = 0;
    std::string_view tag, content;
    ASSERT_TRUE(nextElement(text, "P", position, text.size(), tag, content));
    EXPECT_EQ(tag, "<P id=\"1\">");
    EXPECT_EQ(content, "10 20 30");
    EXPECT_EQ(text.substr(position), "</Pnts>");
    EXPECT_FALSE(nextElement(text, "P", position, text.size(), tag, content));
}

TEST(XmlScan, SelfClosingMissingEndAndLimit) {
    const std::string text = "<a><Start/><End>1 2</End><Line>3 4";
    size_t position = 0;
    std::string_view tag, content;
    ASSERT_TRUE(nextElement(text, "Start", position, text.size(), tag, content));
    EXPECT_EQ(tag, "<Start/>");
    EXPECT_TRUE(content.empty());
    EXPECT_EQ(position, text.find("<End>"));
    // No closing tag: false, and the position stays before the element, so others are still found.
    size_t before = position;
    EXPECT_FALSE(nextElement(text, "Line", position, text.size(), tag, content));
    EXPECT_LE(position, text.find("<Line"));
    position = before;
    ASSERT_TRUE(nextElement(text, "End", position, text.size(), tag, content));
    EXPECT_EQ(content, "1 2");
    // The limit bounds where an element may start.
    position = 0;
    EXPECT_FALSE(nextElement(text, "End", position, text.find("<End>"), tag, content));
    // A name at the very end of the text is delimited but has no ">".
    position = 0;
    EXPECT_FALSE(nextElement(std::string_view("<x><P"), "P", position, 5, tag, content));
    // Scanning for where a walk stopped.
    EXPECT_EQ(kz::ElementScanner("Line").findStart(text, 0), text.find("<Line"));
    EXPECT_EQ(kz::ElementScanner("Lin").findStart(text, 0), std::string_view::npos);
}

TEST(XmlScan, Attributes) {
    struct Case {
        const char* tag;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"<x oldname=\"a\" name=\"b\">", "name", "b"},          // the first match follows a letter
        {"<x name='single'>", "name", "single"},                // any quote character
        {"<x name = \"spaced\">", "name", ""},                  // no blanks around "="
        {"<x name=\"a &amp;lt; b\">", "name", "a &lt; b"},      // decoded once
        {"<x name=\"open>", "name", ""},                        // no closing quote
        {"<x other=\"name='in'\" name=\"out\">", "name", "in"}, // the whole text is searched
        {"<x name=", "name", ""},
        {"<x my_name=\"no\" name=\"yes\">", "name", "yes"},
        {"<x xsi:name=\"p\">", "name", "p"},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::tagAttribute(c.tag, c.name), c.value) << c.tag;
}

TEST(XmlScan, TextDecoding) {
    EXPECT_EQ(kz::xmlText("<![CDATA[a<b]]>rest"), "a<b");
    EXPECT_EQ(kz::xmlText("<![CDATA[open"), "open");
    EXPECT_EQ(kz::xmlText("&lt;&gt;&quot;&apos;&amp;"), "<>\"'&");
    EXPECT_EQ(kz::xmlText("&amp;amp;"), "&amp;");
    EXPECT_EQ(kz::xmlText("&#233; &foo; &"), "&#233; &foo; &");
}

TEST(XmlScan, PointElementsAndLists) {
    kz::Vec2 p;
    ASSERT_TRUE(kz::readPointElement("<Curve><Start>7400000.5 300000.25 800</Start></Curve>", "Start", 1, p));
    EXPECT_DOUBLE_EQ(p.x, 300000.25);
    EXPECT_DOUBLE_EQ(p.y, 7400000.5);
    EXPECT_FALSE(kz::readPointElement("<Start>12</Start>", "Start", 1, p));
    EXPECT_FALSE(kz::readPointElement("<Start>nan inf</Start>", "Start", 1, p));
    ASSERT_TRUE(kz::readPointElement("<End>10 20</End>", "End", 0.5, p));
    EXPECT_EQ(p, (kz::Vec2{10, 5}));

    const std::vector<kz::Vec3> pairs = kz::parsePointList("10 20 30 40 50", false, 1);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (kz::Vec3{20, 10, 0}));
    EXPECT_EQ(pairs[1], (kz::Vec3{40, 30, 0}));
    const std::vector<kz::Vec3> triples = kz::parsePointList("10 20 30 40 50", true, 1);
    ASSERT_EQ(triples.size(), 1u);
    EXPECT_EQ(triples[0], (kz::Vec3{20, 10, 30}));
    // A comma, a word or a value too large for a double ends the list.
    EXPECT_EQ(kz::parsePointList("1 2 3,5 6", false, 1).size(), 1u);
    EXPECT_EQ(kz::parsePointList("1 2 x 3 4", false, 1).size(), 1u);
    EXPECT_EQ(kz::parsePointList("1 2 1e999 4", false, 1).size(), 1u);
    EXPECT_EQ(kz::parsePointList("1.5-2.5", false, 2)[0], (kz::Vec3{-5, 3, 0}));
}

} // namespace
