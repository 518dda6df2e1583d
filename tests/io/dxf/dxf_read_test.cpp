/*
 * Checks reading a DXF text into a Document: header settings, layer and linetype tables, common
 * entity properties, text encodings, and which objects are kept, skipped and counted. Two tests
 * call readDXF on files on disk; the others build the text from code and value pairs and pass it
 * to a reading helper. A mode number selects what is taken: by default the model, with 1 the sheet
 * and its viewports, with 2 both. A successful read merges into the Document it is given, so some
 * tests set values beforehand or read twice into the same one.
 */
#include "core/io/dxf/dxf_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/io/dxf/dxf_read_notes.h"
#include "io/dxf/dxf_test_support.h"
#include "support/temp_folder.h"

namespace kz {
namespace {

using test::dxfEntities;
using test::dxfPairs;
using test::dxfSection;
using test::readDxfText;

std::string header(const std::vector<std::pair<int, std::string>>& vars) {
    return dxfSection("HEADER", dxfPairs(vars)) + "0\nEOF\n";
}

TEST(DxfRead, PointModeTable) {
    // The marker cannot be taken from the low bits of $PDMODE: 35 is 32 + 3, yet 3 gives marker 1
    // and 35 gives 4. Modes 0 and 1 share marker 0. A new Document per case keeps one result from
    // passing as the next.
    const std::pair<int, int> cases[] = {{33, 3}, {34, 7}, {35, 4}, {98, 5}, {3, 1}, {1, 0}, {2, 2}, {0, 0}};
    for (auto [pdmode, marker] : cases) {
        Document doc;
        ASSERT_TRUE(readDxfText(doc, header({{9, "$PDMODE"}, {70, std::to_string(pdmode)}})).ok);
        EXPECT_EQ(doc.pointDisplay, marker) << pdmode;
    }
}

TEST(DxfRead, HeaderSizesAndScale) {
    Document doc;
    doc.linetypeScale = 3;
    // The sign of $PDSIZE is a flag: -5 means size 5, not absolute. A $LTSCALE of 0 is refused and
    // leaves the 3 set beforehand.
    ASSERT_TRUE(readDxfText(doc, header({{9, "$PDSIZE"}, {40, "-5"}, {9, "$LTSCALE"}, {40, "0"}})).ok);
    EXPECT_DOUBLE_EQ(doc.pointSize, 5);
    EXPECT_FALSE(doc.pointSizeAbsolute);
    EXPECT_DOUBLE_EQ(doc.linetypeScale, 3);
    // This second read goes into the same Document and must set the flag back to absolute as well
    // as change the size.
    ASSERT_TRUE(readDxfText(doc, header({{9, "$PDSIZE"}, {40, "2"}, {9, "$LTSCALE"}, {40, "0.5"}})).ok);
    EXPECT_DOUBLE_EQ(doc.pointSize, 2);
    EXPECT_TRUE(doc.pointSizeAbsolute);
    EXPECT_DOUBLE_EQ(doc.linetypeScale, 0.5);
}

TEST(DxfRead, LayersFromTheTable) {
    Document doc;
    // MUROS exists before the read with colour 4 and a linetype. The file's entry gives it a
    // colour but no linetype, so the colour must change and the linetype stay.
    doc.ensureLayer("MUROS", 4).linetype = "DASHED";
    // The last LAYER entry has no name; the read has to get past it.
    const std::string tables =
        dxfSection("TABLES", dxfPairs({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"},  {2, "COTAS"}, {62, "-3"},   {70, "0"},
                                       {0, "LAYER"}, {2, "ZERO"},  {62, "0"},     {0, "LAYER"}, {2, "TRAV"},  {62, "5"},
                                       {70, "5"},    {370, "35"},  {6, "CENTER"}, {0, "LAYER"}, {2, "MUROS"}, {62, "1"},
                                       {0, "LAYER"}, {62, "1"},    {0, "ENDTAB"}}));
    ASSERT_TRUE(readDxfText(doc, tables + "0\nEOF\n").ok);
    const Layer* cotas = doc.findLayer("COTAS");
    ASSERT_TRUE(cotas);
    // A negative colour means the layer is off, and its absolute value is the colour: -3 is colour
    // 3, off.
    EXPECT_EQ(cotas->color, 3);
    EXPECT_FALSE(cotas->on);
    EXPECT_EQ(doc.findLayer("ZERO")->color, 7);
    const Layer* trav = doc.findLayer("TRAV");
    // Flags 70 = 5 are 1 (frozen) plus 4 (locked). The colour is positive, so on is false because
    // of the frozen bit.
    EXPECT_FALSE(trav->on);
    EXPECT_TRUE(trav->locked);
    EXPECT_EQ(trav->lineweight, 35);
    EXPECT_EQ(trav->linetype, "CENTER");
    const Layer* muros = doc.findLayer("MUROS");
    EXPECT_EQ(muros->color, 1);
    EXPECT_EQ(muros->lineweight, -3);
    EXPECT_EQ(muros->linetype, "DASHED"); // the entry names none
}

TEST(DxfRead, LinetypesReplaceOnlyWithDashes) {
    Document doc;
    const size_t before = doc.linetypes.size();
    const Linetype* dashed = doc.findLinetype("DASHED");
    ASSERT_TRUE(dashed);
    // A copy, because the read may change the list that dashed points into.
    const std::vector<double> keep = dashed->dashes;
    const std::string tables = dxfSection("TABLES",
                                          dxfPairs({{0, "LTYPE"},
                                                    {2, "dashed"},
                                                    {3, "sem tracos"},
                                                    {0, "LTYPE"},
                                                    {2, "MEU"},
                                                    {3, "novo"},
                                                    {49, "1.5"},
                                                    {49, "-0.5"},
                                                    {0, "LTYPE"},
                                                    {2, "BYLAYER"}}));
    ASSERT_TRUE(readDxfText(doc, tables + "0\nEOF\n").ok);
    // Names match whatever their case, so the entry dashed is DASHED; it has no code 49, so there
    // is no pattern to put in place of the old one.
    EXPECT_EQ(doc.findLinetype("DASHED")->dashes, keep);
    // Only MEU is new: BYLAYER is a reserved name and adds no linetype.
    EXPECT_EQ(doc.linetypes.size(), before + 1);
    EXPECT_EQ(doc.findLinetype("MEU")->dashes, (std::vector<double>{1.5, -0.5}));
}

TEST(DxfRead, CommonPropertiesAndTrueColours) {
    Document doc;
    const auto r = readDxfText(doc,
                               dxfEntities(dxfPairs({{0, "LINE"},
                                                     {8, ""},
                                                     {420, "16744448"},
                                                     {6, "DASHED"},
                                                     {48, "0.5"},
                                                     {370, "-2"},
                                                     {0, "LINE"},
                                                     {8, "A"},
                                                     {420, "2105376"},
                                                     {0, "LINE"},
                                                     {8, "A"},
                                                     {62, "3"},
                                                     {420, "255"},
                                                     {48, "-1"}})));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(doc.entities.size(), 3u);
    const auto& e = doc.entities.items();
    EXPECT_EQ(e[0].layer, "0");
    // 16744448 is 0xFF8000. Its green, 128, is 127 away from yellow's 255 and 128 away from red's
    // 0, so the choice hangs on a difference of one.
    EXPECT_EQ(e[0].color, 2); // 255,128,0 is nearer yellow than red
    EXPECT_EQ(e[0].linetype, "DASHED");
    EXPECT_DOUBLE_EQ(e[0].linetypeScale, 0.5);
    EXPECT_EQ(e[0].lineweight, -1);
    EXPECT_EQ(e[1].color, 7); // 32,32,32
    // Code 62 wins over a true colour: 255 alone would be blue, not colour 3.
    EXPECT_EQ(e[2].color, 3);
    EXPECT_DOUBLE_EQ(e[2].linetypeScale, 1.0);
    EXPECT_EQ(r.added, 3);
}

TEST(DxfRead, PaperSpaceIsCountedAndLeftOut) {
    std::string body = dxfPairs({{0, "LINE"}, {67, "1"}, {0, "POLYLINE"}, {67, "1"}, {70, "0"}});
    // The vertices carry no 67 themselves. The skip must run on to SEQEND, and the POLYLINE with
    // its 50 vertices counts as one object, so the total is 2.
    for (int i = 0; i < 50; ++i) body += dxfPairs({{0, "VERTEX"}, {10, std::to_string(i)}});
    body += dxfPairs({{0, "SEQEND"}, {0, "LINE"}, {11, "1"}});
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(body));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(doc.skippedPaperObjects, 2);
    EXPECT_EQ(doc.entities.size(), 1u);
    Document both;
    // Mode 2 takes paper and model alike: two lines and the polyline.
    ASSERT_TRUE(readDxfText(both, dxfEntities(body), 2).ok);
    EXPECT_EQ(both.entities.size(), 3u);
}

// Objects the drawing has no way to hold, and DIMENSION and INSERT objects whose block the file
// does not define, are counted by kind: good/sem_equivalente.dxf, written by ezdxf
// (tests/data/dxf/make_left_out.py) with the counts ezdxf reads back beside it. Its LINEs and the
// INSERT of the block that is there stay; every other object is one of the counted.
TEST(DxfRead, ObjectsLeftOutAreCountedByKind) {
    const std::string path = KZ_TEST_DATA "/dxf/good/sem_equivalente.dxf";
    std::map<std::string, int32_t> ezdxf;
    {
        std::ifstream in(KZ_TEST_DATA "/dxf/good/sem_equivalente.expect");
        std::string word, kind;
        int32_t n = 0;
        // A line of the form count KIND N fills the map; on other lines getline throws away the
        // rest, using word as scratch space.
        while (in >> word) {
            if (word == "count" && in >> kind >> n) ezdxf[kind] = n;
            else std::getline(in, word);
        }
    }
    // Stops the test if the file could not be opened or lists other kinds than expected in number.
    // The lookups below use operator[], which would quietly give 0 for a missing kind.
    ASSERT_EQ(ezdxf.size(), 8u);
    Document doc;
    std::string error;
    int counters[4] = {0, 0, 0, 0};
    ASSERT_TRUE(readDXF(doc, path, error, counters, 0, nullptr)) << error;
    const std::map<std::string, int32_t> none = {{"LEADER", ezdxf["LEADER"]},
                                                 {"MLINE", ezdxf["MLINE"]},
                                                 {"MULTILEADER", ezdxf["MULTILEADER"]},
                                                 {"RAY", ezdxf["RAY"]},
                                                 {"XLINE", ezdxf["XLINE"]}};
    EXPECT_EQ(doc.dxfLeftOutKinds, none);
    // One of the INSERTs does have its block, hence the - 1. DIMENSION and INSERT are types the
    // reader knows, so they go in a map apart from the kinds with no equivalent.
    EXPECT_EQ(doc.dxfWithoutBlockKinds,
              (std::map<std::string, int32_t>{{"DIMENSION", ezdxf["DIMENSION"]}, {"INSERT", ezdxf["INSERT"] - 1}}));
    EXPECT_EQ(counters[0], ezdxf["LINE"] - 1 + 1); // the model's LINE and the INSERT of NOTA
    // Kinds appear in name order, the order of the map, and the totals are sums: 3 + 1 + 1 + 1 + 1
    // = 7 and 3 + 1 = 4.
    EXPECT_EQ(dxfReadNotes(doc),
              "; 7 objeto(s) sem equivalente no desenho ficaram de fora (3 LEADER, 1 MLINE, "
              "1 MULTILEADER, 1 RAY, 1 XLINE); 4 objeto(s) sem o bloco que os desenha ficaram de "
              "fora (3 DIMENSION, 1 INSERT)");
}

// An object of a type the drawing holds that gives no geometry is left out and counted apart,
// in the drawing and in a block alike: an LWPOLYLINE of no vertex or of one, a POLYLINE of none,
// a multiline text of no characters (or only formatting codes).
TEST(DxfRead, ObjectsWithoutGeometryAreCounted) {
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> object;
        const char* kind;
    } cases[] = {
        {"an LWPOLYLINE of no vertex", {{0, "LWPOLYLINE"}, {90, "0"}, {70, "0"}}, "LWPOLYLINE"},
        {"an LWPOLYLINE of one vertex", {{0, "LWPOLYLINE"}, {90, "1"}, {10, "5"}, {20, "5"}}, "LWPOLYLINE"},
        {"a POLYLINE of no vertex", {{0, "POLYLINE"}, {66, "1"}, {0, "SEQEND"}}, "POLYLINE"},
        {"an empty MTEXT", {{0, "MTEXT"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, ""}}, "MTEXT"},
        {"an MTEXT of formatting only", {{0, "MTEXT"}, {1, "{\\H2;}"}}, "MTEXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, std::string>> body = c.object;
        // The LINE after the empty object shows that reading goes on past it.
        body.insert(body.end(), {{0, "LINE"}, {11, "1"}});
        Document doc;
        const auto r = readDxfText(doc, dxfEntities(dxfPairs(body)));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.added, 1); // the LINE
        EXPECT_EQ(doc.dxfEmptyKinds, (std::map<std::string, int32_t>{{c.kind, 1}}));
        EXPECT_TRUE(doc.dxfLeftOutKinds.empty());
        EXPECT_EQ(dxfReadNotes(doc), "; 1 objeto(s) sem geometria ficaram de fora (1 " + std::string(c.kind) + ")");
        // Inside a block the same object is counted too.
        std::vector<std::pair<int, std::string>> block = {{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}};
        block.insert(block.end(), c.object.begin(), c.object.end());
        block.insert(block.end(), {{0, "LINE"}, {11, "1"}, {0, "ENDBLK"}});
        Document inBlock;
        const auto rb = readDxfText(inBlock, dxfSection("BLOCKS", dxfPairs(block)) +
                                                 dxfEntities(dxfPairs({{0, "INSERT"}, {2, "B"}})));
        ASSERT_TRUE(rb.ok) << rb.error;
        // B is both defined and inserted, yet the count is 1: the object is not counted a second
        // time for the INSERT.
        EXPECT_EQ(inBlock.dxfEmptyKinds, (std::map<std::string, int32_t>{{c.kind, 1}}));
    }
}

TEST(DxfRead, SheetTemplateModeMakesViews) {
    const std::string body = dxfPairs(
        {{0, "VIEWPORT"}, {67, "1"},       {69, "1"},       {10, "100"},  {20, "100"}, {40, "200"}, {41, "150"},
         {45, "100"},     {0, "VIEWPORT"}, {67, "1"},       {69, "2"},    {10, "50"},  {20, "40"},  {40, "1"},
         {41, "30"},      {45, "100"},     {0, "VIEWPORT"}, {67, "1"},    {69, "3"},   {10, "50"},  {20, "40"},
         {40, "60"},      {41, "30"},      {12, "1000"},    {22, "2000"}, {17, "5"},   {27, "6"},   {45, "15"},
         {0, "LINE"},     {67, "1"},       {11, "5"},       {0, "LINE"},  {11, "7"}});
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(body), 1);
    ASSERT_TRUE(r.ok);
    // Of three viewports one stays: number 1 and the one only 1 wide are dropped. The name counts
    // the views kept, so viewport 3 is VISTA 1.
    ASSERT_EQ(r.views.size(), 1u);
    const SheetView& v = r.views[0];
    EXPECT_EQ(v.name, "VISTA 1");
    // x is the left edge, 50 - 60 / 2 = 20, while y is the top edge, 40 + 30 / 2 = 55.
    EXPECT_DOUBLE_EQ(v.x, 20);
    EXPECT_DOUBLE_EQ(v.y, 55);
    EXPECT_DOUBLE_EQ(v.width, 60);
    EXPECT_DOUBLE_EQ(v.height, 30);
    EXPECT_DOUBLE_EQ(v.center.x, 1005);
    EXPECT_DOUBLE_EQ(v.center.y, 2006);
    // A view 15 units high on 30 units of paper gives 0.5; with metres in the drawing and
    // millimetres on paper that is 0.5 * 1000 = 500.
    EXPECT_EQ(v.scale, 500);
    EXPECT_FALSE(v.decorated);
    ASSERT_EQ(doc.entities.size(), 1u);
    // In this mode the paper line (x = 5) is kept and the model line (x = 7) is left out, the
    // reverse of the default.
    EXPECT_DOUBLE_EQ(doc.entities.items()[0].vertices[1].x, 5);
}

TEST(DxfRead, InvalidCoordinatesAreDiscardedAndCounted) {
    // The first four objects hold a value that is too large, not a number, infinite or past the
    // range of a double, and one such value drops the whole object. 9999999999, just under 1e10,
    // is still accepted, so the limit lies between it and 2e10.
    const std::string body = dxfPairs({{0, "LINE"},
                                       {10, "2e10"},
                                       {0, "LINE"},
                                       {20, "nan"},
                                       {0, "CIRCLE"},
                                       {40, "inf"},
                                       {0, "TEXT"},
                                       {40, "1e400"},
                                       {1, "x"},
                                       {0, "LINE"},
                                       {10, "9999999999"}});
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(body));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(doc.discardedInvalidObjects, 4);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(doc.entities.size(), 1u);
}

TEST(DxfRead, FailureLeavesTheDrawingUntouched) {
    Document doc;
    doc.addEntity(makeEntity(EntLine, "X"));
    const size_t layers = doc.layers.size();
    // The broken part comes after a valid layer and line. A reader that wrote into the Document as
    // it went would leave NOVA and a second line behind, so results must be held back until the
    // read has succeeded.
    const std::string text = dxfSection("TABLES", dxfPairs({{0, "LAYER"}, {2, "NOVA"}})) +
        dxfEntities(dxfPairs({{0, "LINE"}, {10, "1"}})) + "AutoCAD Binary DXF\n\x1a\n";
    const auto r = readDxfText(doc, text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("DXF binario ou invalido"), std::string::npos);
    EXPECT_EQ(r.error.rfind("teste.dxf:", 0), 0u);
    EXPECT_EQ(doc.entities.size(), 1u);
    EXPECT_EQ(doc.layers.size(), layers);
    EXPECT_EQ(r.added, -1);
}

// Texts that are not UTF-8 are read in the code page the header names, as other readers of DXF
// read them: a drawing of an old DOS program (DOS850), one in Cyrillic (ANSI_1251) or in Chinese
// (ANSI_936), besides the Windows and ISO Latin pages; a page named but unknown, or none, is
// Windows-1252. Texts already UTF-8 are kept whatever the page.
TEST(DxfRead, TextsAreReadInTheCodePageTheHeaderNames) {
    // The letter d is written as a hex escape because a plain d after another hex escape would be
    // taken as one more of its digits. Byte 80 tells Windows-1252, where it is the euro sign, from
    // ISO8859-1, where it is the control character U+0080.
    const struct {
        const char* page;
        std::string bytes, text;
    } cases[] = {
        {"DOS850", "Medi\x87\xC6o", "Medi\xC3\xA7\xC3\xA3o"},         // Medição
        {"ANSI_1251", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},    // При
        {"ANSI_936", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"}, // 中文
        {"ANSI_1252", "a\x80", "a\xE2\x82\xAC"},                      // a€
        {"ISO8859-1", "a\x80", "a\xC2\x80"},
        {"ANSI_9999", "a\x80", "a\xE2\x82\xAC"}, // a page the system does not have
        {"", "a\x80", "a\xE2\x82\xAC"},
        {"DOS850", "Medi\xC3\xA7\xC3\xA3o", "Medi\xC3\xA7\xC3\xA3o"},      // already UTF-8
        {"ANSI_1250", "\xA3\xF3\x64\x9F", "\xC5\x81\xC3\xB3\x64\xC5\xBA"}, // Łódź
        {"DOS850", "Medi\\U+00E7\xC6o", "Medi\xC3\xA7\xC3\xA3o"},          // an escape beside a DOS byte
        {"ANSI_1252", "Medi\\U+00E7\xE3o", "Medi\xC3\xA7\xC3\xA3o"},
        {"ANSI_99999", "a\x80", "a\xE2\x82\xAC"},
        {"ANSI_0", "a\x80", "a\xE2\x82\xAC"},
    };
    // In the rows that mix the U+00E7 escape with a page byte, the two must be decoded apart: an
    // escape turned into UTF-8 first would have its bytes converted again by the page.
    for (const auto& c : cases) {
        Document doc;
        const std::string head =
            *c.page ? dxfSection("HEADER", dxfPairs({{9, "$DWGCODEPAGE"}, {3, c.page}})) : std::string();
        const std::string body =
            dxfSection("ENTITIES", dxfPairs({{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "1"}, {1, c.bytes}}));
        const auto r = readDxfText(doc, head + body + "0\nEOF\n");
        ASSERT_TRUE(r.ok) << c.page << ": " << r.error;
        ASSERT_EQ(doc.entities.size(), 1u) << c.page;
        EXPECT_EQ(doc.entities.items()[0].text, c.text) << c.page;
    }
}

// A drawing of R2007 and later keeps its texts in UTF-8 whatever page its header still names.
TEST(DxfRead, AnR2007DrawingsUtf8TextsStayUtf8) {
    // ANSI_936 is the hard case: the UTF-8 bytes C3 A7 also form a valid character in that page,
    // so decoding by it would give wrong text without an error.
    for (const char* page : {"ANSI_1252", "DOS850", "ANSI_1250", "ANSI_936"}) {
        Document doc;
        const std::string head =
            dxfSection("HEADER", dxfPairs({{9, "$ACADVER"}, {1, "AC1021"}, {9, "$DWGCODEPAGE"}, {3, page}}));
        const std::string body = dxfSection("ENTITIES",
                                            dxfPairs({{0, "TEXT"},
                                                      {10, "1"},
                                                      {20, "2"},
                                                      {40, "1"},
                                                      {1, "Medi\xC3\xA7\xC3\xA3o \xC5\x81\xC3\xB3\x64\xC5\xBA"}}));
        const auto r = readDxfText(doc, head + body + "0\nEOF\n");
        ASSERT_TRUE(r.ok) << page << ": " << r.error;
        ASSERT_EQ(doc.entities.size(), 1u) << page;
        EXPECT_EQ(doc.entities.items()[0].text, "Medi\xC3\xA7\xC3\xA3o \xC5\x81\xC3\xB3\x64\xC5\xBA") << page;
    }
}

TEST(DxfRead, MissingFileAndUtf8Path) {
    Document doc;
    std::string error;
    EXPECT_FALSE(readDXF(doc, "/nao/existe.dxf", error, nullptr, 0, nullptr));
    EXPECT_EQ(error, "nao foi possivel abrir /nao/existe.dxf");

    const kztest::TempFolder folder;
    const std::filesystem::path p = folder.path() / u8"ação.dxf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before readDXF opens it.
    std::ofstream(p, std::ios::binary) << dxfEntities(dxfPairs({{0, "POINT"}, {10, "1"}, {20, "2"}}));
    EXPECT_TRUE(readDXF(doc, kztest::TempFolder::utf8(p), error, nullptr, 0, nullptr)) << error;
    EXPECT_EQ(doc.entities.size(), 1u);
}

} // namespace
} // namespace kz
