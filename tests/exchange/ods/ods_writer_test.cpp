/*
 * Writes a small fixed workbook with the ODS writer and checks the result from two sides: the
 * bytes of the archive and its content.xml, and the rows LibreOffice reads back from it. The
 * LibreOffice rows come from a table tied to the exact output by CRC, either committed with the
 * test data or made afresh where the tools are installed, and both go through the same comparison.
 * The cell tests work apart from the writer, on small XML trees parsed from text, edited through
 * row and cell lookups, and compared as written text.
 */
#include "core/exchange/ods/ods_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/exchange/xml/xml_node.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zip_archive.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

// A failed read is recorded but does not stop the test, so callers check the entry count before
// they index.
std::vector<kz::ZipEntry> unpack(const std::vector<uint8_t>& ods) {
    std::vector<kz::ZipEntry> entries;
    std::string error;
    EXPECT_TRUE(kz::readZip(std::string(ods.begin(), ods.end()), entries, error)) << error;
    return entries;
}

// Gives an empty string unless there are exactly three entries, so a wrong archive shows up as
// failed searches and not as a read past the vector.
std::string content(const std::vector<uint8_t>& ods) {
    const std::vector<kz::ZipEntry> e = unpack(ods);
    return e.size() == 3 ? std::string(e[2].data.begin(), e[2].data.end()) : "";
}

kz::XmlNode parse(const std::string& xml) {
    std::string prolog;
    kz::XmlNode root;
    EXPECT_TRUE(kz::readXmlDocument(xml, prolog, root));
    return root;
}

std::string written(const kz::XmlNode& n) {
    std::string s;
    n.write(s);
    return s;
}

// The rows differ in length (three cells, then five) and the second sheet has none. "#n:" marks a
// number: 12.50 and -3 qualify, while 1,5 has a comma, 1e400 is beyond a double's range and the
// last holds markup, so those three must stay text.
const std::vector<kz::OdsSheet> kSheets = {
    {"A&B", {{"x<y", "", "#n:12.50"}, {"#n:1,5", "#n:-3", "Joao \"Z\"", "#n:1e400", "#n:\"/><x"}}},
    {"vazia", {}}};

} // namespace

TEST(OdsWriter, ArchiveAndCells) {
    const std::vector<uint8_t> ods = kz::writeOds(kSheets);
    const std::vector<kz::ZipEntry> e = unpack(ods);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "mimetype");
    EXPECT_EQ(std::string(e[0].data.begin(), e[0].data.end()), "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_EQ(e[1].name, "META-INF/manifest.xml");
    EXPECT_EQ(e[2].name, "content.xml");
    const std::string c = content(ods);
    // The searched text is 33 characters long, so it must start at byte 271. Were it absent, npos
    // + 33 would wrap round to 32 and the check would still fail.
    EXPECT_EQ(c.find("<office:body><office:spreadsheet>") + 33, 304u) << "the opening is one constant of 304 bytes";
    EXPECT_NE(c.find("<table:table table:name=\"A&amp;B\">"), std::string::npos);
    // The number keeps its point in office:value, while the paragraph shown to the reader has a
    // decimal comma. The empty string between the two becomes a bare cell that holds the column's
    // place.
    EXPECT_NE(c.find("<table:table-cell office:value-type=\"string\"><text:p>x&lt;y</text:p></table:table-cell>"
                     "<table:table-cell/><table:table-cell office:value-type=\"float\" office:value=\"12.50\">"
                     "<text:p>12,50</text:p></table:table-cell>"),
              std::string::npos);
    // A "#n:" whose rest is no number is a text cell, escaped: nothing can break out of the value.
    EXPECT_NE(c.find("<text:p>#n:1,5</text:p>"), std::string::npos);
    EXPECT_NE(c.find("<text:p>#n:1e400</text:p>"), std::string::npos);
    EXPECT_NE(c.find("<text:p>#n:&quot;/&gt;&lt;x</text:p>"), std::string::npos);
    EXPECT_NE(c.find("<table:table table:name=\"vazia\"></table:table>"), std::string::npos);
    // Parsing the whole text also proves that the escaping above left well-formed XML.
    EXPECT_TRUE(parse(c).name == "office:document-content");
}

TEST(OdsCells, RowsOfRepeatedRunsAndGroups) {
    kz::XmlNode t = parse("<table:table><table:table-row table:number-rows-repeated=\"1000\"/></table:table>");
    // Asking for one row of a repeated run splits the run: 5 rows before, the row itself and 994
    // after still make 1000, so the attribute lands on row 5 alone.
    kz::XmlNode::rowAt(t, 5)->setAttr("x", "alvo");
    EXPECT_EQ(written(t), "<table:table><table:table-row table:number-rows-repeated=\"5\"/><table:table-row x=\"alvo\"/>"
                          "<table:table-row table:number-rows-repeated=\"994\"/></table:table>");
    t = parse("<table:table><table:table-row table:number-rows-repeated=\"2\"/></table:table>");
    // At the start of a run no empty "before" part is left, and a remainder of one row loses its
    // repeat count.
    kz::XmlNode::rowAt(t, 0);
    EXPECT_EQ(written(t), "<table:table><table:table-row/><table:table-row/></table:table>");
    t = parse("<table:table><table:table-row-group><table:table-row a=\"1\"/></table:table-row-group></table:table>");
    EXPECT_EQ(*kz::XmlNode::rowAt(t, 0)->attr("a"), "1");
    kz::XmlNode::rowAt(t, 2);
    EXPECT_EQ(t.children[0].children.size(), 3u) << "rows beyond the end go into the group";
    t = parse("<table:table></table:table>");
    kz::XmlNode* fourth = kz::XmlNode::rowAt(t, 3);
    EXPECT_EQ(t.children.size(), 4u);
    // The pointer must be to the node inside the tree, not to a copy, or edits made through it
    // would be lost.
    EXPECT_EQ(fourth, &t.children[3]);
}

TEST(OdsCells, CellsValuesTextsAndListBoxes) {
    kz::XmlNode row = parse("<table:table-row><table:covered-table-cell/><table:table-cell "
                            "table:number-columns-repeated=\"3\" table:style-name=\"s\"/></table:table-row>");
    // The covered cell counts as column 0 and the run of three spans columns 1 to 3, so column 2
    // is the middle of the run. The cell split out keeps the style and drops the repeat count.
    kz::XmlNode* c = kz::XmlNode::cellAt(row, 2);
    // Text and number are stored apart: the text keeps all its digits, while the value is written
    // with six significant ones, 1234567.891 becoming 1.23457e+06.
    kz::XmlNode::setCellValue(*c, "1.234.567,89", true, 1234567.891);
    EXPECT_EQ(written(*c), "<table:table-cell table:style-name=\"s\" office:value-type=\"float\" office:value=\"1.23457e+06\" "
                           "calcext:value-type=\"float\"><text:p>1.234.567,89</text:p></table:table-cell>");
    kz::XmlNode f = parse("<table:table-cell table:formula=\"of:=1\" office:date-value=\"2024\"/>");
    // An empty text clears the cell: the formula and the old date value go too, or they would
    // outlive the text they belonged to.
    kz::XmlNode::setCellValue(f, "", false, 0);
    EXPECT_EQ(written(f), "<table:table-cell/>");
    kz::XmlNode table = parse("<table:table/>");
    // The value goes into column 1 of the row, which is created here since the table starts empty.
    // Outer blanks and the quotes round the text are dropped.
    kz::odsSetCell(table, 0, "  \"Fazenda\"  ");
    EXPECT_EQ(kz::XmlNode::collectText(*kz::XmlNode::cellAt(*kz::XmlNode::rowAt(table, 0), 1)), "Fazenda");
    const std::string before = written(table);
    // A blank value is no edit at all: "Fazenda" stays where it is.
    kz::odsSetCell(table, 0, "   ");
    EXPECT_EQ(written(table), before);
    EXPECT_EQ(kz::XmlNode::collectText(parse("<c><text:p>Rua</text:p><text:p>Norte</text:p></c>")), "Rua Norte");
    kz::XmlNode form = parse("<f><form:listbox form:name=\"uf\"><form:option form:label=\"GO\" form:selected=\"true\"/>"
                             "<form:option form:label=\" DF \"/><form:option form:label=\"DF\"/></form:listbox></f>");
    // Labels are compared exactly, so " DF " with its blanks is passed over for "DF". The mark on
    // "GO" must go, leaving a single option selected.
    kz::XmlNode::selectListboxOption(form, "uf", "DF");
    EXPECT_EQ(written(form), "<f><form:listbox form:name=\"uf\"><form:option form:label=\"GO\"/><form:option "
                             "form:label=\" DF \"/><form:option form:label=\"DF\" form:current-selected=\"true\" "
                             "form:selected=\"true\"/></form:listbox></f>");
    std::vector<kz::XmlNode*> tables;
    kz::XmlNode doc = parse("<d><table:table table:name=\"a\"/><table:table table:name=\"perimetro_1\"/></d>");
    kz::XmlNode::findAll(doc, "table:table", tables);
    EXPECT_EQ(kz::findOdsTable(tables, "perimetro_1"), tables[1]);
    EXPECT_EQ(kz::findOdsTable(tables, "x"), nullptr);
}

namespace {

// The CRC is compared before the rows because a table speaks only for the bytes it was made from;
// after a change in the writer it must be remade. An ASSERT here ends this helper, not the test
// that called it.
void matchesLibreOffice(const kztest::PeerTable& t, const std::vector<uint8_t>& ods) {
    ASSERT_TRUE(t.found);
    ASSERT_EQ(t.crc, kztest::hex8(kz::crc32(ods.data(), ods.size())))
        << "the writer's output changed; KZ_WRITE_PEER_TABLES=1 test_exchange --gtest_filter='*Ods*Installed*'";
    // The short first row comes back padded to five columns, 12.50 returns as 12.5, quotes inside
    // a text are doubled as in CSV, and the sheet without rows adds no line.
    EXPECT_EQ(t.lines, (std::vector<std::string>{"ROW \"x<y\",,12.5,,",
                                                 "ROW \"#n:1,5\",-3,\"Joao \"\"Z\"\"\",\"#n:1e400\",\"#n:\"\"/><x\""}));
}

} // namespace

// Needs no LibreOffice, so the reading stays checked on machines without it.
TEST(OdsWriter, ReadByLibreOfficeByTheCommittedTable) {
    matchesLibreOffice(kztest::readPeerTable(kztest::dataPath("ods/sheets.soffice.txt")), kz::writeOds(kSheets));
}

TEST(OdsWriter, ReadByTheInstalledLibreOffice) {
#ifdef _WIN32
    GTEST_SKIP() << "soffice is not reachable under Wine; the committed table stands for it";
#else
    if (!kztest::haveTool("soffice") || !kztest::haveTool("python3")) GTEST_SKIP() << "LibreOffice not installed";
    const kztest::TempFolder folder;
    const std::vector<uint8_t> ods = kz::writeOds(kSheets);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(folder.path() / "sheets.ods", std::ios::binary).write(reinterpret_cast<const char*>(ods.data()), long(ods.size()));
    const kztest::ToolRun made = kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("ods/convert_ods.py").string()) +
                                                 " " + kztest::quoted(folder.text()));
    // Without a successful run there is no table to read, so the script's own output is shown
    // instead.
    ASSERT_EQ(made.status, 0) << made.out;
    const auto fresh = folder.path() / "sheets.soffice.txt";
    matchesLibreOffice(kztest::readPeerTable(fresh), ods);
    kztest::keepFreshTable(fresh, "ods/sheets.soffice.txt");
#endif
}
