/*
 * Drives the block commands with typed lines and checks what they leave in the drawing, the undo
 * stack, the tabs and the printed messages. The fixture tests share the editor ed: a command that
 * still waits takes the next string as its answer, so the strings follow the order of the prompts.
 * Opening a block or azimuth tab makes ed->doc the tab's content, and the source drawing is then
 * read from tabStrip.tabs[0].document until its tab is active again. The last two tests build
 * chains of blocks by hand to check how a cycle through inserts is detected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/blocks/insert_settings.h"
#include "core/commands/blocks/block_editor.h"
#include "core/commands/blocks/block_table.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/block_graph.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

class Blocks : public CommandSession {
protected:
    size_t entitiesOfTypeCount(int32_t type) { return entitiesOfType(type).size(); }
};

TEST_F(Blocks, BlocoMakesDefinitionAndInsertAndDropsErasedIds) {
    int32_t a = addSegment({0, 0}, {10, 0});
    int32_t b = addSegment({10, 0}, {10, 5});
    ed->selection = {a, b};
    // "*x" and "a|b" are refused and the name is asked again, so "?" is the third try at a name
    // and "0;0" is the base point.
    answer({"BLOCO", "*x", "a|b", "?", "0;0"});
    ASSERT_NE(kz::findBlock(ed->doc, "?"), nullptr) << "\"?\" is a valid name";
    EXPECT_EQ(kz::findBlock(ed->doc, "?")->entities.size(), 2u);
    ASSERT_EQ(ed->doc.entities.size(), 1u);
    EXPECT_EQ(ed->doc.entities[0].type, kz::EntInsert);
    EXPECT_EQ(ed->selection.size(), 1u) << "only the new insert stays selected";
    EXPECT_EQ(*ed->selection.begin(), ed->doc.entities[0].id);
    EXPECT_EQ(ed->undoStack.size(), 1u);
    line("U");
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    EXPECT_TRUE(ed->doc.blocks.empty());
}

TEST_F(Blocks, BlocoRefusesSelfNesting) {
    int32_t a = addSegment({0, 0}, {1, 0});
    ed->selection = {a};
    answer({"BLOCO", "A", "0;0"});
    answer({"BLOCO", "A", "0;0"}); // the selection is the insert of A
    EXPECT_TRUE(printed("A selecao contem o proprio bloco A."));
    // The count stays at the step of the first BLOCO: a refusal must not push one, or U would
    // appear to do nothing.
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

// An insert's rotation is a typed angle read whole: "12.5X" and "1e300" are refused at the prompt
// (they left the rotation as it was without a word), "12d30'" is 12,5 degrees.
TEST_F(Blocks, TheInsertRotationIsReadWholeOrRefused) {
    int32_t a = addSegment({0, 0}, {1, 0});
    ed->selection = {a};
    answer({"BLOCO", "A", "0;0"});
    ed->selection.clear();
    answer({"-INSERIR", "A", "r", "12.5X"});
    EXPECT_TRUE(printed("Angulo invalido."));
    EXPECT_EQ(prompt(), "Rotacao (graus)");
    answer({"1e300"});
    EXPECT_EQ(prompt(), "Rotacao (graus)");
    // 12d30' is 12 + 30/60 = 12.5 degrees; "5;5" then places the insert and the empty line ends
    // the command.
    answer({"12d30'", "5;5", ""});
    const kz::Entity& ins = ed->doc.entities.items().back();
    EXPECT_NEAR(ins.rotation, 12.5 * kz::kPi / 180, 1e-12);
}

TEST_F(Blocks, InsertScaleRotationAndPurge) {
    int32_t a = addSegment({0, 0}, {1, 0});
    ed->selection = {a};
    answer({"BLOCO", "A", "0;0"});
    ed->selection.clear();
    answer({"-INSERIR", "A", "e", "2", "r", "90", "5;5", ""});
    const kz::Entity& ins = ed->doc.entities.items().back();
    EXPECT_DOUBLE_EQ(kz::insertScaleX(ins), 2);
    EXPECT_NEAR(ins.rotation, kz::kPi / 2, 1e-12);
    // An unused block, and one used only by a sheet's title block, which purge keeps.
    ed->doc.blocks.push_back({"UNUSED", {0, 0}, {}});
    ed->doc.blocks.push_back({"FRAME", {0, 0}, {}});
    ed->doc.sheets.emplace_back();
    kz::Entity frame = kz::makeEntity(kz::EntInsert, "0");
    frame.text = "FRAME";
    frame.vertices = {{0, 0, 0}};
    // This insert lives in a sheet's paper space, so a purge that looked just at doc.entities
    // would drop FRAME.
    ed->doc.sheets.back().paperEntities.push_back(frame);
    line("LIMPARBLOCOS");
    EXPECT_EQ(lastLine(), "1 bloco(s) sem uso removido(s); restam 2.");
    EXPECT_NE(kz::findBlock(ed->doc, "FRAME"), nullptr);
}

TEST_F(Blocks, BlockTabSavesIntoItsSourceWithOneUndoStep) {
    int32_t a = addSegment({0, 0}, {1, 0});
    ed->selection = {a};
    answer({"BLOCO", "A", "0;0"});
    ed->selection = {ed->doc.entities[0].id};
    line("EDITARBLOCO");
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    EXPECT_EQ(ed->blockEdit.name, "A");
    // ed->doc is now the block's content, so this adds a second object to A, not to the source
    // drawing.
    addSegment({0, 0}, {0, 3});
    ed->modified = true;
    // The source drawing is held in its tab record while the block tab is active, so its undo
    // stack is read there and not from ed.
    size_t before = ed->tabStrip.tabs[0].undoStack.size();
    line("SALVARBLOCO");
    EXPECT_EQ(lastLine(), "Bloco A salvo (2 objeto(s), 1 insercao(oes) atualizada(s)).");
    EXPECT_EQ(ed->tabStrip.tabs[0].undoStack.size(), before + 1);
    ASSERT_NE(kz::findBlock(ed->tabStrip.tabs[0].document, "A"), nullptr);
    EXPECT_EQ(kz::findBlock(ed->tabStrip.tabs[0].document, "A")->entities.size(), 2u);
    line("FECHARBLOCO");
    EXPECT_EQ(ed->tabStrip.tabs.size(), 1u);
    EXPECT_TRUE(ed->blockEdit.name.empty());
    EXPECT_EQ(kz::findBlock(ed->doc, "A")->entities.size(), 2u);
    line("U");
    EXPECT_EQ(kz::findBlock(ed->doc, "A")->entities.size(), 1u) << "the save is one undo step of the source";
}

TEST_F(Blocks, AzimuthTabReturnsObjectsTurnedBack) {
    int32_t a = addSegment({0, 0}, {10, 0});
    ed->selection = {a};
    // The two points give the direction that the tab turns to north. From (0,0) to (10,0) is east,
    // so the turn is 90 degrees and the far end (10,0) shows at (0,10).
    answer({"EDITARAZIMUTE", "0;0", "10;0"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    ASSERT_EQ(ed->doc.entities.size(), 1u);
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].x, 0, 1e-9) << "east now points north";
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].y, 10, 1e-9);
    line("SALVARBLOCO");
    const kz::Document& src = ed->tabStrip.tabs[0].document;
    ASSERT_EQ(src.entities.size(), 1u);
    EXPECT_NEAR(src.entities[0].vertices[1].x, 10, 1e-9);
    EXPECT_NEAR(src.entities[0].vertices[1].y, 0, 1e-9);
    EXPECT_EQ(src.entities[0].group, 0);
}

TEST_F(Blocks, MessagesOutsideBlockTabs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SALVARBLOCO", "Use dentro do editor de blocos (EDITARBLOCO)."},
        {"FECHARBLOCO", "Nao esta no editor de blocos."},
        {"BASEBLOCO", "Use dentro do editor de blocos."},
        {"EDITARBLOCO", "Nenhum bloco no desenho (crie com BLOCO)."},
    };
    for (const auto& [command, message] : cases) {
        line(command);
        EXPECT_EQ(lastLine(), message);
    }
}

TEST_F(Blocks, InsertSessionAnswersAndExplodedNesting) {
    answer({"-INSERIR", "?"});
    EXPECT_EQ(lastLine(), "Nenhum bloco.");
    line("");
    ed->selection = {addSegment({0, 0}, {1, 0})};
    answer({"BLOCO", "A", "0;0"});
    ed->selection = {ed->doc.entities[0].id, addSegment({0, 0}, {0, 2})};
    answer({"BLOCO", "B", "0;0"}); // B holds an insert of A and a line
    ed->selection.clear();
    // Clears what is drawn but not the definitions, so the counts further down see just what
    // -INSERIR places.
    ed->doc.entities.clear();
    struct Case {
        std::string typed, message;
    };
    // The answers go to one running command, so their order matters: "?" and "C" leave the name
    // prompt up, "B" moves on to the point prompt, and "x" is then refused there as an option. An
    // empty message means that the prompt is checked instead.
    const std::vector<Case> cases = {
        {"?", "Blocos: A, B"}, {"C", "Bloco nao encontrado: C"}, {"B", ""}, {"x", "Opcao invalida."}};
    line("-INSERIR");
    for (const Case& c : cases) {
        line(c.typed);
        if (!c.message.empty()) EXPECT_EQ(lastLine(), c.message) << c.typed;
        else EXPECT_EQ(prompt(), "Ponto de insercao [Escala/Rotacao] <Enter = fim>");
    }
    answer({"e", "0", "E", "-1"}); // 0 ignored, -1 taken and Y back to the same as X
    EXPECT_DOUBLE_EQ(ed->blockInsert->scaleX, -1);
    // A Y scale of 0 stands for the same as X, so these inserts are scaled by -1 both ways.
    EXPECT_DOUBLE_EQ(ed->blockInsert->scaleY, 0);
    EXPECT_EQ(prompt(), "Ponto de insercao [Escala/Rotacao] <Enter = fim>");
    answer({"0;0", "10;0"});
    EXPECT_EQ(entitiesOfTypeCount(kz::EntInsert), 2u);
    // Set while the command is running: it applies from the next point on and leaves the two
    // inserts already placed as they are.
    ed->blockInsert->explode = true;
    size_t undo = ed->undoStack.size();
    answer({"20;0", ""});
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(entitiesOfTypeCount(kz::EntInsert), 2u) << "exploded, nested inserts too";
    // B gives its own line and, through the nested insert, the line of A: 1 + 1 = 2, while the two
    // earlier inserts stay whole.
    EXPECT_EQ(entitiesOfTypeCount(kz::EntLine), 2u);
    EXPECT_EQ(running(), "");
}

TEST_F(Blocks, EditBlockAndAzimuthPromptsAndRefusals) {
    ed->selection = {addSegment({0, 0}, {1, 0})};
    answer({"BLOCO", "A", "0;0"});
    int32_t other = addSegment({5, 5}, {6, 6});
    ed->selection.insert(other); // two objects: the name is asked
    line("EDITARBLOCO");
    EXPECT_EQ(prompt(), "Nome do bloco a editar [? = listar] (ou selecione uma insercao antes)");
    answer({"?", "Z"});
    EXPECT_TRUE(printed("Blocos: A"));
    EXPECT_EQ(lastLine(), "Bloco nao encontrado: Z");
    line("A");
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    line("EDITARAZIMUTE");
    EXPECT_EQ(lastLine(), "Feche o editor atual antes (FECHARBLOCO).");
    ed->switchTab(0);
    ed->selection = {other};
    line("EDITARAZIMUTE");
    EXPECT_TRUE(ed->selection.empty()) << "the pre-selection is taken and cleared";
    // The points are 1e-11 apart, too close to give a direction, and the second point is asked
    // again, so "1.00000001;1" can still answer it.
    answer({"1;1", "1.00000000001;1"});
    EXPECT_EQ(lastLine(), "Pontos coincidentes.");
    line("1.00000001;1");
    EXPECT_EQ(ed->tabStrip.tabs.size(), 3u) << "1e-8 apart is a direction";
}

// Whether a block reaches another through its inserts is asked however deep they nest (a chain of
// eleven blocks, which a look down nine levels missed, so that BLOCO could close a cycle through
// it), and an insert of a name the table does not define yet counts; each block is looked at once.
TEST(BlockTable, ABlockReachesAnotherThroughAnyDepth) {
    kz::Document d;
    for (int i = 0; i < 11; ++i) {
        kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
        // Appended rather than "B" + number: GCC 12 sees a false overlap in the inlined copy.
        ins.text = std::string("B").append(std::to_string(i + 1));
        d.blocks.push_back({std::string("B").append(std::to_string(i)), {0, 0}, {ins}});
    }
    // The constructor takes the block to be reached and the call takes the block to start from. A
    // block counts as reaching itself, so a direct self-insert is covered by the same test.
    EXPECT_TRUE(kz::BlocksReaching(d.blocks, "B0")("B0"));
    EXPECT_TRUE(kz::BlocksReaching(d.blocks, "B9")("B0"));
    EXPECT_TRUE(kz::BlocksReaching(d.blocks, "B10")("B0"));
    EXPECT_TRUE(kz::BlocksReaching(d.blocks, "B11")("B0")) << "B10 inserts B11, which is not defined yet";
    EXPECT_FALSE(kz::BlocksReaching(d.blocks, "B0")("B10"));
    EXPECT_FALSE(kz::BlocksReaching(d.blocks, "B5")("OTHER"));
}

// BLOCO redefining the last block of a long chain with an insert of its first would make the
// chain a cycle: refused, however long the chain.
TEST_F(Blocks, BlocoRefusesACycleThroughALongChain) {
    for (int i = 0; i < 12; ++i) {
        kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
        ins.text = std::string("B").append(std::to_string(i + 1));
        ins.vertices = {{0, 0, 0}};
        kz::setInsertScales(ins, 1, 0);
        ed->doc.blocks.push_back({std::string("B").append(std::to_string(i)), {0, 0}, {ins}});
    }
    kz::Entity top = kz::makeEntity(kz::EntInsert, "0");
    top.text = "B0";
    top.vertices = {{0, 0, 0}};
    kz::setInsertScales(top, 1, 0);
    ed->selection = {ed->doc.addEntity(top).id};
    // B0 already leads to B11, so a B11 holding an insert of B0 would give B0, B1, ..., B11, B0
    // without end.
    answer({"BLOCO", "B11", "0;0"});
    EXPECT_TRUE(printed("A selecao contem o proprio bloco B11."));
    // The chain was pushed straight into the table, so no undo step exists before BLOCO and the
    // refusal must add none.
    EXPECT_TRUE(ed->undoStack.empty());
    ASSERT_NE(kz::findBlock(ed->doc, "B11"), nullptr);
    EXPECT_EQ(kz::findBlock(ed->doc, "B11")->entities[0].text, "B12");
}

} // namespace
} // namespace kztest
