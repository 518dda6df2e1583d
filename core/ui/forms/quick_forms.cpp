// Short forms that collect the values of ten everyday commands at once. OK turns the fields into
// the answers the command would have read and runs its prompt-only form with them.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/dialog.h"
#include "core/commands/draw/draw_commands.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/point_group_edit.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"
#include "core/ui/forms/quick_forms.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"

namespace kz {
namespace {

// The section form's fields that answer the command, in the order it asks.
const size_t kSectionAnswerFields[] = {0, 1, 3, 4, 5, 6};

// These choices are compared with the field's value on OK, so the same constants serve for listing
// and testing. kNewGroup is the exception: it is recognised by its first characters, "+ Novo", and
// a new wording must keep them.
const char* const kAllPoints = "(todos os pontos)";
const char* const kNoGroup = "(nenhum)";
const char* const kNewGroup = "+ Novo grupo com o nome do arquivo";

// The name serves as command and as title; most forms then replace the title with a longer one.
std::unique_ptr<Dialog> newForm(const std::string& name) {
    auto d = std::make_unique<Dialog>();
    d->title = name;
    d->command = name;
    return d;
}

// With a single alignment there is nothing to pick, so its name is shown. With none or several the
// caller's instruction appears.
std::string alignmentSubtitle(const Document& doc, const std::string& instruction) {
    return doc.alignments.size() == 1 ? "Eixo " + doc.alignments[0].name : instruction;
}

// The file's name without its folders and extension; "Importados" when nothing is left.
std::string groupNameOfFile(const std::string& path) {
    // Both kinds of slash count as separators, and the last dot alone starts the extension:
    // "obra/lev.2.txt" gives "lev.2". A name such as ".txt" is left empty and takes the fallback.
    std::string base = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    return base.empty() ? std::string("Importados") : base;
}

// Spaces are the one character removed; tabs stay. A text of spaces alone gives an empty string,
// which towerAnswers drops.
std::string trimSpaces(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The four directions lie a quarter turn apart: NE is 45 degrees, SE 135, NO -45. Any other text
// falls through to SO at -135. The camera is only turned here; the caller fits the view
// afterwards.
void setObliqueView(Editor& e, const std::string& direction) {
    const double yaw = direction == "SE" ? 3 * kPi / 4
        : direction == "NE"              ? kPi / 4
        : direction == "NO"              ? -kPi / 4
                                         : -3 * kPi / 4;
    e.view3dActive = true;
    e.cam3dYaw = yaw;
    e.cam3dPitch = 0.6155;
    e.markChanged(Change::Display);
}

// The form shows the first surface's values, but its switches act on that surface's style and so
// reach every surface that shares it.
void contoursForm(Editor& e) {
    if (e.doc.surfaces.empty()) {
        e.warn("Nenhuma superficie. Use SUPERFICIE.");
        return;
    }
    // This reference serves only to fill the fields. The OK handler looks the surface up again,
    // because the list may have changed by then.
    const Surface& s = e.doc.surfaces[0];
    auto d = newForm("CURVAS");
    d->title = "Curvas de nivel";
    d->subtitle = "Superficie " + s.name + "  -  altera o estilo \"" + s.styleName + "\"";
    d->fields.push_back(numberField("Equidistancia normal (m)", s.minorInterval).above(0));
    d->fields.push_back(numberField("Equidistancia mestra (m)", s.majorInterval).above(0));
    d->fields.push_back(checkField("Mapa de elevacao (cores)", s.showElevationColours));
    d->fields.push_back(checkField("Mostrar triangulos", s.showTriangles));
    d->fields.push_back(checkField("Mostrar curvas", s.showContours));
    d->onOk = [](Editor& ed, Dialog& f) {
        if (ed.doc.surfaces.empty()) return;
        // The command switches contours on as it sets the intervals: the form's switches are
        // applied after it, so that "Mostrar curvas" off stays off.
        ed.runCommandWith("-CURVAS", {f.fields[0].value, f.fields[1].value}, false);
        // The command has run in between, so the list is tested again before its first element is
        // read for the style name.
        if (ed.doc.surfaces.empty()) return;
        const std::string style = ed.doc.surfaces[0].styleName;
        const bool colours = f.fields[2].value == "1", triangles = f.fields[3].value == "1",
                   contours = f.fields[4].value == "1";
        if (SurfaceStyle* st = ed.doc.findSurfaceStyle(style)) {
            st->showElevationColours = colours;
            st->showTriangles = triangles;
            st->showContours = contours;
        }
        // Surfaces carry their own copies of the three switches, so changing the style alone would
        // leave them showing the old settings.
        for (Surface& each : ed.doc.surfaces)
            if (each.styleName == style) {
                each.showElevationColours = colours;
                each.showTriangles = triangles;
                each.showContours = contours;
            }
        ed.markChanged(Change::Display);
    };
    e.pushDialog(std::move(d));
}

// The name offered is that of the first surface, or "TN" in a drawing that has none.
void surfaceForm(Editor& e) {
    auto d = newForm("SUPERFICIE");
    d->title = "Criar superficie (TIN)";
    d->subtitle = std::to_string(e.doc.points.size()) + " pontos COGO disponiveis";
    d->okLabel = "Gerar";
    std::vector<std::string> groups = {kAllPoints};
    for (const PointGroup& g : e.doc.pointGroups) groups.push_back(g.name);
    d->fields.push_back(textField("Nome", e.doc.surfaces.empty() ? std::string("TN") : e.doc.surfaces[0].name));
    d->fields.push_back(numberField("Aresta maxima (0 = sem limite)", 0, -1,
                                    "Descarta triangulos com lados maiores (bordas concavas)")
                            .within(0, HUGE_VAL));
    d->fields.push_back(checkField("Selecionar linhas de quebra / pontos CAD", false));
    d->fields.push_back(choiceField("Pontos do grupo", groups, kAllPoints));
    d->fields.push_back(infoField("Atualizacao", "automatica quando os pontos mudam"));
    d->onOk = [](Editor& ed, Dialog& f) {
        std::vector<std::string> answers = {f.fields[0].value, f.fields[1].value};
        // The empty answer ends the command's selection prompt. With the switch on it is held
        // back, so the command stays there for the user to pick breaklines or points.
        if (f.fields[2].value != "1") answers.emplace_back();
        // The group is not one of the command's answers, so it travels through the process state
        // and must be set before the command runs. An empty name stands for all points.
        processState().surveyCommand.surfaceFormGroup =
            f.fields[3].value == kAllPoints ? std::string() : f.fields[3].value;
        ed.runCommandWith("-SUPERFICIE", answers, false);
    };
    e.pushDialog(std::move(d));
}

// Declared ahead because the two functions call each other: the import form's OK may ask for a
// layout, and asking opens the import form again.
void importForm(Editor& e);

// The form again when the lines of its file read whole in two layouts: the question on the
// command line names them with their first points, the form offers those two for the user to
// choose, nothing imported, grouped or triangulated until the user does.
void askLayoutInForm(Editor& ed, const Dialog& filled, const std::vector<PointLayout>& layouts) {
    for (const std::string& line : pointLayoutQuestion(filled.fields[0].value, layouts)) ed.print(line);
    importForm(ed);
    // importForm pushes its dialog last, so the new form is the one at the back of the list.
    Dialog& again = *ed.dialogs.back();
    // What the user had filled in is copied by position, so the file, the group and the surface
    // switch survive the reopening.
    for (size_t i = 0; i < again.fields.size() && i < filled.fields.size(); ++i)
        again.fields[i].value = filled.fields[i].value;
    // The automatic choice is removed along with the other formats. The value is left empty so
    // that neither layout is suggested; an OK without a choice runs the detection again and
    // returns here.
    again.fields[1].options.clear();
    for (const PointLayout& l : layouts) again.fields[1].options.push_back(l.format);
    again.fields[1].value.clear();
    // Both elements exist because the caller comes here with at least two layouts.
    again.subtitle = "Escolha o formato: as linhas se leem inteiras em " + layouts[0].format + " e em " +
        layouts[1].format + " (veja a linha de comando)";
}

// OK works in a fixed order: settle the format, import, group the new points, triangulate, then
// zoom. Each step uses what the one before left in the drawing.
void importForm(Editor& e) {
    auto d = newForm("IMPPONTOS");
    d->title = "Importar pontos";
    d->subtitle = "Arquivo TXT/CSV - separador ; , tab ou espaco; aceita virgula decimal";
    d->okLabel = "Importar";
    DialogField file = textField("Arquivo", "");
    file.kind = DialogField::kFile;
    d->fields.push_back(file);
    d->fields.push_back(
        choiceField("Formato", {"AUTO (detectar)", "PNEZD", "PENZD", "PNEZ", "PENZ", "NEZ", "ENZ"}, "AUTO (detectar)"));
    d->fields.push_back(checkField("Gerar superficie TN em seguida", true));
    std::vector<std::string> groups = {kNoGroup, kNewGroup};
    for (const PointGroup& g : e.doc.pointGroups)
        if (!g.allPoints) groups.push_back(g.name);
    d->fields.push_back(choiceField("Inserir no grupo", groups, kNewGroup));
    d->onOk = [](Editor& ed, Dialog& f) {
        const std::string path = f.fields[0].value;
        if (path.empty()) {
            ed.warn("Informe o arquivo.");
            return;
        }
        std::string format = f.fields[1].value;
        // The shown text "AUTO (detectar)" is cut to the "AUTO" the command receives. An empty
        // format, left by a reopened form, is treated the same way.
        if (format.empty() || format.rfind("AUTO", 0) == 0) {
            format = "AUTO";
            // Only two or more layouts need the user. With one or none the import goes on with
            // "AUTO" and the command deals with the file.
            if (const std::vector<PointLayout> layouts = detectPointLayouts(path); layouts.size() >= 2) {
                askLayoutInForm(ed, f, layouts);
                return;
            }
        }
        // The counts before and after the import mark out its points: 120 before and 150 after
        // means 30 came in, from index 120 on. Equal counts leave the group untouched.
        const size_t before = ed.doc.points.size();
        ed.runCommandWith("-IMPPONTOS", {path, format}, false);
        // The import must have ended before its points are grouped or triangulated: a command
        // still asking (an answer it refused) leaves the drawing to it.
        if (ed.activeCommand) return;
        const size_t after = ed.doc.points.size();
        std::string group = f.fields[3].value;
        if (group != kNoGroup && after > before) {
            if (group.rfind("+ Novo", 0) == 0) group = groupNameOfFile(path);
            const std::string report = addPointsToGroup(ed.doc, group, before, after);
            if (!report.empty()) ed.print(report);
        }
        // The answers are the name, an edge limit of 0, which is no limit, and the empty one that
        // ends the selection. It runs after the grouping and looks at all points of the drawing,
        // not just the imported ones.
        if (f.fields[2].value == "1" && !ed.doc.points.empty())
            ed.runCommandWith("-SUPERFICIE", {"TN", "0", ""}, false);
        ed.zoomExtents();
    };
    e.pushDialog(std::move(d));
}

// The view choice starts at SO whatever the camera's present direction, so OK turns the camera
// even if only the exaggeration was edited.
void exaggerationForm(Editor& e) {
    auto d = newForm("EXAGERO3D");
    d->title = "Vista 3D";
    d->fields.push_back(verticalExaggerationField(e.cam3dExaggeration));
    d->fields.push_back(choiceField("Vista", {"SO", "SE", "NE", "NO"}, "SO"));
    d->onOk = [](Editor& ed, Dialog& f) {
        double v = 0;
        // A text parseSize refuses keeps the former exaggeration, while the view is still turned
        // and fitted.
        if (parseSize(f.fields[0].value, v)) ed.cam3dExaggeration = v;
        setObliqueView(ed, f.fields[1].value);
        ed.fit3dView();
    };
    e.pushDialog(std::move(d));
}

// The field is filled from labelTextHeight(), while OK writes labelHeight, and only when the typed
// size is accepted.
void labelForm(Editor& e) {
    auto d = newForm("ROTULO");
    d->title = "Rotulos topograficos";
    d->fields.push_back(numberField("Altura dos rotulos (unid.)", e.doc.labelTextHeight()).above(0).below(kCoordinateLimit));
    d->onOk = [](Editor& ed, Dialog& f) {
        double v = 0;
        if (parseSize(f.fields[0].value, v)) {
            ed.doc.labelHeight = v;
            ed.markChanged(Change::Shown);
        }
    };
    e.pushDialog(std::move(d));
}

// One form serves both commands; volume picks the command, the texts and the button. Without an
// alignment and a surface it warns and opens nothing.
void sectionsForm(Editor& e, bool volume) {
    if (e.doc.alignments.empty() || e.doc.surfaces.empty()) {
        e.warn("Precisa de eixo e superficie.");
        return;
    }
    const AlignmentCommandValues& v = alignmentCommandValues();
    auto d = newForm(volume ? "VOLUME" : "SECOES");
    d->title = volume ? "Volumes de corte e aterro" : "Secoes transversais";
    d->subtitle = alignmentSubtitle(e.doc, "Apos OK, clique sobre o eixo desejado");
    d->okLabel = volume ? "Calcular" : "Desenhar";
    d->fields.push_back(numberField("Intervalo entre secoes (m)", v.sectionInterval).above(0));
    d->fields.push_back(numberField("Meia largura da faixa (m)", v.sectionHalfWidth));
    // The heading takes index 2 although it holds no answer, which is why kSectionAnswerFields
    // jumps from 1 to 3. A field added or moved here needs the same change there.
    d->fields.push_back(headingField("Secao-tipo"));
    d->fields.push_back(numberField("Largura da plataforma (m)", v.sectionWidth));
    // The stored slope is a ratio with the opposite sign: -0.02 is shown as 2 percent.
    d->fields.push_back(numberField("Declividade transversal (%)", -100 * v.sectionCrossSlope));
    d->fields.push_back(numberField("Talude de corte (H:V)", v.sectionCutSlope));
    d->fields.push_back(numberField("Talude de aterro (H:V)", v.sectionFillSlope));
    // Both end where the command does, at its insertion point: a click or a typed point draws
    // the sections or the volume table there, Enter only prints the table.
    d->onOk = [volume](Editor& ed, Dialog& f) {
        std::vector<std::string> answers;
        for (size_t i : kSectionAnswerFields) answers.push_back(f.fields[i].value);
        // With several alignments the user must still click one, so the command is told to expect
        // it. With exactly one it goes straight to the insertion point, and the prompt below is
        // printed if it is still running.
        const bool several = ed.doc.alignments.size() > 1;
        ed.runCommandWith(volume ? "-VOLUME" : "-SECOES", answers, several);
        if (ed.doc.alignments.size() == 1 && ed.activeCommand)
            ed.print(volume ? "Clique o ponto de insercao do quadro de volumes (Enter = so calcular)."
                            : "Clique o ponto de insercao das secoes.");
    };
    e.pushDialog(std::move(d));
}

// The suggested height is one and a half times that of the labels, so labels of 2 units offer text
// of 3.
void textForm(Editor& e) {
    auto d = newForm("TEXTO");
    d->title = "Texto";
    d->subtitle = "Apos OK, clique o ponto de insercao";
    d->fields.push_back(textField("Conteudo", ""));
    d->fields.push_back(numberField("Altura", 1.5 * e.doc.labelTextHeight()).above(0));
    d->fields.push_back(numberField("Rotacao (graus)", 0));
    d->onOk = [](Editor& ed, Dialog& f) {
        if (f.fields[0].value.empty()) return;
        // The command asks for height and rotation before the content, unlike the form, and the
        // empty answer follows the text. An empty content has already returned, so no command
        // starts without text.
        ed.runCommandWith("-TEXTO", {f.fields[1].value, f.fields[2].value, f.fields[0].value, ""}, true);
    };
    e.pushDialog(std::move(d));
}

void alignmentForm(Editor& e) {
    // One line or polyline anywhere in the selection is enough. The result is captured when the
    // form opens and decides on OK whether the user still has to click a polyline.
    bool lineSelected = false;
    for (int32_t id : e.selection)
        if (const Entity* en = e.doc.findEntity(id))
            if (en->type == EntLine || en->type == EntPolyline) lineSelected = true;
    auto d = newForm("ALINHAMENTO");
    d->title = "Criar eixo (alinhamento)";
    d->subtitle = lineSelected ? "Usa a polilinha/linha selecionada" : "Apos OK, clique na polilinha dos PIs";
    d->fields.push_back(numberField("Raio padrao das curvas (m)", 0, -1, "0 = sem curva (ex.: eixo de LT)"));
    d->fields.push_back(numberField("Estaca inicial (m)", 0));
    d->onOk = [lineSelected](Editor& ed, Dialog& f) {
        ed.runCommandWith("-ALINHAMENTO", {f.fields[0].value, f.fields[1].value}, !lineSelected);
    };
    e.pushDialog(std::move(d));
}

void towersForm(Editor& e) {
    if (e.doc.alignments.empty()) {
        e.print("Crie o eixo da LT com ALINHAMENTO.");
        return;
    }
    auto d = newForm("TORRES");
    d->title = "Locacao de torres (LT)";
    d->subtitle = alignmentSubtitle(e.doc, "Apos OK, clique no eixo da LT");
    d->width = 560;
    d->okLabel = "Locar";
    d->fields.push_back(
        textField("Torres  (num,estaca | ...)", "T1,0 | T2,20+0", "Ex.: 0/1,0 | 0/2,12+5.30 | 0/3,650"));
    DialogField file = textField("ou arquivo  num;estaca", "");
    file.kind = DialogField::kFile;
    d->fields.push_back(file);
    // The alignments are counted on OK, not when the form opened; more than one means the user
    // still has to click the axis.
    d->onOk = [](Editor& ed, Dialog& f) {
        ed.runCommandWith("-TORRES", towerAnswers(f.fields[0].value, f.fields[1].value), ed.doc.alignments.size() > 1);
    };
    e.pushDialog(std::move(d));
}

} // namespace

// The list "T1,0 | T2,20+0" becomes "T1,0", "T2,20+0" and a final empty answer. A file adds "ARQ "
// and its path before that last one, so both sources can be used together.
std::vector<std::string> towerAnswers(const std::string& list, const std::string& file) {
    std::vector<std::string> answers;
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find('|', start);
        std::string piece = trimSpaces(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        // Blank pieces, as in "T1,0 | | T2,50", are dropped, because an empty answer is what
        // closes the list.
        if (!piece.empty()) answers.push_back(piece);
        // The test comes after the piece is stored, so the text behind the last bar is kept, and a
        // list without bars gives one answer.
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (!file.empty()) answers.push_back("ARQ " + file);
    answers.emplace_back();
    return answers;
}

namespace {

// The quick form of each command with the kHasQuickForm trait.
struct FormRow {
    std::string_view name;
    void (*open)(Editor&);
};
// The table holds plain function pointers. The section form needs a second argument, so its two
// rows wrap it in lambdas that capture nothing and therefore convert to such pointers.
const FormRow kForms[] = {
    {"CURVAS", contoursForm},
    {"SUPERFICIE", surfaceForm},
    {"IMPPONTOS", importForm},
    {"EXAGERO3D", exaggerationForm},
    {"ROTULO", labelForm},
    {"SECOES", [](Editor& e) { sectionsForm(e, false); }},
    {"VOLUME", [](Editor& e) { sectionsForm(e, true); }},
    {"TEXTO", textForm},
    {"ALINHAMENTO", alignmentForm},
    {"TORRES", towersForm},
};

} // namespace

// The name must match a row exactly, including capitals; an unlisted name opens nothing and prints
// nothing.
void Editor::openFormDialog(const std::string& name) {
    for (const FormRow& row : kForms)
        if (row.name == name) row.open(*this);
}

// It searches the same table that openFormDialog uses, so a new row is enough for both to know the
// form.
bool hasQuickForm(std::string_view name) {
    for (const FormRow& row : kForms)
        if (row.name == name) return true;
    return false;
}

} // namespace kz
