/*
 * Checks the escaping of text for XML and the reading of a named element's text out of raw markup.
 */
#include "core/document/text/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An ampersand is escaped even where it already begins an entity, so escaping twice changes the
// text.
TEST(XmlText, EscapesMarkupAndQuotesOnlyWhenAsked) {
    struct {
        std::string in;
        bool quotes;
        std::string out;
    } cases[] = {
        {"a < b & \"c\"", true, "a &lt; b &amp; &quot;c&quot;"},
        {"a < b & \"c\"", false, "a &lt; b &amp; \"c\""},
        {"d'agua 'x' > y", true, "d'agua 'x' &gt; y"}, // apostrophes stay
        {"&amp;", false, "&amp;amp;"},
        {"", true, ""},
        {"Área\t\n", true, "Área\t\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::xmlEscapeText(c.in, c.quotes), c.out) << c.in;
}

// A start tag with attributes is not matched. A missing element, an unclosed one and an empty one
// all give the same empty text.
TEST(XmlText, ElementTextOfTheFirstPlainElement) {
    struct {
        std::string xml, name, text;
    } cases[] = {
        {"<a><Name> A </Name></a>", "Name", "A"},
        {"<Name>'P1'</Name><Name>P2</Name>", "Name", "P1"},
        {"<Name>aberto", "Name", ""},
        {"<Name id=\"1\">A</Name>", "Name", ""},
        {"<Name>a &amp; <b/></Name>", "Name", "a &amp; <b/>"},
        {"</Name><Name></Name>", "Name", ""},
        {"<Nome>x</Nome>", "Name", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::xmlElementText(c.xml, c.name), c.text) << c.xml;
}

} // namespace
