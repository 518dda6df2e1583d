/*
 * Tests the XML tree from single elements up to whole documents, mostly by parsing a text, writing
 * the tree and comparing the result. Two helpers carry that path: one runs the parser and returns
 * its ok flag, the other collects what a node writes. The remaining tests look at the nodes
 * themselves, at entity decoding, at the depth limit and at the prolog kept beside the root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exchange/xml/xml_node.h"

namespace {

using kz::XmlNode;

// The root element of a text, with the parser's ok flag.
bool parse(const std::string& text, XmlNode& root) {
    kz::XmlParser parser(text);
    parser.parseElement(root);
    return parser.ok;
}

std::string written(const XmlNode& n) {
    std::string out;
    n.write(out);
    return out;
}

TEST(XmlTree, WritesBackWhatItRead) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The tree does not keep the spelling of its source: blanks between attributes shrink to one,
    // values get double quotes, comments vanish, CDATA turns into escaped text and an element
    // without content is written self-closed. Blanks between elements are content and stay.
    const Case cases[] = {
        {"<a x=\"1\" y=\"2\"><b>t &amp; u</b> <c/></a>", "<a x=\"1\" y=\"2\"><b>t &amp; u</b> <c/></a>"},
        {"<a></a>", "<a/>"},
        {"<a   x=\"1\"\n  y=\"2\"  />", "<a x=\"1\" y=\"2\"/>"},
        {"<a x='&apos;q&quot;'/>", "<a x=\"'q&quot;\"/>"},
        {"<a><!-- c --><![CDATA[<&>]]></a>", "<a>&lt;&amp;&gt;</a>"},
        {"<t:p text:style-name=\"P1\">R\xc3\xa9</t:p>", "<t:p text:style-name=\"P1\">R\xc3\xa9</t:p>"},
        // an empty CDATA section leaves an empty text run, which is no content when written
        {"<a><![CDATA[]]></a>", "<a/>"},
        {"<a><![CDATA[]]><![CDATA[]]></a>", "<a/>"},
        {"<a><![CDATA[]]>x</a>", "<a>x</a>"},
        {"<a><b><![CDATA[]]></b></a>", "<a><b/></a>"},
    };
    for (const Case& c : cases) {
        XmlNode root;
        ASSERT_TRUE(parse(c.in, root)) << c.in;
        EXPECT_EQ(written(root), c.out) << c.in;
        // The first write may differ from the input, but a second round must change nothing, so
        // saving a file repeatedly cannot make it drift.
        XmlNode again; // what is written is its own fixed point
        ASSERT_TRUE(parse(written(root), again)) << c.in;
        EXPECT_EQ(written(again), written(root)) << c.in;
    }
}

TEST(XmlTree, TheEdgeCasesOfTheReader) {
    XmlNode a;
    ASSERT_TRUE(parse("<a x = 'v' />", a));
    ASSERT_EQ(a.attributes.size(), 1u);
    EXPECT_EQ(a.attributes[0].first, "x");
    EXPECT_EQ(a.attributes[0].second, "v");
    EXPECT_TRUE(a.children.empty());

    XmlNode b;
    ASSERT_TRUE(parse("<a> <b/> </a>", b));
    // The blanks on both sides of b are text nodes of their own, so code that walks children by
    // index must expect them.
    ASSERT_EQ(b.children.size(), 3u);
    EXPECT_TRUE(b.children[0].isText);
    EXPECT_EQ(b.children[0].text, " ");
    EXPECT_EQ(b.children[1].name, "b");

    XmlNode c;
    EXPECT_TRUE(parse("<a>x</b>", c)); // the end tag's name is not compared

    // Each text breaks one thing, such as a missing end tag, an attribute without a value or
    // quote, an empty name, or a blank before the name. All must clear the ok flag.
    for (const char* broken :
         {"<a b=\"1\"", "<a>", "<a", "<a b>", "<a b=\"1>", "<a><b></a", "<a><>x</></a>", "< a/>"}) {
        XmlNode n;
        EXPECT_FALSE(parse(broken, n)) << broken;
    }
}

TEST(XmlTree, CharacterReferences) {
    struct Case {
        const char* in;
        std::string out;
    };
    // A numeric reference that names no usable character becomes U+FFFD, the bytes EF BF BD, while
    // an unknown named entity stays as typed. The long run of nines is above the 64-bit range, so
    // it also checks that the value does not wrap round to a valid code point.
    const Case cases[] = {
        {"&#233;", "\xc3\xa9"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
        {"&foo;", "&foo;"},
        {"a & b", "a & b"},
        {"&#x110000;", "\xef\xbf\xbd"}, // beyond the last code point
        {"&#xD800;", "\xef\xbf\xbd"},   // a surrogate half
        {"&#99999999999999999999;", "\xef\xbf\xbd"},
        {"&#0;", "\xef\xbf\xbd"},
        {"&#;", "\xef\xbf\xbd"},
        {"&#65x;", "A"}, // digits as far as they go
        {"&amp;lt;", "&lt;"},
        {"&lt&gt;", "&lt&gt;"}, // "lt&gt" is no entity
    };
    for (const Case& c : cases) EXPECT_EQ(kz::decodeXmlEntities(c.in), c.out) << c.in;
    XmlNode n;
    // Attribute values and text are both decoded while parsing, so the tree holds characters and
    // not references.
    ASSERT_TRUE(parse("<a v=\"&#x10FFFF;\">&#x41;</a>", n));
    EXPECT_EQ(n.attributes[0].second, "\xf4\x8f\xbf\xbf");
    EXPECT_EQ(n.children[0].text, "A");
}

TEST(XmlTree, NestingBeyondTheLimitFailsCleanly) {
    std::string deep;
    // Exactly kMaxXmlDepth nested elements are still accepted, so the limit is inclusive.
    for (int i = 0; i < kz::kMaxXmlDepth; ++i) deep += "<a>";
    for (int i = 0; i < kz::kMaxXmlDepth; ++i) deep += "</a>";
    XmlNode ok;
    EXPECT_TRUE(parse(deep, ok));
    std::string deeper;
    // None of these tags is closed, so false is the only right answer. The parser must also return
    // it from this depth instead of using up the stack.
    for (int i = 0; i < 100000; ++i) deeper += "<a>";
    XmlNode failed;
    EXPECT_FALSE(parse(deeper, failed));
}

TEST(XmlTree, AttributesAndSearch) {
    XmlNode root;
    ASSERT_TRUE(parse("<table:table a=\"1\" a=\"2\" b=\"3\"><x><table:table/></x><table:table/></table:table>", root));
    // Attributes are a list that keeps duplicates in order. Setting changes the first match, while
    // removal below drops both: a, a, b, c becomes b, c.
    root.setAttr("a", "9");
    EXPECT_EQ(written(root).substr(0, 31), "<table:table a=\"9\" a=\"2\" b=\"3\">");
    root.setAttr("c", "4");
    ASSERT_NE(root.attr("c"), nullptr);
    EXPECT_EQ(*root.attr("c"), "4");
    root.removeAttr("a");
    ASSERT_EQ(root.attributes.size(), 2u);
    EXPECT_EQ(root.attributes[0].first, "b");
    EXPECT_EQ(root.attr("a"), nullptr);

    std::vector<XmlNode*> found;
    // The search includes the starting node and goes depth first, so the table inside x comes
    // before the later sibling. The results point into the tree itself, so they are valid only
    // while its child vectors stay unchanged.
    XmlNode::findAll(root, "table:table", found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], &root);
    EXPECT_EQ(found[1], &root.children[0].children[0]);
    EXPECT_EQ(found[2], &root.children[1]);
}

TEST(XmlTree, DocumentLevel) {
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- note -->\n<r a=\"1\">x</r>\n";
    std::string prolog;
    XmlNode root;
    ASSERT_TRUE(kz::readXmlDocument(text, prolog, root));
    // The byte order mark is kept. The comment is dropped, but the line breaks before and after it
    // remain, which gives two in a row.
    EXPECT_EQ(prolog, "\xef\xbb\xbf<?xml version=\"1.0\"?>\n\n");
    EXPECT_EQ(kz::writeXmlDocument(prolog, root), "\xef\xbb\xbf<?xml version=\"1.0\"?>\n\n<r a=\"1\">x</r>");
    // An empty prolog is replaced by a default declaration and a line break. What followed the
    // root element, here a line break, is not written back.
    EXPECT_EQ(kz::writeXmlDocument("", root), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">x</r>");
    EXPECT_FALSE(kz::readXmlDocument("  <!-- only -->  ", prolog, root));
    EXPECT_FALSE(kz::readXmlDocument("<r>", prolog, root));
}

} // namespace
