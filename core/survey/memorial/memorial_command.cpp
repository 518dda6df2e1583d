/*
 * Takes the memorial from the choice of a polygon to the call that writes it. The command accepts
 * a polyline with at least three vertices, then either opens the dialog and ends, or asks for a
 * PDF name and writes at once. The dialog is filled from the document's memorial settings, and its
 * OK handler, storeMemorialAnswers, puts the answers back there before calling writeMemorial. That
 * handler finds its fields by index, so the order in which memorialDialog adds them binds both
 * functions.
 */
#include "core/survey/memorial/memorial_command.h"

#include <cmath>
#include <limits>

#include "core/commands/api/dialog.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/memorial/memorial_write.h"
#include "core/survey/text/neighbour_lines.h"

namespace kz {

namespace {

// The position of each text is the model number kept in the settings, and the chosen text is
// compared with these same entries when the answers are stored, so the order must not change.
const char* const kModels[] = {"Urbano (area em m2)", "Rural (area em ha)", "Rural padrao SIGEF/INCRA (geodesicas, SGL)"};
constexpr const char* kNotPolyline = "Selecione uma polilinha (fechada) com 3 ou mais vertices.";

bool isMemorialPolyline(const Document& doc, int32_t id) {
    const Entity* e = doc.findEntity(id);
    return e && e->type == EntPolyline && e->vertices.size() >= 3;
}

std::string proposedPdf(const Document& doc) {
    if (doc.filePath.empty()) return "Desenho_memorial.pdf";
    const size_t slash = doc.filePath.find_last_of("/\\");
    const size_t dot = doc.filePath.rfind('.');
    // A dot counts as an extension only after the last slash: "C:/obra.v2/lote" has none and gives
    // "C:/obra.v2/lote_memorial.pdf", while "lote.dat" gives "lote_memorial.pdf".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? doc.filePath.substr(0, dot) : doc.filePath) + "_memorial.pdf";
}

std::vector<std::string> splitAt(const std::string& text, char mark) {
    // Starts with one empty piece, so the result is never empty: "" gives one piece and "a||b"
    // gives three, the middle one empty.
    std::vector<std::string> out(1);
    for (char c : text)
        if (c == mark) out.emplace_back();
        else out.back() += c;
    return out;
}

std::string trimSpaces(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A dialog number turned into an int only once it is known to fit: 1e20 or NaN never reach one.
bool wholePart(const std::string& text, double low, double high, int32_t& out) {
    double v = 0;
    // On failure out is not touched, which lets the caller keep the setting it had.
    if (!parseNum(text, v) || !std::isfinite(v)) return false;
    // Truncated first and limited after: "2.9" becomes 2, and with limits 0 and 4 a "7" becomes 4.
    // Both limits must themselves fit an int32_t for the conversion to hold.
    v = std::trunc(v);
    out = int32_t(v < low ? low : v > high ? high : v);
    return true;
}


} // namespace

// Gives one neighbour line for each side, in the order of the vertices, keeping what the user
// already wrote.
std::string preparedNeighbours(const std::string& neighbours, const std::vector<std::string>& names) {
    const std::vector<std::string> lines = splitAt(neighbours, '\n');
    // A text with enough lines is returned untouched, surplus lines included; only an empty or
    // short one is completed.
    if (!neighbours.empty() && lines.size() >= names.size()) return neighbours;
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string line = i < lines.size() && !neighbours.empty() ? lines[i] : std::string();
        // A colon marks a line that already has its side's label. The remainder closes the ring:
        // with V1, V2 and V3, the third side gets the label from V3 to V1.
        if (line.find(':') == std::string::npos) line = neighbourLabel(names[i], names[(i + 1) % names.size()]) + line;
        if (i) out += '\n';
        out += line;
    }
    return out;
}

std::unique_ptr<Dialog> memorialDialog(Editor& editor, int32_t polygonId) {
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, polygonId);
    const MemorialSettings& s = editor.doc.memorialSettings();
    auto d = std::make_unique<Dialog>();
    d->title = "Memorial descritivo";
    d->command = "MEMORIAL";
    d->width = 660;
    d->subtitle = std::to_string(vertices.size()) + " vertices  -  area " +
        memorialNumberText(memorialPlaneArea(vertices), 2) + " m2  -  perimetro " +
        memorialNumberText(memorialPlanePerimeter(vertices), 2) + " m";
    d->tabs = {"Imovel", "Responsavel", "Vertices e confrontantes", "Saida"};
    std::vector<std::string> names;
    for (const MemorialVertex& v : vertices) names.push_back(v.name);
    std::string neighbours = preparedNeighbours(s.neighbours, names);
    // The field is a single line, so the sides are separated by "|" in it; storeMemorialAnswers
    // turns them back into lines.
    for (char& c : neighbours)
        if (c == '\n') c = '|';
    std::string pdf;
    if (!editor.doc.filePath.empty()) {
        const size_t dot = editor.doc.filePath.rfind('.');
        pdf = (dot == std::string::npos ? editor.doc.filePath : editor.doc.filePath.substr(0, dot)) + "_memorial.pdf";
    }
    // Puts a field on a tab, given by its index in d->tabs.
    auto on = [](DialogField f, int32_t tab) {
        f.tab = tab;
        return f;
    };
    // A stored model outside 0 to 2 is brought to the nearest one, so the lookup in kModels stays
    // in range.
    const int32_t model = s.model < 0 ? 0 : s.model > 2 ? 2 : s.model;
    // These are fields 0 to 18. One inserted or moved here shifts the indexes used just below for
    // 14 and 17 and those read in storeMemorialAnswers.
    d->fields = {
        on(textField("Denominacao do imovel", s.propertyName, "Ex.: Lote 12, Quadra B, Loteamento Jardim"), 0),
        on(textField("Proprietario(a)", s.owner), 0),
        on(textField("Matricula", s.registration), 0),
        on(textField("Cartorio (CRI)", s.registryOffice), 0),
        on(textField("Endereco", s.address), 0),
        on(textField("Municipio", s.municipality), 0),
        on(textField("UF", s.state), 0),
        on(textField("Comarca", s.county), 0),
        on(choiceField("Modelo", stringList(std::begin(kModels), std::end(kModels)), kModels[model]), 0),
        on(textField("Responsavel tecnico", s.technician), 1),
        on(textField("Conselho (CREA/CFT n.)", s.councilNumber), 1),
        on(textField("ART / TRT", s.artTrt), 1),
        on(textField("Local e data (vazio = em branco)", s.placeAndDate), 1),
        on(textField("Prefixo dos vertices", s.vertexPrefix, "V, M, P ou codigo do credenciado INCRA (ex.: ABCD-M-)"), 2),
        on(numberField("Vertice inicial", 0, 0, {}).within(1, double(std::numeric_limits<int32_t>::max()), true), 2),
        on(checkField("Sentido horario", s.clockwise), 2),
        on(checkField("Coordenadas geodesicas (lat/long, NTGIR INCRA)", s.geodeticCoords), 2),
        on(numberField("Casas decimais das coordenadas", 0, 0, {}).within(0, 4, true), 2),
        on(textField("Confrontantes (um por lado; separe com | )", neighbours,
                     "Ex.: V1-V2: Rua das Flores | V2-V3: Lote 13 - Maria Aparecida Souza"),
           2),
    };
    // The two number fields were made with no value and receive it here, written without decimals.
    d->fields[14].value = formatFixed(s.firstVertex, 0);
    d->fields[17].value = formatFixed(s.coordDecimals, 0);
    DialogField file;
    file.kind = DialogField::kFile;
    file.label = "Arquivo PDF";
    file.value = pdf;
    file.options = {"PDF (*.pdf)|*.pdf"};
    file.saveFile = true;
    file.tab = 3;
    // Becomes field 19, the last one storeMemorialAnswers requires.
    d->fields.push_back(file);
    // Fields 20 to 24, ticked at first, in the order in which they are read as rtf, labels, table,
    // sheet and planPage.
    for (const char* label : {"Gerar tambem .rtf (Word)", "Rotular os vertices no desenho",
                              "Inserir quadro de coordenadas no desenho", "Criar folha com a planta, situacao e quadro",
                              "Incluir a planta (folha A3) no final do PDF"})
        d->fields.push_back(on(checkField(label, true), 3));
    d->okLabel = "Gerar";
    // Only the polygon's number is captured; the editor and the dialog are those passed in when OK
    // is pressed, so the handler keeps no reference to anything local here.
    d->onOk = [polygonId](Editor& ed, Dialog& dialog) { storeMemorialAnswers(polygonId, ed, dialog); };
    return d;
}

void openMemorialDialog(Editor& editor, int32_t polygonId) { editor.pushDialog(memorialDialog(editor, polygonId)); }

void storeMemorialAnswers(int32_t polygonId, Editor& editor, const Dialog& dialog) {
    const std::vector<DialogField>& f = dialog.fields;
    // Field 19 must exist because its address is taken below. With fewer fields nothing is stored
    // and nothing written.
    if (f.size() < 20) return;
    MemorialSettings& s = editor.doc.memorial;
    // Follows the order of the dialog's first 14 fields. The null entry holds the place of field
    // 8, the model, which is a choice and is read separately.
    std::string* texts[] = {&s.propertyName, &s.owner,   &s.registration, &s.registryOffice, &s.address,
                            &s.municipality, &s.state,   &s.county,       nullptr,           &s.technician,
                            &s.councilNumber, &s.artTrt, &s.placeAndDate, &s.vertexPrefix};
    for (size_t i = 0; i < 14; ++i)
        if (texts[i]) *texts[i] = f[i].value;
    // A text that is neither of the rural models counts as model 0.
    s.model = f[8].value == kModels[2] ? 2 : f[8].value == kModels[1] ? 1 : 0;
    int32_t whole = 0;
    // Numbering starts at 1 or above: "-5" and "0.7" both end as 1. A text that is no number
    // leaves the earlier first vertex in place.
    if (wholePart(f[14].value, -1e9, double(std::numeric_limits<int32_t>::max()), whole)) s.firstVertex = whole <= 0 ? 1 : whole;
    s.clockwise = f[15].value == "1";
    s.geodeticCoords = f[16].value == "1";
    if (wholePart(f[17].value, 0, 4, whole)) s.coordDecimals = whole;
    std::string neighbours;
    // Empty pieces are kept, because the position of a line says which side it belongs to: "Rua A
    // | | Lote 3" stores three lines, the second empty.
    const std::vector<std::string> pieces = splitAt(f[18].value, '|');
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) neighbours += '\n';
        neighbours += trimSpaces(pieces[i]);
    }
    s.neighbours = neighbours;
    // The answers are stored and the drawing marked before the output path is settled, so
    // cancelling the save loses the files but not what was typed.
    editor.markChanged(Change::Drawing);

    const std::string path = formOutputPath(editor.host, &f[19], "Salvar memorial (PDF) - escolha a pasta e o nome",
                                            "PDF (*.pdf)|*.pdf", "pdf", proposedPdf(editor.doc));
    if (path.empty() && editor.host && editor.host->hasFileDialogs()) { // without dialogs: only in the drawing
        editor.print("Memorial cancelado.");
        return;
    }
    // A check box the dialog does not have counts as ticked, so one with just the 20 required
    // fields asks for every output below.
    auto check = [&](size_t i) { return i >= f.size() || f[i].value == "1"; };
    MemorialOutputs outputs;
    outputs.rtf = check(20);
    outputs.labels = check(21);
    outputs.table = check(22);
    outputs.sheet = check(23);
    outputs.planPage = check(24);
    writeMemorial(editor, polygonId, path, outputs);
}

std::unique_ptr<Command> makeMemorialTool(const std::string& name) {
    if (name != "MEMORIAL") return nullptr;
    struct C : W {
        int32_t preselected = 0;
        int32_t polygon = 0;
        std::string pdf;
    };
    auto c = std::make_unique<C>();
    // The lambdas are kept by the very object they use, so they hold a plain pointer. It stays
    // valid when c is returned, as only the ownership moves and not the object.
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        // A selection is used only when it is exactly one entity and that entity qualifies;
        // otherwise the polygon is asked for.
        if (ed.selection.size() == 1 && isMemorialPolyline(ed.doc, *ed.selection.begin())) {
            self->preselected = 1;
            self->polygon = *ed.selection.begin();
        }
        // Returns false once the dialog has taken over and true when the steps are to do the
        // asking.
        if (self->preselected && ed.dialogsAllowed()) {
            openMemorialDialog(ed, self->polygon);
            return false;
        }
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha fechada do perimetro do imovel"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            if (!isMemorialPolyline(ed.doc, in.objectId)) {
                ed.print(kNotPolyline);
                // A wrong pick keeps the same step, so the user can try another entity; input that
                // is no pick ends the command.
                return kStay;
            }
            self->polygon = in.objectId;
            if (ed.dialogsAllowed()) {
                openMemorialDialog(ed, self->polygon);
                // The dialog asks for the file and writes on OK, so going on to the text step
                // would ask for it again.
                return kFinish;
            }
            return kNext;
        });
    c->addStep(
        kStepText, [] { return std::string("Arquivo PDF do memorial (Enter = so no desenho)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (ed.dialogsAllowed()) return kFinish;
            const bool typed = typedText(in);
            MemorialOutputs outputs;
            // The .rtf is asked for only when a file name was typed; Enter alone passes an empty
            // path, for a memorial that stays in the drawing.
            outputs.rtf = typed;
            outputs.sheet = false;
            writeMemorial(ed, self->polygon, typed ? in.text : std::string(), outputs);
            return kFinish;
        });
    return c;
}

} // namespace kz
