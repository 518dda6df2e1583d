// The view form (one view of a sheet at a time, or a new one) and the layout form (a ready-made
// set of views).
#include "core/sheets/commands/view_forms.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/sheets/commands/view_creation.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

namespace {

// Positions in the form's field list. They must follow the order of the add calls in
// openViewDialog, and fCentreY must stay last, because the size checks use it to tell that all
// fields are there.
enum ViewField : size_t {
    fView,
    fTitle,
    fKind,
    fFramed,
    fPickArea,
    fDelete,
    fPlacement,
    fWidth,
    fHeight,
    fX,
    fY,
    fScale,
    fCentreX,
    fCentreY,
};

bool validSheet(const Editor& ed, int32_t s) { return s >= 0 && size_t(s) < ed.doc.sheets.size(); }

// Entry 0 is the new view and entry i + 1 is view i, hence the steps of one between entries and
// views further down. The number in front keeps views of the same name apart.
std::vector<std::string> viewEntries(const Sheet& s) {
    std::vector<std::string> out{"Nova vista"};
    for (size_t i = 0; i < s.views.size(); ++i) out.push_back(std::to_string(i + 1) + ": " + s.views[i].name);
    return out;
}

// Through a std::string argument: assigning a literal to a field's value in place trips a false
// overlap warning of the compiler.
void put(DialogField& f, std::string value) { f.value = std::move(value); }

void setScaleChoice(const Editor& ed, DialogField& f, int32_t scale) {
    f.options = scaleChoices(ed.doc, scale);
    f.value = "1:" + std::to_string(scale);
}

// The whole number after the first ":" of a scale text (the whole text without one); 0 when
// it is none.
int32_t scaleOfText(const std::string& text) {
    const size_t colon = text.find(':');
    double n = 0;
    // The negated test also turns away a NaN, and the upper limit keeps the rounded number within
    // int32_t. "1:250" gives 250; zero and negative numbers give 0, which applyViewDialog takes as
    // no scale.
    if (!parseNum(colon == std::string::npos ? text : text.substr(colon + 1), n) || !(n >= 1) || n > 10000000) return 0;
    return int32_t(std::round(n));
}

} // namespace

std::vector<std::string> viewKindNames() { return {"Planta / detalhe", "Situacao (destaca o imovel)"}; }

std::vector<std::string> viewPlacementNames() {
    return {"Acima do carimbo (direita)", "Superior direita", "Superior esquerda", "Inferior esquerda",
            "Personalizada (X / Y)"};
}

// The fields as numberField writes them, the values of a chosen view too: whole numbers bare,
// others with the decimal comma.
void fillViewDialog(const Editor& ed, Dialog& d, int32_t sheet) {
    if (!validSheet(ed, sheet) || d.fields.size() <= fCentreY) return;
    const Sheet& s = ed.doc.sheets[size_t(sheet)];
    const int32_t entry = d.choiceAt(fView);
    auto& f = d.fields;
    // Entry 3 is views[2]. Entry 0, or one past the end of the list, falls through to the values
    // proposed for a new view.
    if (entry >= 1 && size_t(entry) <= s.views.size()) {
        const SheetView& v = s.views[size_t(entry - 1)];
        put(f[fTitle], v.name);
        // The clamp keeps a stored kind outside 0 and 1 from indexing past the two names.
        put(f[fKind], viewKindNames()[size_t(std::clamp(v.kind, 0, 1))]);
        put(f[fFramed], v.decorated ? "1" : "0");
        put(f[fPickArea], "0");
        // The custom placement makes OK read the X and Y fields, so a view that is merely edited
        // stays where it is. Any of the corner placements would move it.
        put(f[fPlacement], viewPlacementNames()[4]);
        put(f[fWidth], commaNumberText(v.width, 1));
        put(f[fHeight], commaNumberText(v.height, 1));
        put(f[fX], commaNumberText(v.x, 1));
        put(f[fY], commaNumberText(v.y, 1));
        setScaleChoice(ed, f[fScale], v.scale);
        put(f[fCentreX], commaNumberText(v.center.x, 3));
        put(f[fCentreY], commaNumberText(v.center.y, 3));
        return;
    }
    // A new view starts with area picking on and a corner placement. The X and Y fields are not
    // written here and keep what they held.
    put(f[fTitle], "DETALHE");
    put(f[fKind], viewKindNames()[0]);
    put(f[fFramed], "1");
    put(f[fPickArea], "1");
    put(f[fDelete], "0");
    put(f[fPlacement], viewPlacementNames()[1]);
    put(f[fWidth], "90");
    put(f[fHeight], "65");
    // A detail is proposed five times larger than the sheet's scale: 1:1000 gives 1:200. Below 10
    // it is 1:1, which also keeps the division from reaching 0.
    setScaleChoice(ed, f[fScale], s.scale < 10 ? 1 : s.scale / 5);
    put(f[fCentreX], commaNumberText(s.mainCenter.x, 3));
    put(f[fCentreY], commaNumberText(s.mainCenter.y, 3));
}

void Editor::openViewDialog(int32_t sheet, int32_t view) {
    if (!validSheet(*this, sheet)) {
        if (doc.sheets.empty()) {
            print("Crie uma folha primeiro (FOLHA).");
            return;
        }
        // The sheet shown last stands in for an invalid index. The clamp needs at least one sheet,
        // which the check above has made sure of: with three sheets, -1 becomes 0 and 7 becomes 2.
        sheet = std::clamp(paperSpace.lastSheet, 0, int32_t(doc.sheets.size()) - 1);
    }
    const Sheet& s = doc.sheets[size_t(sheet)];
    const std::vector<std::string> entries = viewEntries(s);
    // View 2 opens entry 3. With no valid view asked for, the form opens on the first view, or on
    // the new one when the sheet has none; entries[1] exists only in the former case.
    const std::string entry = view >= 0 && size_t(view) < s.views.size() ? entries[size_t(view) + 1]
        : s.views.empty()                                                 ? entries[0]
                                                                          : entries[1];
    auto d = std::make_unique<Dialog>();
    d->title = "Vistas da folha " + s.name;
    d->command = "FOLHAVISTA";
    d->width = 660;
    d->subtitle = "Uma folha pode ter varias vistas: planta principal, situacao, detalhes em outra escala";
    d->tabs = {"Vista", "Posicao e escala"};
    d->okLabel = "Aplicar";
    const bool location = s.perimeterId != 0;
    // Appends in call order, and that order gives each field its ViewField index.
    auto add = [&d](DialogField f, int32_t tab) {
        f.tab = tab;
        d->fields.push_back(std::move(f));
    };
    add(choiceField("Vista", entries, entry), 0);
    add(textField("Titulo", location ? "SITUACAO" : "DETALHE"), 0);
    add(choiceField("Tipo", viewKindNames(), viewKindNames()[location ? 1 : 0]), 0);
    add(checkField("Moldura e titulo", true), 0);
    add(checkField("Escolher a area no modelo depois do OK", true), 0);
    add(checkField("Excluir esta vista", false), 0);
    add(choiceField("Posicao na folha", viewPlacementNames(), viewPlacementNames()[0]), 1);
    add(numberField("Largura (mm)", 90, 1, "").within(20, HUGE_VAL), 1);
    add(numberField("Altura (mm)", 65, 1, "").within(20, HUGE_VAL), 1);
    add(numberField("X do canto (mm, da esquerda do papel)", 30, 1, ""), 1);
    add(numberField("Y do canto (mm, do topo do papel)", 20, 1, ""), 1);
    const int32_t proposed = s.scale * 5;
    add(choiceField("Escala", scaleChoices(doc, proposed), "1:" + std::to_string(proposed)), 1);
    add(numberField("Centro E (X)", s.mainCenter.x, 3, ""), 1);
    add(numberField("Centro N (Y)", s.mainCenter.y, 3, ""), 1);
    // Has to come after the last add, as fillViewDialog writes nothing while fields are missing.
    // It overwrites the starting values given above, apart from those it leaves alone.
    fillViewDialog(*this, *d, sheet);
    // Only a change of the view entry refills the form; doing so for other fields would wipe what
    // the user typed. The sheet is held by index, not by reference, because the list can change
    // while the form is open.
    d->onChange = [sheet](Editor& ed, Dialog& dlg, int field) {
        if (field == int(fView)) fillViewDialog(ed, dlg, sheet);
    };
    d->onOk = [sheet](Editor& ed, Dialog& dlg) { applyViewDialog(ed, dlg, sheet); };
    pushDialog(std::move(d));
}

// Works on a copy of the chosen view, or on a default one for a new view, and writes it into the
// sheet at the end. Deleting returns early and ignores the other fields.
void applyViewDialog(Editor& ed, const Dialog& d, int32_t sheet) {
    if (!validSheet(ed, sheet) || d.fields.size() <= fCentreY) return;
    Sheet& s = ed.doc.sheets[size_t(sheet)];
    const int32_t entry = d.choiceAt(fView);
    const bool existing = entry >= 1 && size_t(entry) <= s.views.size();
    const auto on = [&d](size_t i) { return d.fields[i].value == "1"; };
    ed.pushUndo();
    SheetView v = existing ? s.views[size_t(entry - 1)] : SheetView();
    if (existing && on(fDelete)) {
        s.views.erase(s.views.begin() + (entry - 1));
        // Erasing moves the later views down by one, so an index kept in paper space would point
        // at another view. The state belongs to the shown sheet, so deleting on a different sheet
        // leaves it alone.
        if (ed.paperSpace.currentSheet == sheet) {
            ed.paperSpace.selectedView = -1;
            ed.paperSpace.activeView = -2;
        }
        ed.markChanged(Change::Drawing);
        ed.print("Vista excluida.");
        return;
    }
    v.name = d.fields[fTitle].value.empty() ? "VISTA" : d.fields[fTitle].value;
    v.kind = d.choiceAt(fKind);
    v.decorated = on(fFramed);
    double w = 0, h = 0;
    // Text that is no number gives the default, while a number that is too small is raised: 5
    // becomes 20 mm.
    v.width = parseNum(d.fields[fWidth].value, w) ? std::max(w, 20.0) : 90;
    v.height = parseNum(d.fields[fHeight].value, h) ? std::max(h, 20.0) : 65;
    // An unreadable scale leaves the one the view already had, or the default of a new SheetView.
    if (const int32_t n = scaleOfText(d.fields[fScale].value); n > 0) v.scale = n;
    v.center = {d.numberAt(fCentreX, s.mainCenter.x), d.numberAt(fCentreY, s.mainCenter.y)};
    const Box f = frameRect(s);
    // Paper y grows downwards, so ymax is the bottom of the frame. With ymax = 287 and a height of
    // 65, the first placement puts the top edge at 287 - 65 - 42.5 = 179.5.
    switch (d.choiceAt(fPlacement)) {
    case 0:
        v.x = f.xmax - v.width;
        v.y = f.ymax - v.height - (s.frameTemplate == 2 ? 0 : 42.5);
        break;
    case 1:
        v.x = f.xmax - v.width;
        // Leaves 28 mm at the top for the north arrow, the same band the layout presets keep.
        v.y = f.ymin + (s.northArrow ? 28 : 0);
        break;
    case 3:
        v.x = f.xmin;
        v.y = f.ymax - v.height;
        break;
    default: // "Superior esquerda" has no placement of its own: the X and Y fields decide
        v.x = d.numberAt(fX, v.x);
        v.y = d.numberAt(fY, v.y);
        break;
    }
    int32_t index = entry - 1;
    // Writes only what the form edits, so the view's locks, text factor and annotative switch are
    // left as they were.
    if (existing) {
        SheetView& into = s.views[size_t(index)];
        into.name = v.name;
        into.x = v.x;
        into.y = v.y;
        into.width = v.width;
        into.height = v.height;
        into.center = v.center;
        into.scale = v.scale;
        into.kind = v.kind;
        into.decorated = v.decorated;
    } else {
        s.views.push_back(v);
        // For a new view entry - 1 is -1, so the index is taken again after the push; the area
        // pick below needs the real one.
        index = int32_t(s.views.size()) - 1;
    }
    ed.markChanged(Change::Drawing);
    ed.print("Vista \"" + v.name + "\" na folha " + s.name + ": " + formatComma(v.width, 0) + " x " +
             formatComma(v.height, 0) + " mm, escala 1:" + std::to_string(v.scale) + ".");
    // The sheet and view are stored before VISTAJANELA starts, so the target of the pick is
    // already set when the stage runs.
    if (on(fPickArea)) {
        ed.paperSpace.pendingWindowSheet = sheet;
        ed.paperSpace.pendingWindowView = index;
        ed.runStageWith("VISTAJANELA", {});
    }
}

// Unlike openViewDialog, it falls back to no other sheet: an invalid index only prints the hint.
void Editor::openLayoutDialog(int32_t sheet) {
    if (!validSheet(*this, sheet)) {
        print("Abra uma folha (FOLHA).");
        return;
    }
    auto d = std::make_unique<Dialog>();
    d->title = "Layout da folha " + doc.sheets[size_t(sheet)].name;
    d->command = "FOLHAVISTA";
    d->width = 600;
    d->subtitle = "Layouts prontos; depois mova, redimensione (arrastando na folha) ou acrescente quantas vistas quiser";
    d->okLabel = "Aplicar";
    // applyLayoutDialog reads the fields by position, the preset from 0 and the replacement from
    // 1.
    d->fields.push_back(choiceField("Layout", layoutPresetNames(), layoutPresetNames()[2]));
    d->fields.push_back(checkField("Substituir as vistas atuais", true));
    d->onOk = [sheet](Editor& ed, Dialog& dlg) { applyLayoutDialog(ed, dlg, sheet); };
    pushDialog(std::move(d));
}

void applyLayoutDialog(Editor& ed, const Dialog& d, int32_t sheet) {
    if (!validSheet(ed, sheet) || d.fields.size() < 2) return;
    const int32_t preset = d.choiceAt(0);
    ed.pushUndo();
    ed.applySheetLayout(sheet, preset, d.fields[1].value == "1");
    // Counts all views now on the sheet, including the earlier ones when they were not replaced.
    ed.print("Layout \"" + layoutPresetNames()[size_t(preset)] + "\" aplicado: " +
             std::to_string(ed.doc.sheets[size_t(sheet)].views.size()) +
             " vista(s). Clique numa vista para mover/redimensionar; Enter edita; Delete exclui.");
}

std::unique_ptr<Command> cViewForm() {
    return cOneShot([](Editor& ed) {
        // The selected view belongs to the shown sheet, so in model space -1 is passed instead and
        // openViewDialog picks the entry itself.
        if (ed.paperSpace.currentSheet >= 0) ed.openViewDialog(ed.paperSpace.currentSheet, ed.paperSpace.selectedView);
        else ed.openViewDialog(ed.paperSpace.lastSheet, -1);
    });
}

std::unique_ptr<Command> cLayoutForm() {
    return cOneShot([](Editor& ed) {
        ed.openLayoutDialog(ed.paperSpace.currentSheet >= 0 ? ed.paperSpace.currentSheet : ed.paperSpace.lastSheet);
    });
}

} // namespace kz
