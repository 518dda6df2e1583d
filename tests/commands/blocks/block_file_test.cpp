// Blocks and drawing files: a drawing imported as a block, and blocks made by the commands going
// through the native and DXF files and coming back as they were placed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/blocks/insert_settings.h"
#include "core/commands/blocks/block_table.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/process_state.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/native/kzd_disk.h"
#include "tests/commands/command_session.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

namespace fs = std::filesystem;

kz::Entity segment(kz::Vec2 a, kz::Vec2 b, const std::string& layer = "0") {
    kz::Entity e = kz::makeEntity(kz::EntLine, layer);
    e.vertices = {kz::toVec3(a), kz::toVec3(b)};
    return e;
}

kz::Entity insertOf(const std::string& name, kz::Vec2 at) {
    kz::Entity e = kz::makeEntity(kz::EntInsert, "0");
    e.text = name;
    e.vertices = {kz::toVec3(at)};
    // A Y scale of 0 stands for the same as X, so 1 and 0 show the block at its own size.
    kz::setInsertScales(e, 1, 0);
    return e;
}

// Fixture for tests that write real files: path and saved place them under the test's own folder,
// and state takes the counts that a refused import must leave unchanged.
class BlockFiles : public CommandSession {
protected:
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    void SetUp() override {
        CommandSession::SetUp();
        dir = scratch.path();
    }
    std::string path(const std::string& file) const { return (dir / file).string(); }
    std::string saved(const kz::Document& d, const std::string& file) const {
        std::string error;
        EXPECT_TRUE(kz::saveKZD(d, path(file), error)) << error;
        return path(file);
    }
    // The drawing with its undo stack, to see that a refusal leaves both alone.
    struct State {
        // Counts and not contents: a refusal that swapped one entity for another would not show
        // here.
        size_t entities, blocks, layers, undo;
        bool operator==(const State&) const = default;
    };
    State state() const {
        // The values must follow the member order of State; all four are size_t, so a swapped pair
        // would still compile.
        return {ed->doc.entities.size(), ed->doc.blocks.size(), ed->doc.layers.size(), ed->undoStack.size()};
    }
};

TEST_F(BlockFiles, NamesAndFilesThatCannotBecomeTheBlockAreRefused) {
    kz::Document inner; // the drawing has C, which inserts B
    ed->doc.blocks.push_back({"C", {0, 0}, {insertOf("B", {0, 0})}});

    kz::Document selfA; // model space inserts A, and the file's own A is replaced by that model space
    selfA.blocks.push_back({"A", {0, 0}, {segment({0, 0}, {1, 0})}});
    selfA.entities.push_back(insertOf("A", {0, 0}));
    kz::Document throughDrawing; // B's model space inserts C, and the drawing's C inserts B
    // Neither the file nor the drawing holds a cycle alone; B into C into B appears when the
    // file's model space becomes B, so the check has to look at both tables together.
    throughDrawing.entities.push_back(insertOf("C", {0, 0}));
    kz::Document throughFile; // D's model space inserts E, and the file's E inserts D
    throughFile.blocks.push_back({"E", {0, 0}, {insertOf("D", {0, 0})}});
    throughFile.entities.push_back(insertOf("E", {0, 0}));
    throughFile.entities.push_back(segment({0, 0}, {1, 1}));

    struct Case {
        std::string path, message;
    };
    // The block name is the file name up to its last dot, so ".kzd" gives an empty name. The first
    // three files are never written, so their message shows that the name is refused before a
    // missing file is reported.
    const std::vector<Case> cases = {
        {path("*x.kzd"), "; nome de bloco invalido para o arquivo: \"*x\""},
        {path("a|b.dxf"), "; nome de bloco invalido para o arquivo: \"a|b\""},
        {path(".kzd"), "; nome de bloco invalido para o arquivo: \"\""},
        {saved(selfA, "A.kzd"), "; o arquivo contem o proprio bloco A e nao pode virar esse bloco."},
        {saved(throughDrawing, "B.kzd"), "; o arquivo contem o proprio bloco B e nao pode virar esse bloco."},
        {saved(throughFile, "D.kzd"), "; o arquivo contem o proprio bloco D e nao pode virar esse bloco."},
        {saved(kz::Document{}, "vazio.kzd"), "O arquivo nao tem entidades CAD para virar bloco."},
    };
    const State before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty return is the sign of failure; on success the name of the block comes back.
        EXPECT_EQ(kz::insertFileAsBlock(*ed, c.path), "");
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_TRUE(state() == before) << "the drawing and its undo stack stay as they were";
    }
    EXPECT_EQ(kz::insertFileAsBlock(*ed, path("falta.kzd")), "");
    // rfind with position 0 can match just at the start, so this is a starts-with test that leaves
    // the reader's own wording free.
    EXPECT_EQ(lastLine().rfind("; ", 0), 0u) << "the reader's error follows \"; \"";
    EXPECT_TRUE(state() == before);
}

TEST_F(BlockFiles, ImportedFileBecomesABlockBasedAtItsLowerLeftVertex) {
    // A DXF written by hand: one line from (1000, 2000) and one on a layer the drawing lacks.
    const std::string dxf = path("poste.v2.dxf");
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the import opens it.
    std::ofstream(dxf, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n"
                                            "0\nLINE\n8\n0\n10\n1000\n20\n2000\n30\n0\n11\n1010\n21\n2005\n31\n0\n"
                                            "0\nLINE\n8\nPOSTES\n10\n1004\n20\n2001\n30\n0\n11\n1004\n21\n2009\n31\n0\n"
                                            "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(kz::insertFileAsBlock(*ed, dxf), "poste.v2") << "everything before the last dot";
    EXPECT_EQ(lastLine(), "Arquivo importado como bloco poste.v2 (2 objeto(s); base no canto inferior esquerdo).");
    const kz::BlockDef* def = kz::findBlock(ed->doc, "poste.v2");
    ASSERT_NE(def, nullptr);
    // The base takes the smallest x and the smallest y over the vertices of both lines: min(1000,
    // 1010, 1004) = 1000 and min(2000, 2005, 2001, 2009) = 2000.
    EXPECT_DOUBLE_EQ(def->base.x, 1000);
    EXPECT_DOUBLE_EQ(def->base.y, 2000);
    EXPECT_NE(ed->doc.findLayer("POSTES"), nullptr);
    EXPECT_EQ(ed->undoStack.size(), 1u);

    // An insert at the origin shows the content from the origin.
    ed->makeCurrent();
    // Exploding takes the base off before placing: (1000, 2000) minus the base is (0, 0), which
    // lands on the insertion point, here the origin.
    std::vector<kz::Entity> placed = kz::explodeInsert(insertOf("poste.v2", {0, 0}));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].vertices[0].x, 0, 1e-9);
    EXPECT_NEAR(placed[0].vertices[0].y, 0, 1e-9);

    // A file named like an existing block replaces it in its place, without a warning.
    ed->doc.blocks.insert(ed->doc.blocks.begin(), kz::BlockDef{"marco", {5, 5}, {segment({0, 0}, {9, 9})}});
    kz::Document marco;
    marco.entities.push_back(segment({-3, 4}, {2, 8}));
    // With this line the corner is no longer a vertex: the smallest x, -3, comes from the first
    // line and the smallest y, 1, from this one, so the base (-3, 1) is an end of neither.
    marco.entities.push_back(segment({-1, 1}, {6, 2}));
    size_t mark0 = mark();
    ASSERT_EQ(kz::insertFileAsBlock(*ed, saved(marco, "marco.kzd")), "marco");
    EXPECT_EQ(since(mark0).size(), 1u) << "only the import line";
    // marco was put at the front, so finding it at index 0 shows that it was replaced there and
    // not erased and appended.
    EXPECT_EQ(ed->doc.blocks[0].name, "marco");
    EXPECT_EQ(ed->doc.blocks[0].entities.size(), 2u);
    EXPECT_DOUBLE_EQ(ed->doc.blocks[0].base.x, -3);
    EXPECT_DOUBLE_EQ(ed->doc.blocks[0].base.y, 1);
}

TEST_F(BlockFiles, ClashingNestedDefinitionsAreReportedAndTheDrawingsKept) {
    ed->doc.blocks.push_back({"ARVORE", {0, 0}, {segment({0, 0}, {1, 0})}});
    kz::Document file;
    file.blocks.push_back({"ARVORE", {0, 0}, {segment({0, 0}, {0, 7})}}); // differs from the drawing's
    file.blocks.push_back({"BANCO", {0, 0}, {segment({0, 0}, {2, 0})}});  // new to the drawing
    file.entities.push_back(insertOf("ARVORE", {3, 3}));
    file.entities.push_back(insertOf("BANCO", {6, 3}));
    size_t from = mark();
    ASSERT_EQ(kz::insertFileAsBlock(*ed, saved(file, "praca.kzd")), "praca");
    EXPECT_TRUE(printedSince(from,
                             "; o bloco ARVORE do arquivo difere do bloco de mesmo nome do desenho; mantido o do "
                             "desenho."));
    const kz::BlockDef* tree = kz::findBlock(ed->doc, "ARVORE");
    ASSERT_NE(tree, nullptr);
    EXPECT_DOUBLE_EQ(tree->entities[0].vertices[1].x, 1) << "the drawing's own definition stays";
    EXPECT_NE(kz::findBlock(ed->doc, "BANCO"), nullptr);
    // ARVORE, the added BANCO and praca: the nested definitions go in first and the imported block
    // last.
    ASSERT_EQ(ed->doc.blocks.size(), 3u);
    EXPECT_EQ(ed->doc.blocks.back().name, "praca");

    // A definition equal to the drawing's is no clash.
    from = mark();
    ASSERT_EQ(kz::insertFileAsBlock(*ed, saved(file, "praca2.kzd")), "praca2");
    // BANCO is silent this time: the drawing got it from praca.kzd, so the two definitions are
    // equal.
    EXPECT_EQ(since(from).size(), 2u) << "the clash of ARVORE again, then the import line";
    file.blocks[0] = *tree;
    from = mark();
    ASSERT_EQ(kz::insertFileAsBlock(*ed, saved(file, "praca3.kzd")), "praca3");
    EXPECT_EQ(since(from).size(), 1u);
}

// Every insert of the drawing placed in drawing space: the vertices and radii of what it shows.
std::vector<double> placedGeometry(const kz::Document& d) {
    // explodeInsert looks block names up through this process-wide pointer, so it is aimed at d
    // for the loop and put back at the end. A return in between would leave it on d's table.
    const auto* before = kz::processState().currentBlocks;
    kz::processState().currentBlocks = &d.blocks;
    // The caches may hold geometry of the previous table under the same block names, so they are
    // emptied on the way in and again before the pointer goes back.
    kz::resetBlockCaches();
    std::vector<double> out;
    for (const kz::Entity& e : d.entities.items()) {
        if (e.type != kz::EntInsert) continue;
        for (const kz::Entity& part : kz::explodeInsert(e)) {
            // Numbers are appended in a fixed order, so two drawings can be compared index by
            // index: type, radius, then x and y of each vertex. A line takes 2 + 2 * 2 = 6
            // numbers, a circle with just a centre vertex 2 + 2 = 4.
            out.push_back(part.type);
            out.push_back(part.radius);
            for (const kz::Vec3& v : part.vertices) {
                out.push_back(v.x);
                out.push_back(v.y);
            }
        }
    }
    kz::resetBlockCaches();
    kz::processState().currentBlocks = before;
    return out;
}

TEST_F(BlockFiles, BlocksMadeByTheCommandsComeBackFromEveryFileFormat) {
    // PORTA: two lines and a circle based at (5, 5); JANELA holds a turned, scaled PORTA.
    ed->selection = {addSegment({5, 5}, {6, 5}), addSegment({5, 5}, {5, 7.5}), addCircle({5.5, 6}, 0.25)};
    answer({"BLOCO", "PORTA", "5;5"});
    ed->selection.clear();
    answer({"-INSERIR", "PORTA", "e", "2", "r", "30", "100;200", ""});
    ed->selection = {ed->doc.entities.items().back().id, addSegment({100, 200}, {104, 203})};
    answer({"BLOCO", "JANELA", "100;200"});
    ed->selection.clear();
    // Set directly because the scale option typed at the prompt sets X and puts Y back to the same
    // as X. The settings stay for the next -INSERIR, with the rotation in degrees.
    ed->blockInsert->scaleX = 1.5;
    ed->blockInsert->scaleY = 0.5;
    ed->blockInsert->rotation = -45;
    // The semicolon separates x from y and the comma is the decimal mark: the point is (250.5,
    // -40.25).
    answer({"-INSERIR", "JANELA", "250,5;-40,25", ""});
    ASSERT_EQ(ed->doc.blocks.size(), 2u);
    ASSERT_EQ(ed->doc.entities.size(), 3u) << "the PORTA left by BLOCO and two JANELA";
    const std::vector<double> shown = placedGeometry(ed->doc);
    // The bound is 16 + 2 * 22 = 60 numbers, PORTA being counted as 6 + 6 + 4 = 16.
    ASSERT_GT(shown.size(), 16u + 2u * (16 + 6)) << "PORTA: two lines and a circle; JANELA: a PORTA and a line";

    struct Format {
        std::string file;
        int dxfVersion; // -1 native
        double tolerance;
    };
    const Format formats[] = {{"blocos.kzd", -1, 1e-9}, {"blocos12.dxf", 0, 1e-5}, {"blocos2000.dxf", 1, 1e-5}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        std::string error;
        kz::Document back;
        if (f.dxfVersion < 0) {
            ASSERT_TRUE(kz::saveKZD(ed->doc, path(f.file), error)) << error;
            ASSERT_TRUE(kz::openKZD(back, path(f.file), error)) << error;
        } else {
            ASSERT_TRUE(kz::writeDXF(ed->doc, path(f.file), error, f.dxfVersion)) << error;
            ASSERT_TRUE(kz::readDXF(back, path(f.file), error, nullptr, 0, nullptr)) << error;
        }
        for (const char* name : {"PORTA", "JANELA"}) {
            const kz::BlockDef* a = kz::findBlock(ed->doc, name);
            const kz::BlockDef* b = kz::findBlock(back, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_NEAR(b->base.x, a->base.x, f.tolerance);
            EXPECT_NEAR(b->base.y, a->base.y, f.tolerance);
            EXPECT_EQ(b->entities.size(), a->entities.size());
        }
        std::vector<const kz::Entity*> inserts;
        for (const kz::Entity& e : back.entities.items())
            if (e.type == kz::EntInsert) inserts.push_back(&e);
        // Index 2 is the JANELA with uneven scales, placed last; the checks below rely on the file
        // keeping the order of the entities.
        ASSERT_EQ(inserts.size(), 3u);
        EXPECT_EQ(inserts[2]->text, "JANELA");
        EXPECT_NEAR(kz::insertScaleX(*inserts[2]), 1.5, 1e-9);
        EXPECT_NEAR(kz::insertScaleY(*inserts[2]), 0.5, 1e-9);
        EXPECT_NEAR(inserts[2]->rotation, -kz::kPi / 4, f.tolerance);
        const std::vector<double> again = placedGeometry(back);
        // An ASSERT, because the loop below indexes again by shown's size.
        ASSERT_EQ(again.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(again[i], shown[i], f.tolerance) << i;

        // The written file imported as a block of a fresh drawing keeps its nested definitions.
        ed->newTab();
        ASSERT_EQ(kz::insertFileAsBlock(*ed, path(f.file)), f.file.substr(0, f.file.rfind('.')));
        EXPECT_NE(kz::findBlock(ed->doc, "PORTA"), nullptr);
        EXPECT_NE(kz::findBlock(ed->doc, "JANELA"), nullptr);
        // Closing the extra tab makes ed->doc the original drawing again, which the next format
        // needs to save.
        ed->closeTab(ed->tabStrip.current, true);
    }
}

} // namespace
} // namespace kztest
