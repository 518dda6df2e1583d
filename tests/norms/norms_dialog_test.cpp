/*
 * Takes the norms dialog from profile to fields and back. makeNormsDialog and fillNormsDialog
 * write a profile into the fields, normsDialogChanged reacts to the edit of one field,
 * readNormsDialog builds a profile from the fields over a base, and applyNormsDialog puts the
 * result into the document. Fields are addressed by fixed positions, so inserting or moving one
 * shifts the indices used throughout. Numbers are shown with a decimal comma.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/norms/norms_dialog.h"
#include "support/editor_session.h"
#include "support/temp_folder.h"

namespace {

using kz::Dialog;
using kz::NormProfile;

TEST(NormsDialog, FieldsTabsAndTheResultLinesOfANewDrawing) {
    const NormProfile p;
    const Dialog d = kz::makeNormsDialog(p);
    EXPECT_EQ(d.title, "Normas do projeto");
    EXPECT_EQ(d.command, "NORMAS");
    EXPECT_EQ(d.width, 600);
    // The counts are asserted before any indexing, so a shorter dialog stops the test here instead
    // of reading past the end.
    ASSERT_EQ(d.fields.size(), 42u);
    ASSERT_EQ(d.tabs.size(), 5u);
    EXPECT_EQ(d.fields[40].tab, 0); // the model tab ends with the marking level
    EXPECT_EQ(d.fields[0].value, "DNIT Classe II - ondulado");
    EXPECT_EQ(d.fields[0].options.back(), "Personalizado");
    EXPECT_EQ(d.fields[3].value, "Aplicar");
    EXPECT_EQ(d.fields[6].value, "70");
    EXPECT_EQ(d.fields[15].value, "8,33");
    EXPECT_EQ(d.fields[16].value, "Rmin 168 m  |  K conv. 20 / conc. 19  |  DVP 90 m");
    // With the default soils the cut reaches only 1.24 of the required 1.40, while the fill passes
    // with 1.55.
    EXPECT_EQ(d.fields[25].value, "corte 1,24  |  aterro 1,55  (minimo 1,40)");
    EXPECT_EQ(d.fields[40].value, "Alerta e critico");
}

TEST(NormsDialog, ReadingTheFields) {
    const NormProfile base;
    Dialog d = kz::makeNormsDialog(base);
    d.fields[6].value = "10"; // below the table: 20 km/h
    d.fields[18].value = "1:1,5";
    d.fields[19].value = "0";   // keeps the base
    d.fields[20].value = "abc"; // keeps the base
    // The three choices of this field stand for marking from severity 1, 2 or 3 upwards.
    d.fields[40].value = "So critico";
    // An empty name is replaced, so a profile read from the dialog still has one.
    d.fields[1].value = "";
    d.fields[29].value = "0,2"; // unit weight raised to 1
    NormProfile p = kz::readNormsDialog(d, base);
    EXPECT_EQ(p.velocidade, 20);
    EXPECT_DOUBLE_EQ(p.corteHv, 1.5);
    EXPECT_DOUBLE_EQ(p.aterroHv, base.aterroHv);
    EXPECT_DOUBLE_EQ(p.alturaBerma, base.alturaBerma);
    EXPECT_EQ(p.marcarAPartir, 3);
    EXPECT_EQ(p.nome, "Personalizado");
    EXPECT_EQ(p.pesoEspecifico, 1);
    // A bare number means horizontal per vertical, the same as the part after the colon in
    // "1:1,5".
    d.fields[18].value = "1,5";
    EXPECT_DOUBLE_EQ(kz::readNormsDialog(d, base).corteHv, 1.5);
    // Ratios have a floor of 0.1, so 0.05 is raised to it.
    d.fields[18].value = "0,05";
    EXPECT_DOUBLE_EQ(kz::readNormsDialog(d, base).corteHv, 0.1);
    // Stored levels beyond the options show the nearest one.
    NormProfile stored;
    stored.marcarAPartir = 0;
    kz::fillNormsDialog(d, stored);
    EXPECT_EQ(d.fields[40].value, "Atencao, alerta e critico");
    stored.marcarAPartir = 9;
    kz::fillNormsDialog(d, stored);
    EXPECT_EQ(d.fields[40].value, "So critico");
    // A renamed profile shows "Personalizado" as its model.
    stored.nome = "Minha empresa";
    kz::fillNormsDialog(d, stored);
    EXPECT_EQ(d.fields[0].value, "Personalizado");
}

// Adds nothing of its own: the editor `ed` and lastLine() come from the base fixture.
class NormsDialogEditor : public kztest::EditorSession {};

TEST_F(NormsDialogEditor, ChangesOfPresetsLevelsAndSoils) {
    const NormProfile base;
    Dialog d = kz::makeNormsDialog(base);
    d.fields[21].value = "Alto";
    d.fields[22].value = "Alto";
    // Setting a value triggers nothing by itself; the handler must be called with the index of the
    // edited field. The call for field 22 also reads field 21, and two high levels give the factor
    // 1.5 in both the field and the result line.
    kz::normsDialogChanged(base, *ed, d, 22);
    EXPECT_EQ(d.fields[23].value, "1,5");
    EXPECT_NE(d.fields[25].value.find("(minimo 1,50)"), std::string::npos);
    // The soil overwrites the cut's numbers only when all three are numbers.
    d.fields[27].value = "";
    d.fields[26].value = "Areia compacta";
    kz::normsDialogChanged(base, *ed, d, 26);
    EXPECT_EQ(d.fields[27].value, "");
    d.fields[27].value = "15";
    kz::normsDialogChanged(base, *ed, d, 26);
    // Compact sand brings cohesion 0, friction angle 33 and unit weight 19, in the order in which
    // soilParams returns them.
    EXPECT_EQ(d.fields[27].value, "0");
    EXPECT_EQ(d.fields[28].value, "33");
    EXPECT_EQ(d.fields[29].value, "19");
    // Picking a preset fills every profile field; "Personalizado" leaves them.
    d.fields[6].value = "33";
    d.fields[0].value = "Personalizado";
    kz::normsDialogChanged(base, *ed, d, 0);
    EXPECT_EQ(d.fields[6].value, "33");
    d.fields[0].value = "DNIT Classe II - ondulado";
    kz::normsDialogChanged(base, *ed, d, 0);
    EXPECT_EQ(d.fields[6].value, "70");
}

TEST_F(NormsDialogEditor, AProfileFileIsReadIntoTheFields) {
    kztest::TempFolder dir;
    const std::string path = dir / "empresa.kzn";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the dialog reads it.
    std::ofstream(path) << "nome=Empresa X\nvelocidade=90\n";
    const NormProfile base;
    Dialog d = kz::makeNormsDialog(base);
    d.fields[2].value = path;
    kz::normsDialogChanged(base, *ed, d, 2);
    EXPECT_EQ(lastLine(), "Perfil lido: Empresa X (confirme com OK).");
    EXPECT_EQ(d.fields[1].value, "Empresa X");
    EXPECT_EQ(d.fields[6].value, "90");
    EXPECT_EQ(ed->doc.norm.nome, base.nome); // the drawing changes only on OK
    d.fields[2].value = dir / "nada.kzn";
    kz::normsDialogChanged(base, *ed, d, 2);
    EXPECT_EQ(lastLine(), "Arquivo de normas nao reconhecido.");
}

TEST_F(NormsDialogEditor, OkAppliesInOneUndoStep) {
    Dialog d = kz::makeNormsDialog(ed->doc.norm);
    d.fields[6].value = "10";
    // Taken just before applying, so the difference counts only the steps that applying adds.
    const size_t undo = ed->undoStack.size();
    kz::applyNormsDialog(*ed, d);
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(ed->doc.norm.velocidade, 20);
    EXPECT_EQ(lastLine(), "Perfil de normas: DNIT Classe II - ondulado.");
    // This choice makes applying run the project check as well.
    d.fields[3].value = "Aplicar e verificar o projeto";
    kz::applyNormsDialog(*ed, d);
    bool verified = false;
    // The whole history is searched because the check's line need not be the last one; rfind from
    // position 0 is a prefix test.
    for (const std::string& l : ed->history) verified = verified || l.rfind("VERIFICARPROJETO (", 0) == 0;
    EXPECT_TRUE(verified);
}

} // namespace
