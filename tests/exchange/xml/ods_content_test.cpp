#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange/xml/xml_node.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kDir = std::string(KZ_TEST_DATA) + "/xml/ods/";

// Equal as canonical XML sees them: names, attributes whatever their order, text and children.
void expectSameTree(const kz::XmlNode& a, const kz::XmlNode& b, const std::string& where) {
    ASSERT_EQ(a.isText, b.isText) << where;
    if (a.isText) {
        EXPECT_EQ(a.text, b.text) << where;
        return;
    }
    ASSERT_EQ(a.name, b.name) << where;
    auto sorted = [](std::vector<std::pair<std::string, std::string>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(a.attributes), sorted(b.attributes)) << where;
    ASSERT_EQ(a.children.size(), b.children.size()) << where << "/" << a.name;
    for (size_t i = 0; i < a.children.size(); ++i)
        expectSameTree(a.children[i], b.children[i], where + "/" + a.name + "[" + std::to_string(i) + "]");
}

// The sheet a spreadsheet program wrote, read and written back unchanged, is the same document
// for canonical XML: compared with the canonical form xmllint made of the original.
TEST(OdsContent, ReadAndWrittenBackItStaysTheSameDocument) {
    const std::string original = kztest::fileBytes(kDir + "content.xml");
    ASSERT_FALSE(original.empty());
    std::string prolog;
    kz::XmlNode root;
    ASSERT_TRUE(kz::readXmlDocument(original, prolog, root));
    const std::string written = kz::writeXmlDocument(prolog, root);
    EXPECT_EQ(written.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    std::string canonicalProlog, rewrittenProlog;
    kz::XmlNode canonical, rewritten;
    ASSERT_TRUE(kz::readXmlDocument(kztest::fileBytes(kDir + "content.c14n.xml"), canonicalProlog, canonical));
    ASSERT_TRUE(kz::readXmlDocument(written, rewrittenProlog, rewritten));
    expectSameTree(rewritten, canonical, "");

    std::vector<kz::XmlNode*> cells;
    kz::XmlNode::findAll(root, "table:table-cell", cells);
    EXPECT_EQ(cells.size(), 17u);
    ASSERT_GE(cells.size(), 8u);
    EXPECT_EQ(cells[7]->children.at(0).children.at(0).text, "Marco & \"cerca\" <norte>");

#ifndef _WIN32
    // The peer itself, when it is installed: its canonical form of what was written is the
    // committed canonical form of the original, byte for byte.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    const kztest::TempFolder scratch;
    const std::filesystem::path& dir = scratch.path();
    kztest::writeFileBytes(dir / "content.xml", written);
    const std::string command =
        "xmllint --c14n '" + (dir / "content.xml").string() + "' >'" + (dir / "c14n.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(kztest::fileBytes(dir / "c14n.xml"), kztest::fileBytes(kDir + "content.c14n.xml"));
#endif
}

} // namespace
