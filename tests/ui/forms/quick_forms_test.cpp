/*
 * Tests the forms that stand in front of typed commands. A form either sets values directly (label
 * height, 3D exaggeration) or runs the dashed command and feeds it answers, which may stay in
 * ed->answerQueue until the user clicks a point or an axis. The tests fill fields by index, press
 * OK, and look at the queue, the history and the document. Forms are opened with openFormDialog
 * where the typed command isn't the subject, so most tests need no host.
 */
#include "core/commands/api/dialog.h"
#include "core/commands/shell/command_shell.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/point_group.h"
#include "core/host/host.h"
#include "core/ui/forms/quick_forms.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "support/temp_folder.h"

namespace kz::test {
namespace {

using Answers = std::vector<std::string>;

Dialog& top(Editor& ed) { return *ed.dialogs.back(); }

// Searches the whole history for an exact line, for messages that other output may follow. Tests
// use history.back() when the line must be the last one.
bool printed(const Editor& ed, const std::string& line) {
    for (const std::string& l : ed.history)
        if (l == line) return true;
    return false;
}

TEST(QuickForms, TheTenCommandsHaveForms) {
    for (const char* name : {"CURVAS", "SUPERFICIE", "IMPPONTOS", "EXAGERO3D", "ROTULO", "SECOES", "VOLUME", "TEXTO",
                             "ALINHAMENTO", "TORRES"})
        EXPECT_TRUE(isFormCommand(name)) << name;
    // The name must match whole and in upper case: a dash in front, lower case, a missing last
    // letter or an empty name all fail.
    for (const char* name : {"-SECOES", "secoes", "SECOE", "LINHA", ""}) EXPECT_FALSE(isFormCommand(name)) << name;
}

TEST(QuickForms, TypingTheCommandOpensTheFormAndTheDashFormPrompts) {
    auto ed = panelEditor();
    Host host;
    ed->host = &host;
    ed->runCommand("ROTULO");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top(*ed).title, "Rotulos topograficos");
    EXPECT_EQ(ed->lastCommand, "ROTULO");
    ed->dialogAction("dlg:cancel");
    ed->runCommand("-ROTULO");
    EXPECT_TRUE(ed->dialogs.empty());
    ed->cancelCommand();
    // The host is destroyed before the editor, being declared later, so the editor must let go of
    // it here.
    ed->host = nullptr;
}

TEST(QuickForms, PreconditionsPrintAndOpenNothing) {
    auto ed = panelEditor();
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"CURVAS", "Nenhuma superficie. Use SUPERFICIE."},
                 {"SECOES", "Precisa de eixo e superficie."},
                 {"VOLUME", "Precisa de eixo e superficie."},
                 {"TORRES", "Crie o eixo da LT com ALINHAMENTO."}};
    // The new editor has no surface and no axis, so each form stops at its message before a dialog
    // is made.
    for (const Case& c : cases) {
        ed->openFormDialog(c.name);
        EXPECT_TRUE(ed->dialogs.empty()) << c.name;
        EXPECT_EQ(ed->history.back(), c.message);
    }
    // A command without a form is ignored and doesn't open an empty dialog.
    ed->openFormDialog("LINHA");
    EXPECT_TRUE(ed->dialogs.empty());
}

// The list is split at each bar, the pieces are trimmed and blank ones dropped, so "  T1,0 |  |
// T2,20+0  " gives two towers. A file adds one answer beginning with "ARQ ". The closing empty
// answer is there even for an empty list, and a blank piece must not get through because it would
// look like that end.
TEST(QuickForms, TowerListsBecomeTrimmedAnswers) {
    EXPECT_EQ(towerAnswers("  T1,0 |  | T2,20+0  ", ""), (Answers{"T1,0", "T2,20+0", ""}));
    EXPECT_EQ(towerAnswers("T1,0", "c:\\lt\\torres.txt"), (Answers{"T1,0", "ARQ c:\\lt\\torres.txt", ""}));
    EXPECT_EQ(towerAnswers("", ""), (Answers{""}));
}

TEST(QuickForms, LabelHeightAndExaggerationAreSetDirectly) {
    auto ed = panelEditor();
    ed->doc.labelHeight = 2;
    // Zero, a negative number and a word must each leave the height at 2.
    for (const char* typed : {"0", "-1", "x"}) {
        ed->openFormDialog("ROTULO");
        top(*ed).fields[0].value = typed;
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(ed->doc.labelHeight, 2) << typed;
    }
    ed->openFormDialog("TEXTO");
    EXPECT_EQ(top(*ed).fields[1].value, "3");
    ed->dialogAction("dlg:cancel");

    ed->cam3dExaggeration = 2;
    ed->openFormDialog("EXAGERO3D");
    top(*ed).fields[0].value = "0";
    top(*ed).fields[1].value = "NE";
    ed->dialogAction("dlg:ok");
    // An exaggeration is above 0: 0 is refused with its range, the form kept open on it and the
    // view left as it was.
    EXPECT_EQ(ed->cam3dExaggeration, 2);
    EXPECT_FALSE(ed->view3dActive);
    EXPECT_TRUE(top(*ed).fields[0].invalid);
    EXPECT_EQ(ed->history.back(),
              "Valor fora do intervalo em \"Exagero vertical\": 0 (maior que 0 e menor que 10 000 000 000).");
    // The refused form is still the open one and "NE" is still in its second field, so only the
    // exaggeration is typed again.
    top(*ed).fields[0].value = "2";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->cam3dExaggeration, 2);
    EXPECT_TRUE(ed->view3dActive);
    // The direction NE becomes a yaw of 45 degrees, pi / 4 in radians.
    EXPECT_NEAR(ed->cam3dYaw, 3.14159265358979323846 / 4, 1e-12);
    // Changing the view is not an edit of the drawing, and the refused label heights changed
    // nothing, so there is no undo step.
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST(QuickForms, SectionsQueueTheirAnswersForTheAlignmentClick) {
    auto ed = panelEditor();
    ed->doc.surfaces.push_back(Surface{});
    // With two axes the form can't tell which one is meant, so the subtitle asks for a click and
    // the answers wait in the queue until then. With a single axis, further down, the subtitle
    // names it instead.
    ed->doc.alignments.resize(2);
    ed->openFormDialog("VOLUME");
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "Apos OK, clique sobre o eixo desejado");
    EXPECT_EQ(d.okLabel, "Calcular");
    ASSERT_EQ(d.fields.size(), 7u);
    EXPECT_EQ(d.fields[4].value, "2");
    ed->dialogAction("dlg:ok");
    ASSERT_TRUE(ed->activeCommand);
    // No answer for the insertion point: the command waits there for the user's click or point.
    EXPECT_EQ(Answers(ed->answerQueue.begin(), ed->answerQueue.end()), (Answers{"20", "30", "7", "2", "1", "1,5"}));
    ed->cancelCommand();

    ed->doc.alignments.resize(1);
    ed->doc.alignments[0].name = "EIXO-A";
    ed->openFormDialog("SECOES");
    EXPECT_EQ(top(*ed).subtitle, "Eixo EIXO-A");
    EXPECT_EQ(top(*ed).fields.size(), 7u);
    ed->dialogAction("dlg:cancel");
}

TEST(QuickForms, ContourFormSetsTheStyleSwitchesAndRunsTheCommand) {
    auto ed = panelEditor();
    Surface s;
    s.styleName = "Padrao";
    ed->doc.surfaces.push_back(s);
    if (!ed->doc.findSurfaceStyle("Padrao")) ed->doc.surfaceStyles.push_back(SurfaceStyle{});
    ed->openFormDialog("CURVAS");
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "Superficie TN  -  altera o estilo \"Padrao\"");
    // Field 3 switches the triangles on and field 4 the contours off. Both the style and the
    // surface carry these switches, so both are checked.
    d.fields[3].value = "1";
    d.fields[4].value = "0";
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->doc.findSurfaceStyle("Padrao")->showTriangles);
    EXPECT_TRUE(ed->doc.surfaces[0].showTriangles);
    EXPECT_FALSE(ed->doc.findSurfaceStyle("Padrao")->showContours);
    EXPECT_FALSE(ed->doc.surfaces[0].showContours) << "the form's switch wins over the command's";
    // The contour command really ran. The contours being off afterwards therefore shows that the
    // form's choice is what remains once the command has done its work.
    EXPECT_TRUE(printed(*ed, "Comando: -CURVAS"));
}

TEST(QuickForms, TextWaitsForTheInsertionClickWithItsAnswers) {
    auto ed = panelEditor();
    ed->openFormDialog("TEXTO");
    ed->dialogAction("dlg:ok"); // empty content: nothing runs
    EXPECT_FALSE(ed->activeCommand);
    ed->openFormDialog("TEXTO");
    top(*ed).fields[0].value = "Marco";
    ed->dialogAction("dlg:ok");
    // The command is active but has used none of its answers: the insertion point comes first and
    // is left to the user. The queue ends with an empty answer after the text.
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(Answers(ed->answerQueue.begin(), ed->answerQueue.end()), (Answers{"2,25", "0", "Marco", ""}));
    EXPECT_TRUE(printed(*ed, "(valores da janela serao aplicados apos o primeiro clique)"));
    ed->cancelCommand();
}

TEST(QuickForms, ImportFeedsTheCommandGroupsThePointsAndBuildsTheSurface) {
    const kztest::TempFolder folder;
    // Two dots in the name on purpose: only the last extension is cut, so the group must be called
    // "levantamento.final".
    const std::string path = folder / "levantamento.final.txt";
    {
        // The inner block closes the stream, so the lines are on disk before the import reads
        // them.
        std::ofstream f(path);
        f << "1;1000;2000;100;A\n2;1010;2000;101;B\n3;1000;2010;102;C\n4;1010;2010;103;D\n";
    }
    auto ed = panelEditor();
    ed->openFormDialog("IMPPONTOS");
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->history.back(), "Informe o arquivo.");

    ed->openFormDialog("IMPPONTOS");
    EXPECT_EQ(top(*ed).fields[3].value, "+ Novo grupo com o nome do arquivo");
    top(*ed).fields[0].value = path;
    ed->dialogAction("dlg:ok");
    // Numbered lines of four numbers read whole with the number and without: the form asks which,
    // its other answers kept, nothing imported yet.
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_TRUE(ed->doc.points.empty());
    EXPECT_EQ(top(*ed).fields[0].value, path);
    EXPECT_EQ(top(*ed).fields[1].options, (std::vector<std::string>{"PNEZD", "NEZD"}));
    EXPECT_EQ(top(*ed).fields[1].value, "");
    EXPECT_EQ(top(*ed).subtitle,
              "Escolha o formato: as linhas se leem inteiras em PNEZD e em NEZD (veja a linha de comando)");
    // OK with the format still empty must not pick one. In the first line "1" is a point number
    // under PNEZD but a coordinate under NEZD, so a silent choice could misplace all the points.
    ed->dialogAction("dlg:ok");
    ASSERT_EQ(ed->dialogs.size(), 1u) << "no format chosen: asked again";
    top(*ed).fields[1].value = "PNEZD";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.points.size(), 4u);
    bool grouped = false;
    for (const PointGroup& g : ed->doc.pointGroups)
        if (g.name == "levantamento.final") grouped = true;
    EXPECT_TRUE(grouped);
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    EXPECT_EQ(ed->doc.surfaces[0].name, "TN");
    // The import and the surface both ran to their end on the form's answers, with no prompt left
    // open.
    EXPECT_FALSE(ed->activeCommand);
}

TEST(QuickForms, ImportIntoNoGroupAndAFileWithoutPointsMakeNoGroup) {
    const kztest::TempFolder folder;
    const std::string path = folder / "pontos_sem_grupo.txt";
    {
        std::ofstream f(path);
        f << "1;1000;2000;100;A\n2;1010;2000;101;B\n3;1000;2010;102;C\n";
    }
    const std::string empty = folder / "vazio.txt";
    { std::ofstream f(empty); }
    auto ed = panelEditor();
    ed->openFormDialog("IMPPONTOS");
    top(*ed).fields[0].value = path;
    top(*ed).fields[1].value = "PNEZD";
    // "0" unticks the surface, which is why the document has none after this import. The group is
    // declined in the next field.
    top(*ed).fields[2].value = "0";
    top(*ed).fields[3].value = "(nenhum)";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.points.size(), 3u);
    EXPECT_TRUE(ed->doc.surfaces.empty());
    for (const PointGroup& g : ed->doc.pointGroups) EXPECT_NE(g.name, "pontos_sem_grupo");
    // Taken after the first import, so the second one is judged by the difference and not by a
    // fixed number of groups.
    const size_t groups = ed->doc.pointGroups.size();

    ed->openFormDialog("IMPPONTOS");
    // The other fields keep their defaults, so a new group and a surface are asked for. The empty
    // file gives no points and so no group, while the surface is made from the 3 points already
    // imported.
    top(*ed).fields[0].value = empty;
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.pointGroups.size(), groups);
    ASSERT_EQ(ed->doc.surfaces.size(), 1u) << "the drawing's points still make the TN surface";
}

TEST(QuickForms, SurfaceFormSkipsTheBreaklinesUnlessAsked) {
    auto ed = panelEditor();
    PointGroup g;
    g.name = "Divisa";
    // Added before the form opens, so that its name is among the choices next to the entry for all
    // points.
    ed->doc.pointGroups.push_back(g);
    ed->openFormDialog("SUPERFICIE");
    Dialog& d = top(*ed);
    EXPECT_EQ(d.okLabel, "Gerar");
    EXPECT_EQ(d.fields[0].value, "TN");
    EXPECT_EQ(d.fields[3].options, (Answers{"(todos os pontos)", "Divisa"}));
    d.fields[3].value = "Divisa";
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(printed(*ed, "Comando: -SUPERFICIE"));
    EXPECT_FALSE(ed->activeCommand) << "the empty answer skipped the breakline selection";
}

} // namespace
} // namespace kz::test
