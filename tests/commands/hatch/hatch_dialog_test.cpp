// The hatch dialog: its fields in new and edit mode, what OK stores, and the swatch.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/paint/recording_painter.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;
using Loops = std::vector<std::vector<kz::Vec2>>;

// The tests reach a dialog through the editor's dialog stack: they open it, write strings into its
// fields by index, and accept it with ok(). The field indexes are therefore part of what is
// tested; a field inserted in the middle shifts the ones after it.
class HatchDialog : public CommandSession {
protected:
    kz::Dialog& top() { return *ed->dialogs.back(); }
    // Takes the dialog off the stack before running its callback, so onOk sees the stack without
    // it, while the local pointer keeps the dialog alive until the callback returns. At least one
    // dialog must be open.
    void ok() {
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    const Loops square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
};

// Id 0 opens the dialog for a new hatch. The odd values typed here are brought into range on OK
// rather than refused.
TEST_F(HatchDialog, NewModeStoresTheSettingsAndStartsHatching) {
    kz::openHatchDialogFor(*ed, 0);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    kz::Dialog& d = top();
    EXPECT_EQ(d.title, "Hachura");
    EXPECT_EQ(d.okLabel, "Clicar areas");
    EXPECT_EQ(d.width, 640);
    ASSERT_EQ(d.fields.size(), 11u);
    EXPECT_EQ(d.fields[0].value, "ANSI31");
    EXPECT_EQ(d.fields[0].options.size(), kz::patternLibrary().size());
    EXPECT_EQ(d.fields[7].value, "(camada atual)");
    EXPECT_EQ(d.fields[9].options[0], "Padroes de hachura (*.pat)|*.pat|Todos (*.*)|*.*");
    d.fields[0].value = "net";
    d.fields[1].value = "-3";   // negative: automatic
    // A decimal comma is accepted: "12,5" is stored as 12.5.
    d.fields[2].value = "12,5";
    d.fields[3].value = "0";    // not above 0: 1
    d.fields[5].value = "150";  // at most 90
    d.fields[6].value = "0";    // automatic colour is ByLayer, never 0
    d.fields[10].value = "Selecionar objetos fechados";
    ok();
    const kz::HatchDefaults& h = ed->doc.hatchDefaults;
    EXPECT_EQ(h.pattern, "NET");
    EXPECT_EQ(h.scale, 0);
    EXPECT_DOUBLE_EQ(h.angle, 12.5);
    EXPECT_EQ(h.spacing, 1);
    EXPECT_EQ(h.transparency, 90);
    EXPECT_EQ(h.color, 256);
    // The "(camada atual)" entry is stored as an empty layer name.
    EXPECT_TRUE(h.layer.empty());
    EXPECT_EQ(running(), "HACHURA");
    EXPECT_EQ(prompt(), "Selecione polilinhas fechadas / circulos (Enter = criar)");
}

TEST_F(HatchDialog, EditModeRewritesTheHatchInOneUndoStep) {
    // The last argument is the style checked below, and it is what turns the title into MPOLIGONO.
    const int32_t id = kz::createHatch(*ed, square, 1);
    ed->doc.ensureLayer("OUTRA", 3);
    kz::openHatchDialogFor(*ed, id);
    kz::Dialog& d = top();
    EXPECT_EQ(d.title, "Editar MPOLIGONO");
    EXPECT_EQ(d.subtitle, "Area 100,000 m2  -  1 contorno(s)");
    EXPECT_EQ(d.okLabel, "Aplicar");
    ASSERT_EQ(d.fields.size(), 10u); // no mode
    EXPECT_EQ(d.fields[0].value, "SOLID");
    EXPECT_EQ(d.fields[5].value, "65");
    // The hatch entity keeps its pattern name in text, its scale in height and its transparency in
    // radius, which is where the checks after OK look.
    d.fields[0].value = "xyz"; // unknown: ANSI31
    d.fields[1].value = "0";   // automatic at once, never 0
    // The lower end of the transparency range: -5 becomes 0, as 150 became 90 for a new hatch.
    d.fields[5].value = "-5";
    d.fields[6].value = "texto";
    const size_t undo = ed->undoStack.size();
    ok();
    const Entity& e = *ed->doc.findEntity(id);
    EXPECT_EQ(e.text, "ANSI31");
    EXPECT_DOUBLE_EQ(e.height, 10);
    EXPECT_EQ(e.radius, 0);
    EXPECT_EQ(e.color, 256);
    EXPECT_EQ(e.style, 1); // still a multi-polygon
    EXPECT_EQ(e.layer, "0"); // "(camada atual)" is not the hatch's layer: kept
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(lastLine(), "Hachura atualizada (ANSI31).");
}

TEST_F(HatchDialog, APatFileLoadsBeforeItsPatternIsRead) {
    kztest::TempFolder dir;
    const std::string path = (dir.path() / "meus.pat").string();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the dialog reads it.
    std::ofstream(path, std::ios::binary) << "*XADREZ, meu\n0,0,0,0,1,1,-1\n";
    kz::openHatchDialogFor(*ed, 0);
    top().fields[9].value = path;
    // The library has no such name. If the pattern were looked up before the file was loaded, it
    // would fall back to ANSI31 as "xyz" does in edit mode.
    top().fields[0].value = "XADREZ";
    ok();
    EXPECT_EQ(ed->doc.hatchDefaults.pattern, "XADREZ");
    EXPECT_TRUE(printedSince(0, "1 padrao(oes) carregado(s) de " + path + "."));
    ASSERT_EQ(kz::drawingPatterns(ed->doc).size(), 1u);
    EXPECT_EQ(kz::findPattern("XADREZ"), nullptr); // the drawing's, not the program's
    // The next opening lists it.
    ed->activeCommand.reset();
    kz::openHatchDialogFor(*ed, 0);
    EXPECT_EQ(top().fields[0].options.back(), "XADREZ");
}

// A .pat file that redefines ANSI31 replaces it for this drawing: its ANSI31 hatches are drawn
// with the file's lines; another drawing keeps the program's.
TEST_F(HatchDialog, APatFileRedefinesALibraryPatternForThisDrawing) {
    kztest::TempFolder dir;
    const std::string path = (dir.path() / "iso.pat").string();
    std::ofstream(path, std::ios::binary) << "*ANSI31, ISO\n45,0,0,0,3.175\n";
    Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.text = "ANSI31";
    h.loops = square;
    const int32_t id = addEntity(h);
    kz::openHatchDialogFor(*ed, 0);
    top().fields[9].value = path;
    // The pattern field is left at its ANSI31 default; only the file is given.
    ok();
    EXPECT_TRUE(printedSince(0, "1 padrao(oes) carregado(s) de " + path + "."));
    ASSERT_EQ(kz::hatchLines(*ed->doc.findEntity(id), &ed->doc).size(), 1u);
    EXPECT_DOUBLE_EQ(kz::hatchLines(*ed->doc.findEntity(id), &ed->doc)[0].deltaY, 3.175 * 2.5); // at its scale
    // A document that loaded no file. Both spacings carry the same factor of 2.5, so only the
    // pattern's own spacing differs: 3.175 * 2.5 = 7.9375 here against 0.125 * 2.5 = 0.3125 there.
    const kz::Document other;
    EXPECT_DOUBLE_EQ(kz::hatchLines(h, &other)[0].deltaY, 0.125 * 2.5);
    EXPECT_DOUBLE_EQ(kz::findPattern("ANSI31")->lines[0].deltaY, 0.125);
}

TEST_F(HatchDialog, TheSwatchPutsTheDensestFamilySevenPixelsApart) {
    kz::openHatchDialogFor(*ed, 0);
    kz::Dialog& d = top();
    d.fields[0].value = "USER";
    d.fields[3].value = "55"; // spacing plays no part in the swatch
    MeasurePainter m;
    kz::RecPainter r(m);
    d.preview(*ed, r, d, 0, 0, 600, 86);
    std::vector<double> ys;
    for (const kz::RecPainter::Op& op : r.ops())
        if (op.kind == kz::RecPainter::kLine) ys.push_back(op.b);
    // Stops the test before ys[0] and ys[1] are read from a vector that is too short.
    ASSERT_GE(ys.size(), 5u);
    EXPECT_NEAR(ys[1] - ys[0], 7, 1e-9);
    bool label = false;
    // Each text operation overwrites the flag, so the label has to be the last text drawn.
    for (const kz::RecPainter::Op& op : r.ops())
        if (op.kind == kz::RecPainter::kText) label = op.text == "USER  -  Definido pelo usuario (espacamento/angulo)";
    EXPECT_TRUE(label);
}

} // namespace
} // namespace kztest
