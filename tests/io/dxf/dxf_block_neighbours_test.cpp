#include <gtest/gtest.h>

#include "core/document/model/block_graph.h"
#include "core/document/model/block_insert.h"
#include "core/host/process_state.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "io/dxf/dxf_test_support.h"

namespace kz {
namespace {

using test::dxfPairs;
using test::dxfSection;
using test::readDxfText;
using Pairs = std::vector<std::pair<int, std::string>>;

std::string file(const std::string& blocks, const std::string& entities) {
    return dxfSection("BLOCKS", blocks) + dxfSection("ENTITIES", entities) + "0\nEOF\n";
}

// A block of one line and the given nested objects (INSERT or DIMENSION, block name).
std::string block(const std::string& name, const std::vector<std::pair<std::string, std::string>>& inner) {
    Pairs p = {{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
    for (const auto& [kind, target] : inner) p.insert(p.end(), {{0, kind}, {2, target}, {10, "2"}, {20, "0"}});
    p.push_back({0, "ENDBLK"});
    return dxfPairs(p);
}

size_t placedByInserts(const Document& doc) {
    processState().currentBlocks = &doc.blocks;
    size_t placed = 0;
    for (const Entity& e : doc.entities.items()) placed += explodeInsert(e).size();
    processState().currentBlocks = nullptr;
    return placed;
}

// A cycle that passes through an anonymous block or a dimension's block is a cycle all the same.
TEST(DxfBlockNeighbours, CyclesThroughAnonymousAndDimensionBlocks) {
    const struct {
        const char* what;
        std::string blocks;
        std::string inserted;
    } rows[] = {
        {"named through anonymous",
         block("A", {{"INSERT", "*U1"}}) +
             block("*U1", std::vector<std::pair<std::string, std::string>>(10, {"INSERT", "A"})),
         "A"},
        {"named through a dimension",
         block("A", {{"DIMENSION", "*D1"}}) +
             block("*D1", std::vector<std::pair<std::string, std::string>>(10, {"INSERT", "A"})),
         "A"},
        {"a dimension inside itself",
         block("*D1", std::vector<std::pair<std::string, std::string>>(10, {"DIMENSION", "*D1"})), "*D1"},
        {"anonymous through a named one",
         block("*U2", {{"INSERT", "B"}}) +
             block("B", std::vector<std::pair<std::string, std::string>>(10, {"INSERT", "*U2"})),
         "*U2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string ents;
        for (int i = 0; i < 10; ++i)
            ents += dxfPairs({{0, "INSERT"}, {2, row.inserted}, {10, std::to_string(10 * i)}, {20, "0"}});
        Document doc;
        const test::DxfRead r = readDxfText(doc, file(row.blocks, ents));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NE(dxfReadNotes(doc).find("insere a si mesmo"), std::string::npos) << dxfReadNotes(doc);
        EXPECT_LE(doc.entities.size() + placedByInserts(doc), 10u * 30u);
        for (const BlockDef& b : doc.blocks) EXPECT_TRUE(cyclicInserts(blockLinks(doc.blocks)).empty()) << b.name;
    }
}

// A thousand inserts each placing two thousand entities sit at the bound: those within it are
// kept, the one past it refused and said, and drawing them stays within it.
TEST(DxfBlockNeighbours, AThousandInsertsOfTwoThousandEntitiesAtTheBound) {
    Pairs leaf = {{0, "BLOCK"}, {2, "LEAF"}, {10, "0"}, {20, "0"}};
    for (int k = 0; k < 99; ++k) leaf.insert(leaf.end(), {{0, "LINE"}, {11, "1"}});
    leaf.push_back({0, "ENDBLK"});
    Pairs big = {{0, "BLOCK"}, {2, "BIG"}, {10, "0"}, {20, "0"}};
    for (int k = 0; k < 20; ++k) big.insert(big.end(), {{0, "INSERT"}, {2, "LEAF"}, {10, std::to_string(k)}});
    big.push_back({0, "ENDBLK"});
    std::string ents;
    for (int i = 0; i < 1000; ++i) ents += dxfPairs({{0, "INSERT"}, {2, "BIG"}, {10, std::to_string(i)}, {20, "0"}});
    const std::string text = file(dxfPairs(leaf) + dxfPairs(big), ents);
    const uint64_t limit = insertExpansionLimit(text.size());
    ASSERT_EQ(limit, 2000000u);
    Document doc;
    const test::DxfRead r = readDxfText(doc, text);
    ASSERT_TRUE(r.ok) << r.error;
    const size_t kept = size_t(limit / 2001);
    EXPECT_EQ(test::countType(doc, EntInsert), kept);
    EXPECT_EQ(dxfReadNotes(doc),
              "; " + std::to_string(1000 - kept) +
                  " insercao(oes) de bloco recusada(s): os blocos do arquivo se desdobrariam em mais de " +
                  std::to_string(limit) + " entidades");
    EXPECT_LE(placedByInserts(doc), limit);
}

// A file imported into a drawing whose blocks it names: the drawing's block A inserts B ten
// times, and the file defines B inserting A ten times. The drawing keeps its own A, so the
// file's B must not close a cycle through it.
TEST(DxfBlockNeighbours, AnImportIntoADrawingClosesNoCycleThroughItsBlocks) {
    Document doc;
    BlockDef a;
    a.name = "A";
    Entity line = makeEntity(EntLine, "0");
    line.vertices = {{0, 0, 0}, {1, 0, 0}};
    a.entities.push_back(line);
    Entity insB = makeEntity(EntInsert, "0");
    insB.text = "B";
    insB.height = insB.angle1 = 1;
    insB.vertices = {{2, 0, 0}};
    for (int i = 0; i < 10; ++i) a.entities.push_back(insB);
    doc.blocks.push_back(a);
    const std::string text =
        file(block("A", {}) + block("B", std::vector<std::pair<std::string, std::string>>(10, {"INSERT", "A"})),
             dxfPairs({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}}));
    const test::DxfRead r = readDxfText(doc, text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(cyclicInserts(blockLinks(doc.blocks)).empty());
    ASSERT_TRUE(findBlock(doc, "A"));
    EXPECT_EQ(findBlock(doc, "A")->entities.size(), 11u); // the drawing's own block untouched
    EXPECT_NE(dxfReadNotes(doc).find("insere a si mesmo"), std::string::npos) << dxfReadNotes(doc);
    EXPECT_LE(placedByInserts(doc), 1000u);
}

} // namespace
} // namespace kz
