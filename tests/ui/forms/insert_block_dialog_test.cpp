/*
 * Drives the block insertion dialog through a real editor: a test opens it, writes text into its
 * fields by index, sends "dlg:ok" or "dlg:cancel", and then reads the editor's settings, history,
 * active command and entities. An accepted OK stores the values in ed->blockInsert and starts the
 * dashed command, which then takes its points from submitLine. The fixture shares one editor and
 * one host per test, and the field order (block, X scale, Y scale, rotation, explode, file) is
 * what the index numbers rely on. The last test calls the preview callback directly and checks the
 * recorded drawing operations.
 */
#include "core/commands/blocks/insert_settings.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "core/paint/recording_painter.h"
#include "core/ui/theme/ui_theme.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "support/temp_folder.h"

namespace kz::test {
namespace {

// The dialog opened last. At least one must be open, and the reference is good only until that
// dialog is closed, so call it again after each reopening.
Dialog& top(Editor& ed) { return *ed.dialogs.back(); }

// A one-line entity on layer "0", used as the smallest possible block content.
Entity segment(Vec2 a, Vec2 b) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {toVec3(a), toVec3(b)};
    return e;
}

// The editor holds a plain pointer to the host, so the host is declared first and TearDown
// destroys the editor before anything else. Process-wide state is reset on both sides, so settings
// left by one test can't reach the next.
class InsertDialog : public ::testing::Test {
protected:
    Host host;
    std::unique_ptr<Editor> ed;
    void SetUp() override {
        resetProcessState();
        ed = panelEditor();
        ed->host = &host;
    }
    void TearDown() override {
        ed.reset();
        resetProcessState();
    }
    // Writes straight to the block table with no command involved, so neither history nor undo is
    // touched. The order of the calls is the order of the dialog's options.
    void addBlock(const std::string& name, std::vector<Entity> entities, Vec2 base = {0, 0}) {
        ed->doc.blocks.push_back(BlockDef{name, base, std::move(entities)});
    }
    // The pointers lead into the document's own entities. Collect them again after each insertion
    // instead of keeping them.
    std::vector<const Entity*> inserts() const {
        std::vector<const Entity*> out;
        for (const Entity& e : ed->doc.entities.items())
            if (e.type == EntInsert) out.push_back(&e);
        return out;
    }
};

TEST_F(InsertDialog, TypedInserirOpensTheDialogWithTheCurrentSettings) {
    addBlock("PORTA", {segment({0, 0}, {1, 0})});
    addBlock("JANELA", {segment({0, 0}, {0, 1})});
    ed->blockInsert->lastBlock = "JANELA";
    ed->blockInsert->scaleX = 2.5;
    ed->blockInsert->rotation = 30;
    ed->blockInsert->explode = true;
    ed->runCommand("INSERIR");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->lastCommand, "INSERIR");
    EXPECT_EQ(ed->activeCommand, nullptr);
    const Dialog& d = top(*ed);
    EXPECT_EQ(d.title, "Inserir bloco");
    EXPECT_EQ(d.command, "INSERIR");
    EXPECT_EQ(d.width, 560);
    EXPECT_EQ(d.okLabel, "Inserir");
    EXPECT_EQ(d.subtitle, "2 bloco(s) no desenho");
    ASSERT_EQ(d.fields.size(), 6u);
    // Values are shown as the user would type them: a decimal comma (2.5 becomes "2,5"), degrees
    // for the rotation and "1" for a ticked box. The file field starts empty.
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"Bloco", "JANELA"},          {"Escala X", "2,5"},       {"Escala Y (0 = igual a X)", "0"},
        {"Rotacao (graus)", "30"}, {"Explodir ao inserir", "1"}, {"Ou importar arquivo como bloco", ""}};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(d.fields[i].label, shown[i].first);
        EXPECT_EQ(d.fields[i].value, shown[i].second) << shown[i].first;
    }
    EXPECT_EQ(d.fields[0].options, (std::vector<std::string>{"PORTA", "JANELA"}));
    EXPECT_EQ(d.fields[4].kind, DialogField::kCheck);
    EXPECT_EQ(d.fields[5].kind, DialogField::kFile);
    EXPECT_EQ(d.fields[5].options, (std::vector<std::string>{"Desenhos (*.kzd;*.dxf)|*.kzd;*.dxf|Todos (*.*)|*.*"}));
    ed->dialogAction("dlg:cancel");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_DOUBLE_EQ(ed->blockInsert->scaleX, 2.5) << "cancel changes nothing";

    // A purged last block: the first of the table is proposed.
    ed->blockInsert->lastBlock = "SUMIU";
    ed->openInsertDialog();
    EXPECT_EQ(top(*ed).fields[0].value, "PORTA");
}

TEST_F(InsertDialog, OkStoresTheSettingsAndLeavesTheUserAtTheInsertionPoint) {
    addBlock("PORTA", {segment({0, 0}, {1, 0})});
    // The three texts typed into the form, then the numbers the settings must hold after an
    // accepted OK. Y is stored as typed: 0 stays 0 in the settings although the form reads it as
    // "same as X".
    struct Case {
        std::string scaleX, scaleY, rotation;
        double x, y, rot;
    };
    const Case cases[] = {
        {"2", "3", "45", 2, 3, 45},
        {"0", "-2", "abc", 1, 0, 0}, // a word is refused: the form stays open, its field marked
        {"x", "1,5", "12,5", 1, 1.5, 12.5},
        {"-1", "0", "-90", -1, 0, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleX + " " + c.scaleY + " " + c.rotation);
        // An accepted row leaves the insertion command waiting for a point, so it is ended here
        // before the next row opens its form.
        ed->cancelCommand();
        ed->openInsertDialog();
        Dialog& d = top(*ed);
        d.fields[1].value = c.scaleX;
        d.fields[2].value = c.scaleY;
        d.fields[3].value = c.rotation;
        d.fields[4].value = "0";
        ed->dialogAction("dlg:ok");
        // A form still open after OK means a refusal. "abc" must mark field 3 (rotation) and "x"
        // field 1 (X scale); the form is then dropped by hand so that the next row starts with no
        // dialog open.
        if (!ed->dialogs.empty()) {
            const bool refused = c.rotation == "abc" || c.scaleX == "x";
            EXPECT_TRUE(refused);
            EXPECT_TRUE(top(*ed).fields[c.rotation == "abc" ? 3 : 1].invalid);
            ed->dialogs.clear();
            continue;
        }
        EXPECT_TRUE(ed->dialogs.empty());
        EXPECT_DOUBLE_EQ(ed->blockInsert->scaleX, c.x);
        EXPECT_DOUBLE_EQ(ed->blockInsert->scaleY, c.y);
        EXPECT_DOUBLE_EQ(ed->blockInsert->rotation, c.rot);
        EXPECT_FALSE(ed->blockInsert->explode);
        EXPECT_EQ(ed->blockInsert->lastBlock, "PORTA");
        ASSERT_NE(ed->activeCommand, nullptr);
        EXPECT_EQ(ed->activeCommand->prompt, "Ponto de insercao [Escala/Rotacao] <Enter = fim>");
    }
    // The dialog works by running the dashed command and answering its first prompt, so the echo
    // of the command is the line before the last and the block name is the last.
    ASSERT_GE(ed->history.size(), 2u);
    EXPECT_EQ(ed->history[ed->history.size() - 2], "Comando: -INSERIR") << "then the name answered";
    // The last row's command is still active, since the loop cancels only at the start of a row.
    // Two points give two inserts and the empty line ends the command.
    ed->submitLine("10;20");
    ed->submitLine("30;40");
    ed->submitLine("");
    ASSERT_EQ(inserts().size(), 2u);
    // These are the values of the last row: X scale -1, and a rotation typed as -90 degrees but
    // kept in radians on the entity, hence -pi/2.
    EXPECT_DOUBLE_EQ(insertScaleX(*inserts()[1]), -1);
    EXPECT_NEAR(inserts()[1]->rotation, -kPi / 2, 1e-12);

    // The explode option: the block's content goes in, no insert.
    ed->openInsertDialog();
    top(*ed).fields[4].value = "1";
    ed->dialogAction("dlg:ok");
    ed->submitLine("0;0");
    ed->submitLine("");
    // The two earlier inserts plus the single line of PORTA make 3 entities.
    EXPECT_EQ(inserts().size(), 2u);
    EXPECT_EQ(ed->doc.entities.size(), 3u);
}

TEST_F(InsertDialog, WithoutBlocksOnlyAFileCanBeInserted) {
    ed->openInsertDialog();
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "Nenhum bloco no desenho - crie com BLOCO ou importe um arquivo abaixo");
    EXPECT_EQ(d.fields[0].options, (std::vector<std::string>{"(nenhum)"}));
    EXPECT_EQ(d.fields[0].value, "(nenhum)");
    // Changed after the form was built, so its X field still holds the older value. If OK copied
    // the fields before checking the block, this 3 would be overwritten.
    ed->blockInsert->scaleX = 3;
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->history.back(), "Escolha um bloco.");
    EXPECT_EQ(ed->activeCommand, nullptr);
    EXPECT_DOUBLE_EQ(ed->blockInsert->scaleX, 3) << "the settings stay";

    // A drawing file given: it becomes the block that is inserted, whatever the choice says.
    const kztest::TempFolder dir;
    Document file;
    file.entities.push_back(segment({100, 200}, {110, 200}));
    std::string error;
    // The block takes the file's name without its extension: "poste.kzd" becomes "poste".
    const std::string path = dir / "poste.kzd";
    ASSERT_TRUE(saveKZD(file, path, error)) << error;
    ed->openInsertDialog();
    top(*ed).fields[5].value = path;
    ed->dialogAction("dlg:ok");
    EXPECT_NE(findBlock(ed->doc, "poste"), nullptr);
    EXPECT_EQ(ed->blockInsert->lastBlock, "poste");
    ASSERT_NE(ed->activeCommand, nullptr);
    ed->submitLine("0;0");
    ed->submitLine("");
    ASSERT_EQ(inserts().size(), 1u);
    EXPECT_EQ(inserts()[0]->text, "poste");

    // A file that cannot be read stops at its message, with no command and no block.
    ed->openInsertDialog();
    top(*ed).fields[5].value = dir / "falta.kzd";
    ed->dialogAction("dlg:ok");
    // rfind with position 0 can match only at the start, so this checks that the last line begins
    // with "; " without fixing the rest of the message.
    EXPECT_EQ(ed->history.back().rfind("; ", 0), 0u);
    EXPECT_EQ(ed->activeCommand, nullptr);
    EXPECT_EQ(findBlock(ed->doc, "falta"), nullptr);
}

TEST_F(InsertDialog, ScriptsAndTheDashFormReachTheCommandLine) {
    addBlock("PORTA", {segment({0, 0}, {1, 0})});
    // The dash asks for the command line even though a host is present. Both routes must end at
    // the same first prompt.
    ed->runCommand("-INSERIR");
    EXPECT_TRUE(ed->dialogs.empty());
    ASSERT_NE(ed->activeCommand, nullptr);
    EXPECT_EQ(ed->activeCommand->prompt, "Nome do bloco [? = listar]");
    ed->cancelCommand();
    ed->host = nullptr; // nobody to show a dialog: the command line asks
    ed->runCommand("INSERIR");
    EXPECT_TRUE(ed->dialogs.empty());
    ASSERT_NE(ed->activeCommand, nullptr);
    EXPECT_EQ(ed->activeCommand->prompt, "Nome do bloco [? = listar]");
    ed->cancelCommand();
}

TEST_F(InsertDialog, PreviewFitsTheChosenBlockAndCountsItsUses) {
    // 40 wide and 10 tall around (20, 5): the width decides the scale in a wide area.
    addBlock("MURO", {segment({0, 0}, {40, 0}), segment({40, 0}, {40, 10})});
    addBlock("PINO", {segment({3, 3}, {3, 3})}); // a box of no size
    Entity ins = makeEntity(EntInsert, "0");
    ins.text = "MURO";
    ins.vertices = {{0, 0, 0}};
    setInsertScales(ins, 1, 0);
    ed->doc.addEntity(ins);
    ed->makeCurrent();
    ed->blockInsert->lastBlock = "MURO";
    ed->openInsertDialog();
    Dialog& d = top(*ed);
    ASSERT_TRUE(d.preview);
    FixedMetric metric;
    RecPainter p(metric);
    // The area is x 100, y 500, 400 wide and 36 high. The dialog itself is passed in, so the
    // preview follows the field's current value and not lastBlock.
    d.preview(*ed, p, d, 100, 500, 400, 36);
    const RecPainter::Op* label = findText(p, "MURO  -  2 objeto(s), 1 insercao(oes)");
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->a, 330);
    EXPECT_EQ(label->color, uiPalette().textSecondary);
    std::vector<const RecPainter::Op*> lines;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kLine) lines.push_back(&op);
    ASSERT_EQ(lines.size(), 2u);
    const double s = std::min(24.0 / 10, 204.0 / 40); // 2.4: the height limits in a 36-pixel strip
    // With s = 2.4 the 40-unit base line runs from 210 - 48 = 162 to 210 + 48 = 258. The box
    // centre lies at (210, 518), and the base, 5 units under it in the drawing, lands at 518 + 12
    // = 530 because screen y grows downwards.
    EXPECT_NEAR(lines[0]->a, 210 - 20 * s, 1e-9);
    EXPECT_NEAR(lines[0]->c, 210 + 20 * s, 1e-9);
    EXPECT_NEAR(lines[0]->b, 518 + 5 * s, 1e-9);

    // Choosing another block redraws it; a point-like block does not divide by zero.
    d.fields[0].value = "PINO";
    // A fresh painter, so the operations of the first drawing aren't counted with these.
    RecPainter q(metric);
    d.preview(*ed, q, d, 100, 500, 400, 36);
    EXPECT_NE(findText(q, "PINO  -  1 objeto(s), 0 insercao(oes)"), nullptr);
    for (const RecPainter::Op& op : q.ops())
        if (op.kind == RecPainter::kLine) {
            EXPECT_TRUE(std::isfinite(op.a) && std::isfinite(op.b));
            // Both ends of PINO's line are the centre of its own box, so they fall on the middle
            // of the preview whatever scale is used.
            EXPECT_NEAR(op.a, 210, 1e-9);
        }
    // The placeholder names no block, so not even the label is drawn.
    d.fields[0].value = "(nenhum)";
    RecPainter none(metric);
    d.preview(*ed, none, d, 100, 500, 400, 36);
    EXPECT_TRUE(none.ops().empty());
}

} // namespace
} // namespace kz::test
