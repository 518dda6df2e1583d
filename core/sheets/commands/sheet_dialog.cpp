// The sheet dialog: a new plot sheet or the settings of one (paper, scale, frame, plot style,
// main plan, a layout of views) and its title-block texts.
#include "core/sheets/commands/sheet_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/sheets/commands/standard_frame.h"
#include "core/sheets/commands/view_creation.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/sheets/style/plot_style.h"

namespace kz {

namespace {

// Builds the sheet dialog and writes its answers back into a sheet record. Data goes from a record
// (newSheetRecord or a stored sheet) through openSheetDialog into a list of fields, and on OK
// applySheetDialog reads them by position. The order of this enum must therefore match the order
// of the `add` calls exactly, whatever tab a field is on. The document stays untouched until OK,
// when a finished copy replaces or joins the stored sheets after one undo step.
enum SheetField : size_t {
    fName,
    fPaper,
    fOrientation,
    fScale,
    fFrame,
    fCentreX,
    fCentreY,
    fNorth,
    fGraphicScale,
    fFit,
    fTitle,
    fProject,
    fClient,
    fEngineer,
    fDate,
    fNumber,
    fMainPlan,
    fLayout,
    fPlotStyle,
    fRevision,
    fOwner,
    fEquipment,
    fMethod,
    fNotes,
    // Not a field but their count, so it must stay last: applySheetDialog does nothing with a
    // dialog that has fewer fields.
    kFieldCount,
};

const char* const kHint = "Shift+Enter: nova linha (o texto do carimbo pode ter varias linhas)";

std::vector<std::string> paperNames() { return {"A0", "A1", "A2", "A3", "A4"}; }

// The match is exact. -1 for an unknown text lets applySheetDialog keep the record's own value
// instead of storing a bad index.
int32_t indexIn(const std::vector<std::string>& list, const std::string& value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return int32_t(i);
    return -1;
}

// -1, which openSheetsDialog passes when there are no sheets, is never valid, so the dialog and
// its OK both fall back to a new sheet.
bool validSheet(const Editor& ed, int32_t s) { return s >= 0 && size_t(s) < ed.doc.sheets.size(); }

} // namespace

// A name's position is what a sheet stores as frameTemplate, so names can't be reordered: 2 gets
// the full frame height in sheetWindowScale, and 7 marks a sheet with its own block. A longer list
// also needs the 0 to 7 clamps in this file widened.
std::vector<std::string> frameTypeNames() {
    return {"ABNT com carimbo",
            "Topografico (quadricula E/N)",
            "Simples",
            "ABNT completo (revisoes + dobras NBR 13142)",
            "Levantamento NBR 13133 (dados geodesicos)",
            "Carimbo lateral (faixa a direita)",
            "Aprovacao na prefeitura (areas + assinaturas)",
            "Bloco proprio (carimbo importado / FOLHACARIMBO)"};
}

Sheet newSheetRecord(const Editor& ed) {
    Sheet s;
    // With two sheets present the new one becomes "Folha 3" and "3/3"; the numbers already on the
    // other sheets are left alone.
    const size_t n = ed.doc.sheets.size() + 1;
    s.name = "Folha " + std::to_string(n);
    s.scale = ed.doc.annotationScale >= 2 ? ed.doc.annotationScale : std::max(ed.scaleDef, 1);
    const Box ext = drawingExtents(ed.doc);
    // A drawing without extents has no middle, so the sheet looks at what the screen is centred
    // on.
    s.mainCenter = ext.valid() ? Vec2{(ext.xmin + ext.xmax) / 2, (ext.ymin + ext.ymax) / 2} : ed.viewCenter;
    s.sheetNumber = std::to_string(n) + "/" + std::to_string(n);
    s.paperIndex = std::clamp(ed.paper, 0, 4);
    s.frameTemplate = std::clamp(ed.frame, 0, 7);
    s.plotStyle = std::clamp(ed.plotMode, 0, 6);
    s.technician = ed.author;
    const std::string& path = ed.doc.filePath;
    // Both kinds of separator are searched: "obras\lote.kzd" and "obras/lote.kzd" both give
    // "lote.kzd".
    const size_t slash = path.find_last_of("/\\");
    s.project = slash == std::string::npos ? path : path.substr(slash + 1);
    return s;
}

int32_t sheetFitScale(const Editor& ed, const Sheet& sheet, double dx, double dy) {
    const Box f = frameRect(sheet);
    const double W = f.xmax - f.xmin, H = f.ymax - f.ymin;
    // Metres times 1000 over n are millimetres on paper. For a 300 x 150 m box in a 400 x 280 mm
    // frame, 1:500 needs 600 mm against 360 and fails; 1:1000 needs 300 and 150 against 360 and
    // 224 and is taken. The list's own order decides which fitting scale comes first.
    const std::vector<int32_t>& list = ed.doc.annotationScales;
    for (int32_t n : list)
        if (n > 0 && 0.9 * W >= dx * 1000 / n && 0.8 * H >= dy * 1000 / n) return n;
    return list.empty() ? 1000 : std::max(list.back(), 1);
}

void Editor::openSheetDialog(int32_t sheet, bool newSheet) {
    newSheet = newSheet || !validSheet(*this, sheet);
    // A copy, so cancelling the dialog leaves nothing to take back.
    const Sheet s = newSheet ? newSheetRecord(*this) : doc.sheets[size_t(sheet)];
    auto d = std::make_unique<Dialog>();
    d->title = newSheet ? "Nova folha de plotagem" : "Configurar folha";
    d->command = "FOLHA";
    d->width = 640;
    d->tabs = {"Folha", "Carimbo"};
    auto add = [&d](DialogField f, int32_t tab) {
        f.tab = tab;
        if (f.kind == DialogField::kText) f.hint = kHint;
        d->fields.push_back(std::move(f));
    };
    const std::vector<std::string> frames = frameTypeNames(), styles = plotStyleNames();
    add(nameField("Nome da folha", s.name), 0);
    add(choiceField("Formato", paperNames(), paperName(s.paperIndex)), 0);
    add(choiceField("Orientacao", {"Paisagem", "Retrato"}, s.landscape ? "Paisagem" : "Retrato"), 0);
    add(choiceField("Escala", scaleChoices(doc, s.scale), "1:" + std::to_string(s.scale)), 0);
    // The clamp keeps a stored index outside the list from reading past its end.
    add(choiceField("Quadro", frames, frames[size_t(std::clamp(s.frameTemplate, 0, 7))]), 0);
    add(numberField("Centro E (X)", s.mainCenter.x, 3, ""), 0);
    add(numberField("Centro N (Y)", s.mainCenter.y, 3, ""), 0);
    add(checkField("Indicacao do Norte", s.northArrow), 0);
    add(checkField("Escala grafica", s.graphicScale), 0);
    // Ticked beforehand only for a new sheet with something to fit. On an existing sheet a plain
    // OK would otherwise replace its scale and centre.
    add(checkField("Ajustar a extensao do desenho (escolhe escala e centro)",
                   newSheet && drawingExtents(doc).valid()),
        0);
    add(textField("Titulo", s.title), 1);
    add(textField("Projeto", s.project), 1);
    add(textField("Cliente", s.client), 1);
    add(textField("Responsavel tecnico", s.technician), 1);
    add(textField("Data", s.date), 1);
    add(textField("Folha n.", s.sheetNumber), 1);
    add(checkField("Planta principal ocupando a folha (desligue para montar so com vistas)", s.mainPlan), 0);
    // The extra first entry shifts the presets by one: preset 0 is choice 1, which
    // applySheetDialog undoes with `layout - 1`. A new sheet starts on choice 2, preset 1, so at
    // least two presets must exist.
    std::vector<std::string> layouts{"Nao mudar"};
    for (const std::string& p : layoutPresetNames()) layouts.push_back(p);
    add(choiceField("Layout das vistas", layouts, newSheet ? layouts[2] : layouts[0]), 0);
    add(choiceField("Estilo de plotagem (tambem na tela)", styles,
                    styles[size_t(std::clamp(s.plotStyle, 0, int32_t(styles.size()) - 1))]),
        0);
    add(textField("Revisao", s.revision), 1);
    add(textField("Proprietario", s.owner), 1);
    add(textField("Equipamento (NBR 13133)", s.equipment), 1);
    add(textField("Metodo do levantamento", s.surveyMethod), 1);
    add(textField("Observacoes / descricao da revisao", s.observations), 1);
    d->onOk = [sheet, newSheet](Editor& ed, Dialog& dlg) { applySheetDialog(ed, dlg, sheet, newSheet); };
    pushDialog(std::move(d));
}

void applySheetDialog(Editor& ed, const Dialog& d, int32_t sheet, bool newSheet) {
    if (d.fields.size() < kFieldCount) return;
    newSheet = newSheet || !validSheet(ed, sheet);
    // An existing sheet is copied whole, so what the dialog doesn't show, such as its views and
    // paper entities, survives. A new one starts from the defaults, as the values of
    // newSheetRecord come back through the fields.
    Sheet r = newSheet ? Sheet() : ed.doc.sheets[size_t(sheet)];
    const auto text = [&d](size_t i) -> const std::string& { return d.fields[i].value; };
    r.name = text(fName).empty() ? "Folha" : nameTyped(d.fields[fName]);
    if (const int32_t p = indexIn(paperNames(), text(fPaper)); p >= 0) r.paperIndex = p;
    r.landscape = text(fOrientation) == "Paisagem";
    {
        const std::string& t = text(fScale);
        // Only what follows the first colon is parsed, so "1:250" and "250" both give 250, and a
        // fraction is rounded: "1:12.5" becomes 13.
        const size_t colon = t.find(':');
        double n = 0;
        // Only a finite scale of 1 to ten million is taken; anything else keeps the record's.
        if (parseNum(colon == std::string::npos ? t : t.substr(colon + 1), n) && n >= 1 && n <= 10000000)
            r.scale = int32_t(std::round(n));
    }
    if (const int32_t f = indexIn(frameTypeNames(), text(fFrame)); f >= 0) r.frameTemplate = f;
    double v = 0;
    // A text that is no number leaves the old coordinate standing.
    if (parseNum(text(fCentreX), v)) r.mainCenter.x = v;
    if (parseNum(text(fCentreY), v)) r.mainCenter.y = v;
    r.northArrow = text(fNorth) == "1";
    r.graphicScale = text(fGraphicScale) == "1";
    if (const int32_t p = indexIn(plotStyleNames(), text(fPlotStyle)); p >= 0) r.plotStyle = p;
    r.revision = text(fRevision);
    r.owner = text(fOwner);
    r.equipment = text(fEquipment);
    r.surveyMethod = text(fMethod);
    r.observations = text(fNotes);
    r.title = text(fTitle);
    r.project = text(fProject);
    r.client = text(fClient);
    r.technician = text(fEngineer);
    r.date = text(fDate);
    r.sheetNumber = text(fNumber);
    // This has to follow the paper, orientation and frame, since sheetFitScale measures the frame
    // of `r` as just chosen. It overrides the scale and centre typed above.
    const Box ext = drawingExtents(ed.doc);
    if (text(fFit) == "1" && ext.valid()) {
        r.mainCenter = {(ext.xmin + ext.xmax) / 2, (ext.ymin + ext.ymax) / 2};
        r.scale = sheetFitScale(ed, r, ext.xmax - ext.xmin, ext.ymax - ext.ymin);
    }
    ed.pushUndo();
    int32_t index = sheet;
    if (newSheet) {
        ed.doc.sheets.push_back(std::move(r));
        index = int32_t(ed.doc.sheets.size()) - 1;
    } else {
        ed.doc.sheets[size_t(index)] = std::move(r);
    }
    Sheet& stored = ed.doc.sheets[size_t(index)];
    stored.mainPlan = text(fMainPlan) == "1";
    // Choice 0 leaves the views as they are; choice 3, for example, applies preset 2.
    const int32_t layout = d.choiceAt(fLayout);
    if (layout >= 1) ed.applySheetLayout(index, layout - 1, true);
    // Frame 7 draws from the sheet's own paper entities. Only a sheet that has none gets the
    // standard frame, so an imported title block is not replaced.
    if (stored.frameTemplate == 7 && stored.paperEntities.empty()) placeStandardFrame(ed, index);
    ed.markChanged(Change::Drawing);
    ed.enterSpace(index, true);
    ed.fitPaper();
    const Sheet& shown = ed.doc.sheets[size_t(index)];
    ed.print("Folha " + shown.name + ": " + paperName(shown.paperIndex) + " " +
             (shown.landscape ? "paisagem" : "retrato") + ", escala 1:" + std::to_string(shown.scale) + ".");
    // A scale chosen or set here says what its plot would not let be read.
    for (const std::string& line : sheetPrintCheck(ed, shown)) ed.warn(line);
}

void openSheetsDialog(Editor& ed) {
    if (ed.paperSpace.currentSheet >= 0 && validSheet(ed, ed.paperSpace.currentSheet)) {
        ed.openSheetDialog(ed.paperSpace.currentSheet, false);
    } else if (ed.doc.sheets.empty()) {
        ed.openSheetDialog(-1, true);
    } else {
        // The sheet is shown first, so the user sees the one whose settings are about to open.
        ed.enterSpace(0);
        ed.openSheetDialog(0, false);
    }
}

} // namespace kz
