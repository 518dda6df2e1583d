/*
 * Feeds small documents built in memory to the R12 writer and checks the DXF text that comes back.
 * The text is cut into pairs of group code and value, then into a section, then into records that
 * begin at a group 0, so the checks can speak of single groups and of record order. Numbers are
 * compared as strings because R12 output carries six fixed decimals. The last test goes through
 * the disk for both versions and compares the saved bytes with the text made in memory.
 */
#include "core/io/dxf/dxf_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/document/model/document.h"
#include "io/dxf/dxf_write_support.h"
#include "support/temp_folder.h"

using kz::Document;
using kz::Entity;
using namespace kz::dxftest;

namespace {

// The first pair of a record is its group 0, so its value is the record type. Matches keep the
// file's order, which the tests that index the result rely on.
std::vector<std::vector<Pair>> tableRecords(const std::string& text, const std::string& record) {
    std::vector<std::vector<Pair>> out;
    for (auto& r : records(section(pairsOf(text), "TABLES")))
        if (r[0].value == record) out.push_back(r);
    return out;
}

// A header variable is a group 9 holding its name, followed by its value groups; the inner loop
// stops at the next 9 so that a neighbour's value is not taken. The code picks one part of a
// point, such as 10 for x and 20 for y.
std::string headerValue(const std::string& text, const std::string& name, int code) {
    const std::vector<Pair> h = section(pairsOf(text), "HEADER");
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i].code == 9 && h[i].value == name)
            for (size_t k = i + 1; k < h.size() && h[k].code != 9; ++k)
                if (h[k].code == code) return h[k].value;
    return "<none>";
}

// The pointer leads into the vector passed in, so the caller must keep that vector alive while
// using the record. A name that was not written gives null.
const std::vector<Pair>* layerRecord(const std::vector<std::vector<Pair>>& layers, const std::string& name) {
    for (const auto& r : layers)
        if (valueOf(r, 2) == name) return &r;
    return nullptr;
}

} // namespace

TEST(DxfR12, EmptyDrawing) {
    Document d;
    const std::string text = r12Text(d);
    bool ok = false;
    const std::vector<Pair> all = pairsOf(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(headerValue(text, "$ACADVER", 1), "AC1009");
    // With nothing to measure, the extents still have to be a usable box: the corners checked are
    // 0 and 100.
    EXPECT_EQ(headerValue(text, "$EXTMIN", 10), "0.000000");
    EXPECT_EQ(headerValue(text, "$EXTMAX", 20), "100.000000");
    EXPECT_EQ(headerValue(text, "$LTSCALE", 40), "1.000000");
    EXPECT_EQ(tableRecords(text, "LTYPE").size(), d.linetypes.size()); // the document has CONTINUOUS
    EXPECT_TRUE(section(all, "BLOCKS").empty());
    EXPECT_TRUE(section(all, "ENTITIES").empty());
    EXPECT_EQ(all.back().value, "EOF");
}

TEST(DxfR12, ContinuousAddedOnlyWhenMissing) {
    Document d;
    // Case does not matter when the writer looks for the continuous linetype: "Continuous" counts,
    // so two linetypes give two records and not three.
    d.linetypes = {{"Continuous", "solid", {}}, {"DASHED", "", {0.5, -0.25}}};
    std::string text = r12Text(d);
    EXPECT_EQ(tableRecords(text, "LTYPE").size(), 2u);
    d.linetypes = {{"DASHED", "", {0.5, -0.25}}};
    text = r12Text(d);
    const auto lt = tableRecords(text, "LTYPE");
    ASSERT_EQ(lt.size(), 2u);
    EXPECT_EQ(valueOf(lt[0], 2), "CONTINUOUS");
    // Group 40 is the length of the whole pattern with gaps counted as positive: 0.5 + 0.25 =
    // 0.75. Group 49 repeats for each dash; index 1 takes the second, the gap, which keeps its
    // minus sign.
    EXPECT_EQ(valueOf(lt[1], 40), "0.750000");
    EXPECT_EQ(valueOf(lt[1], 49, 1), "-0.250000");
}

TEST(DxfR12, LayersForEveryNameUsedWithTheSurveyColours) {
    Document d;
    // A layer that is off is written with its colour negated, 5 as -5, and a locked one with 4 in
    // group 70. Travada has an empty linetype, which must come out as CONTINUOUS.
    d.layers.push_back({"Desligada", 5, false, false, -3, "CONTINUOUS"});
    d.layers.push_back({"Travada", 3, true, true, -3, ""});
    d.layers.push_back({"C-TOPO-TIN", 4, true, false, -3, "CONTINUOUS"});
    d.points.push_back({1, 0, 0, 0, "", 0});
    Entity e = kz::makeEntity(kz::EntLine, "Sem Tabela");
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    e.linetype = "PONTILHADA";
    d.pushEntity(e);
    kz::BlockDef b{"B", {0, 0}, {e}};
    // Only an entity inside a block names this layer, so the writer has to search the block
    // definitions as well as the drawing's own entities.
    b.entities[0].layer = "So No Bloco";
    d.blocks.push_back(b);
    kz::Alignment al;
    al.pis = {{0, 0}, {50, 0}};
    al.rebuildElements();
    al.pvis = {{0, 1, 0}, {50, 2, 0}};
    al.profilePlaced = true;
    d.alignments.push_back(al);
    const std::string text = r12Text(d);
    const auto layers = tableRecords(text, "LAYER");
    struct Case {
        const char* name;
        const char* colour;
    } cases[] = {{"Desligada", "-5"},   {"Travada", "3"},    {"C-TOPO-TIN", "4"},    {"C-PONTOS", "2"},
                 {"C-PONTOS-NUM", "2"}, {"C-EIXO", "3"},     {"C-EIXO-ESTACA", "3"}, {"C-PERFIL-GREIDE", "7"},
                 {"Sem Tabela", "7"},   {"So No Bloco", "7"}};
    for (const Case& c : cases) {
        const std::vector<Pair>* r = layerRecord(layers, c.name);
        // Stops the test here when a layer is missing, because the next line dereferences the
        // pointer.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(valueOf(*r, 62), c.colour) << c.name;
    }
    EXPECT_EQ(valueOf(*layerRecord(layers, "Travada"), 70), "4");
    EXPECT_EQ(valueOf(*layerRecord(layers, "Travada"), 6), "CONTINUOUS");
    bool dotted = false;
    for (const auto& r : tableRecords(text, "LTYPE")) dotted = dotted || valueOf(r, 2) == "PONTILHADA";
    EXPECT_TRUE(dotted);
}

TEST(DxfR12, PolylinesFlatOrSpatial) {
    Document d;
    Entity p = kz::makeEntity(kz::EntPolyline, "0");
    // The last z differs by 5e-10, which still counts as flat. The second polyline below differs
    // by 0.1 and must be written as a spatial one.
    p.vertices = {{0, 0, 10}, {1, 0, 10}, {1, 1, 10.0000000005}};
    d.addEntity(p);
    p.vertices[2].z = 10.1;
    p.closed = true;
    d.addEntity(p);
    const std::string text = r12Text(d);
    const auto recs = records(section(pairsOf(text), "ENTITIES"));
    ASSERT_EQ(recs.size(), 10u); // two POLYLINEs with three VERTEX and a SEQEND each
    // Records 0 to 4 are the flat polyline and 5 to 9 the spatial one. The flat one keeps its
    // elevation in the POLYLINE's group 30 and leaves its vertices at 0.
    EXPECT_EQ(valueOf(recs[0], 30), "10.000000");
    EXPECT_EQ(valueOf(recs[0], 70), "0");
    EXPECT_EQ(valueOf(recs[1], 30), "0.000000");
    EXPECT_EQ(valueOf(recs[1], 70), "<none>");
    EXPECT_EQ(recs[4][0].value, "SEQEND");
    // 9 is 1 for closed plus 8 for a 3D polyline; each vertex of such a polyline is marked with 32
    // and carries its own z.
    EXPECT_EQ(valueOf(recs[5], 70), "9");
    EXPECT_EQ(valueOf(recs[5], 30), "0.000000");
    EXPECT_EQ(valueOf(recs[8], 30), "10.100000");
    EXPECT_EQ(valueOf(recs[8], 70), "32");
}

TEST(DxfR12, TextsSplitAndJustified) {
    Document d;
    Entity t = kz::makeEntity(kz::EntText, "0");
    t.vertices = {{10, 20, 0}};
    t.text = "a\nb";
    d.addEntity(t);
    t.text = "abcd";
    t.style = 12;
    t.height = 2;
    d.addEntity(t);
    const std::string text = r12Text(d);
    const auto texts = entitiesOf(text, "TEXT");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(valueOf(texts[0], 1), "a");
    EXPECT_EQ(valueOf(texts[1], 1), "b");
    // Style 12 splits into its digits: the units give the horizontal justification in group 72 (2,
    // right) and the tens the vertical one in group 73 (1, bottom).
    EXPECT_EQ(valueOf(texts[2], 72), "2");
    EXPECT_EQ(valueOf(texts[2], 73), "1");
    EXPECT_EQ(valueOf(texts[2], 11), "10.000000");
    // A justified text has its anchor in group 11 and the computed left end in group 10: 10 -
    // 2.168 x 1.4 x 2 = 3.9296.
    EXPECT_EQ(valueOf(texts[2], 10), "3.929600");  // back by "abcd" as drawn: 2.168 em of 1.4 x 2
    EXPECT_EQ(valueOf(texts[2], 20), "20.500000"); // up by a quarter of the height
}

TEST(DxfR12, InsertScalesAndMissingBlocks) {
    Document d;
    d.blocks.push_back({"POSTE", {1, 2}, {}});
    Entity i = kz::makeEntity(kz::EntInsert, "0");
    i.vertices = {{5, 5, 0}};
    i.text = "POSTE";
    // An insert keeps its scale in height; with angle1 at 0 the y scale comes out equal to the x
    // scale.
    i.height = 2;
    i.angle1 = 0;
    d.addEntity(i);
    i.text = "NENHUM";
    d.addEntity(i);
    const std::string text = r12Text(d);
    const auto inserts = entitiesOf(text, "INSERT");
    // The insert of NENHUM is dropped, since no block of that name is defined and the file would
    // refer to nothing.
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(valueOf(inserts[0], 41), "2.000000");
    EXPECT_EQ(valueOf(inserts[0], 42), "2.000000");
    const auto blocks = records(section(pairsOf(text), "BLOCKS"));
    // One block gives two records, BLOCK and ENDBLK; the base point is on the first.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(valueOf(blocks[0], 10), "1.000000");
    EXPECT_EQ(valueOf(blocks[0], 20), "2.000000");
}

TEST(DxfR12, SolidHatchAndDimensionArrowheads) {
    Document d;
    Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.text = "SOLID";
    h.loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    d.addEntity(h);
    const auto solids = entitiesOf(r12Text(d), "SOLID");
    // Two triangles on the square's own corners, each SOLID's fourth corner repeating its third.
    ASSERT_EQ(solids.size(), 2u);
    for (const auto& s : solids) {
        EXPECT_EQ(valueOf(s, 12), valueOf(s, 13));
        EXPECT_EQ(valueOf(s, 22), valueOf(s, 23));
        for (int k = 0; k < 3; ++k) {
            const std::string x = valueOf(s, 10 + k), y = valueOf(s, 20 + k);
            EXPECT_TRUE((x == "0.000000" || x == "10.000000") && (y == "0.000000" || y == "10.000000"))
                << x << "," << y;
        }
    }
    EXPECT_TRUE(entitiesOf(r12Text(d), "POLYLINE").empty()); // no drawn boundary

    Document dd;
    Entity dim = kz::makeEntity(kz::EntDimension, "COTAS");
    dim.vertices = {{0, 0, 0}, {20, 0, 0}, {10, -4, 0}};
    dd.addEntity(dim);
    const std::string text = r12Text(dd);
    const auto arrows = entitiesOf(text, "SOLID");
    ASSERT_EQ(arrows.size(), 2u);
    for (const auto& a : arrows) {
        EXPECT_EQ(valueOf(a, 12), valueOf(a, 13));
        EXPECT_EQ(valueOf(a, 22), valueOf(a, 23));
    }
    ASSERT_EQ(entitiesOf(text, "TEXT").size(), 1u);
    EXPECT_EQ(valueOf(entitiesOf(text, "TEXT")[0], 1), "20.00");
}

TEST(DxfR12, AccentedNamesInTheFileCodePage) {
    Document d;
    Entity e = kz::makeEntity(kz::EntLine, "A\xC3\xA7\xC3\xA3o");
    e.vertices = {{0, 0, 0}, {1, 0, 0}};
    d.addEntity(e);
    const std::string text = r12Text(d);
    // Group 8 is the layer on the entity and group 2 the name in the table; both must be encoded
    // alike or the line would lose its layer. In Windows-1252 these letters are the single bytes
    // E7 and E3, so a C3 left over would mean UTF-8 got through.
    EXPECT_NE(text.find("\n8\nA\xE7\xE3o\n"), std::string::npos);
    EXPECT_NE(text.find("\n2\nA\xE7\xE3o\n"), std::string::npos);
    EXPECT_EQ(text.find("\xC3"), std::string::npos);
}

TEST(DxfR12, SameDrawingSameBytes) {
    const Document d = richDrawing();
    // Output may not depend on the time or on the run: the peer tables are tied to these bytes by
    // their CRC-32.
    EXPECT_EQ(r12Text(d), r12Text(d));
    EXPECT_EQ(r2000Text(d), r2000Text(d));
}

TEST(DxfWrite, FileReplacedWholeOrLeftAlone) {
    const kztest::TempFolder dir;
    const std::string path = dir / "saida.dxf";
    // The temporary stream closes at the end of this statement, so the old file is no longer open
    // when writeDXF replaces it.
    std::ofstream(path, std::ios::binary) << "old";
    const Document d = richDrawing();
    std::string error;
    ASSERT_TRUE(kz::writeDXF(d, path, error, 0));
    EXPECT_TRUE(error.empty());
    {
        // Closed before the next save: Windows replaces no file that is open.
        std::ifstream in(path, std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, r12Text(d));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_TRUE(kz::writeDXF(d, path, error, 1));
    {
        std::ifstream in(path, std::ios::binary);
        const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, r2000Text(d));
    }

    // The parent folder does not exist, so the save has to fail with the path in its message and
    // leave no .tmp behind.
    const std::string bad = dir / "nao-existe/x.dxf";
    EXPECT_FALSE(kz::writeDXF(d, bad, error, 0));
    EXPECT_EQ(error, "nao foi possivel gravar " + bad + " (pasta inexistente)");
    EXPECT_FALSE(kz::writeDXF(d, bad, error, 1));
    EXPECT_FALSE(std::filesystem::exists(bad + ".tmp"));
}
