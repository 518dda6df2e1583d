/*
 * Checks the R2000 text, where, unlike in R12, records carry handles and name their owner, and
 * values equal to the default are left out. Each test builds a document, writes it to a string and
 * picks records by section and type. Owners are checked by comparing one record's group 330 with
 * another's group 5. Numbers are expected in their short form, "2" or "0.5", and not with six
 * decimals.
 */
#include "core/io/dxf/dxf_write.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/document/model/document.h"
#include "io/dxf/dxf_write_support.h"

using kz::Document;
using kz::Entity;
using namespace kz::dxftest;

namespace {

// Handle (group 5, or 105 for the dimension style) of every record, in file order.
std::vector<std::string> handles(const std::string& text) {
    // The pairs come from the whole text, header included, so the value of $HANDSEED, also a group
    // 5, is in the list and takes part in the check for duplicates.
    std::vector<std::string> out;
    for (const Pair& p : pairsOf(text))
        if (p.code == 5 || p.code == 105) out.push_back(p.value);
    return out;
}

// Takes the section as well as the type because the same type can stand in two places: TEXT is
// found in both BLOCKS and ENTITIES.
std::vector<std::vector<Pair>> recordsOf(const std::string& text, const std::string& sec, const std::string& type) {
    std::vector<std::vector<Pair>> out;
    for (auto& r : records(section(pairsOf(text), sec)))
        if (r[0].value == type) out.push_back(r);
    return out;
}

// The end point has different x and y, so that swapped groups 11 and 21 would show.
Entity lineEntity() {
    Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {{0, 0, 0}, {1, 2, 0}};
    return e;
}

} // namespace

TEST(DxfR2000, HandlesOfAnEmptyDrawing) {
    Document d;
    const std::string text = r2000Text(d);
    bool ok = false;
    pairsOf(text, &ok);
    EXPECT_TRUE(ok);
    const std::vector<Pair> header = section(pairsOf(text), "HEADER");
    std::string seed;
    for (size_t i = 0; i + 1 < header.size(); ++i)
        if (header[i].value == "$HANDSEED") seed = header[i + 1].value;
    // The seed is hexadecimal and must lie beyond the handles in use, as a program that edits the
    // file takes its next handle from it.
    EXPECT_EQ(seed, "1011"); // model space from 1000, blocks from 1010, nothing in either
    const auto ltypes = recordsOf(text, "TABLES", "LTYPE");
    ASSERT_EQ(ltypes.size(), 3u + 8u); // ByBlock, ByLayer, Continuous and the eight others
    EXPECT_EQ(valueOf(ltypes[0], 5), "2A");
    // Handles run on through the tables: the document's CONTINUOUS uses up 3D without being
    // written, the eight others take 3E to 45, and layer 0 gets 46, as checked below. One more
    // linetype in the default document would shift them.
    EXPECT_EQ(valueOf(ltypes[3], 5), "3E"); // 3D went to the document's CONTINUOUS, not written
    const auto layers = recordsOf(text, "TABLES", "LAYER");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(valueOf(layers[0], 5), "46");
    EXPECT_EQ(valueOf(layers[0], 6), "Continuous");
    EXPECT_EQ(valueOf(layers[0], 390), "3A");
    const auto vport = recordsOf(text, "TABLES", "VPORT");
    ASSERT_EQ(vport.size(), 1u);
    // Group 12 is the x of the view's centre and 40 its height: the middle of a 0 to 100 box, and
    // 100 with a tenth added.
    EXPECT_EQ(valueOf(vport[0], 12), "50");
    EXPECT_EQ(valueOf(vport[0], 40), "110");
    std::set<std::string> unique;
    for (const std::string& h : handles(text)) EXPECT_TRUE(unique.insert(h).second) << h;
    // These handles are fixed and have to be present even in an empty drawing.
    for (const char* h : {"20", "28", "2F", "30", "35", "36", "3C"}) EXPECT_TRUE(unique.count(h)) << h;
}

TEST(DxfR2000, EntityHeaderGroups) {
    Document d;
    d.addEntity(lineEntity());
    Entity styled = lineEntity();
    styled.linetype = "DASHED";
    styled.color = 1;
    styled.lineweight = 35;
    styled.linetypeScale = 0.5;
    d.addEntity(styled);
    d.currentLineweight = -1;
    const auto lines = recordsOf(r2000Text(d), "ENTITIES", "LINE");
    ASSERT_EQ(lines.size(), 2u);
    // The full list of codes is compared, so a group too many, one missing or one out of order
    // fails. A plain line has only handle, owner, layer and geometry, each part after its subclass
    // marker, group 100.
    EXPECT_EQ(codesOf(lines[0]), (std::vector<int>{0, 5, 330, 100, 8, 100, 10, 20, 30, 11, 21, 31}));
    EXPECT_EQ(valueOf(lines[0], 5), "1000");
    EXPECT_EQ(valueOf(lines[0], 330), "30");
    // Linetype, colour, lineweight and linetype scale (6, 62, 370, 48) appear only when set, after
    // the layer and before the second group 100.
    EXPECT_EQ(codesOf(lines[1]), (std::vector<int>{0, 5, 330, 100, 8, 6, 62, 370, 48, 100, 10, 20, 30, 11, 21, 31}));
    EXPECT_EQ(valueOf(lines[1], 48), "0.5");
    EXPECT_EQ(valueOf(lines[1], 21), "2");
}

TEST(DxfR2000, PolylinesLightweightOrSpatial) {
    Document d;
    Entity p = kz::makeEntity(kz::EntPolyline, "0");
    p.vertices = {{0, 0, 0}, {1, 0, 0}};
    d.addEntity(p);
    p.vertices = {{0, 0, 12.5}, {1, 0, 12.5}};
    p.closed = true;
    d.addEntity(p);
    // p is still closed from the previous case, which is why the flags of the spatial polyline are
    // 9: 1 for closed plus 8 for 3D.
    p.vertices = {{0, 0, 0}, {1, 0, 3}};
    d.addEntity(p);
    const std::string text = r2000Text(d);
    const auto lw = recordsOf(text, "ENTITIES", "LWPOLYLINE");
    ASSERT_EQ(lw.size(), 2u);
    // Elevation 0 is the default and is left out; 12.5 has to be written, since the vertices of an
    // LWPOLYLINE hold no z.
    EXPECT_EQ(valueOf(lw[0], 38), "<none>");
    EXPECT_EQ(valueOf(lw[0], 90), "2");
    EXPECT_EQ(valueOf(lw[1], 38), "12.5");
    EXPECT_EQ(valueOf(lw[1], 70), "1");
    const auto poly = recordsOf(text, "ENTITIES", "POLYLINE");
    ASSERT_EQ(poly.size(), 1u);
    EXPECT_EQ(valueOf(poly[0], 70), "9");
    const auto vertices = recordsOf(text, "ENTITIES", "VERTEX");
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(valueOf(vertices[1], 30), "3");
    EXPECT_EQ(valueOf(vertices[1], 70), "32");
    EXPECT_EQ(valueOf(vertices[0], 330), valueOf(poly[0], 5)); // owned by their polyline
    const auto end = recordsOf(text, "ENTITIES", "SEQEND");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NE(valueOf(end[0], 5), "<none>");
}

TEST(DxfR2000, InsertsAndTextsLeaveOutDefaults) {
    Document d;
    d.blocks.push_back({"POSTE", {1, 2}, {}});
    Entity i = kz::makeEntity(kz::EntInsert, "0");
    i.vertices = {{5, 5, 0}};
    i.text = "POSTE";
    i.height = 1;
    d.addEntity(i);
    i.height = 2;
    i.angle1 = 0;
    d.addEntity(i);
    Entity t = kz::makeEntity(kz::EntText, "0");
    t.vertices = {{0, 0, 0}};
    t.text = "x";
    t.style = 1;
    d.addEntity(t);
    t.style = 30;
    d.addEntity(t);
    const std::string text = r2000Text(d);
    const auto inserts = recordsOf(text, "ENTITIES", "INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    // Joins the x scale, y scale and rotation into one string, so that a single check shows all
    // three are absent at scale 1 without rotation.
    EXPECT_EQ(valueOf(inserts[0], 41) + valueOf(inserts[0], 42) + valueOf(inserts[0], 50), "<none><none><none>");
    EXPECT_EQ(valueOf(inserts[1], 41), "2");
    EXPECT_EQ(valueOf(inserts[1], 42), "2");
    const auto texts = recordsOf(text, "ENTITIES", "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The units of style give group 72 and the tens group 73, a zero digit being left out: 1 gives
    // only 72 = 1, and 30 only 73 = 3.
    EXPECT_EQ(valueOf(texts[0], 72), "1");
    EXPECT_EQ(valueOf(texts[0], 11), "0");
    EXPECT_EQ(valueOf(texts[0], 73), "<none>");
    EXPECT_EQ(valueOf(texts[1], 72), "<none>");
    EXPECT_EQ(valueOf(texts[1], 73), "3");
    EXPECT_EQ(valueOf(texts[1], 7), "Standard");
}

TEST(DxfR2000, BlocksOwnTheirEntities) {
    Document d;
    Entity t = kz::makeEntity(kz::EntText, "0");
    t.vertices = {{0, 0, 0}};
    t.text = "a\nb";
    d.blocks.push_back({"POSTE", {1, 2}, {t}});
    const std::string text = r2000Text(d);
    const auto recs = recordsOf(text, "TABLES", "BLOCK_RECORD");
    // Model space and paper space come first, both here and among the BLOCKs, so the drawing's
    // first own block has index 2. Its layout handle, group 340, is 0 because only the two spaces
    // have layouts.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(valueOf(recs[2], 2), "POSTE");
    EXPECT_EQ(valueOf(recs[2], 340), "0");
    const std::string owner = valueOf(recs[2], 5);
    const auto blocks = recordsOf(text, "BLOCKS", "BLOCK");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(valueOf(blocks[2], 10), "1");
    EXPECT_EQ(valueOf(blocks[2], 20), "2");
    EXPECT_EQ(valueOf(blocks[2], 330), owner);
    const auto texts = recordsOf(text, "BLOCKS", "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The two lines of the text became two TEXT records, and both must name the block record as
    // owner, not the BLOCK entity.
    for (const auto& r : texts) EXPECT_EQ(valueOf(r, 330), owner);
}

TEST(DxfR2000, LayersAddedWithTheSameColoursAsR12) {
    Document d;
    d.layers.push_back({"Grossa", 7, true, false, 50, "DASHED"});
    d.layers.push_back({"Padrao", 7, true, false, -1, "CONTINUOUS"});
    Entity e = lineEntity();
    e.layer = "Sem Tabela";
    d.pushEntity(e);
    d.points.push_back({1, 0, 0, 0, "", 0});
    const std::string text = r2000Text(d);
    std::map<std::string, std::vector<Pair>> byName;
    // Looking up a missing name in this map makes an empty record, so a layer that was not written
    // shows as a failed comparison and not as a crash.
    for (const auto& r : recordsOf(text, "TABLES", "LAYER")) byName[valueOf(r, 2)] = r;
    EXPECT_EQ(valueOf(byName["Grossa"], 370), "50");
    EXPECT_EQ(valueOf(byName["Grossa"], 6), "DASHED");
    // -1 means "by layer", which says nothing on a layer itself, so it is written as -3, the
    // default lineweight.
    EXPECT_EQ(valueOf(byName["Padrao"], 370), "-3");
    EXPECT_EQ(valueOf(byName["Sem Tabela"], 62), "7");
    EXPECT_EQ(valueOf(byName["C-PONTOS"], 62), "2");
    EXPECT_EQ(valueOf(byName["C-PONTOS-NUM"], 62), "2");
}
