// Tabs 8 "Estruturas" (members with their pre-dimensioning, found again after every change),
// 9 "Verificacao" (the last verification's issues in their severity colours) and 11 "Perfis e
// secoes" (profiles and platform sections).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/norms/norm_presets.h"
#include "core/paint/rgba.h"
#include "core/struct/struct_design.h"
#include "core/tables/commands/platform_services.h"
#include "core/tables/station_text.h"
#include "core/ui/spreadsheet/grid_tabs.h"
#include "core/ui/spreadsheet/module_services.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {

namespace {

// Levels of 3 and above share the red, and 0 or less falls through to green. The framed style
// takes the darker shade of each pair.
uint32_t severityColor(int32_t level) {
    const bool framed = uiPalette().framedStyle;
    if (level >= 3) return framed ? rgba(200, 30, 20) : rgba(255, 110, 100);
    if (level == 2) return framed ? rgba(200, 110, 0) : rgba(255, 176, 70);
    if (level == 1) return framed ? rgba(150, 130, 0) : rgba(240, 220, 110);
    return framed ? rgba(0, 130, 60) : rgba(120, 210, 140);
}

} // namespace

// Builds the member grid: the cell reader works from designs computed here, while the cell writer
// changes the document's members. The two closures keep a pointer to the editor, so the tab must
// not outlive it.
GridTab structuresTab(Editor& ed) {
    GridTab t;
    t.columns = {
        {"Nome", 70, kGridText, {}},          {"Tipo", 60, kGridReadOnly, {}},      {"b (cm)", 60, kGridNumber, {}},
        {"h (cm)", 60, kGridNumber, {}},      {"fck", 50, kGridNumber, {}},         {"Mk / Nk", 80, kGridNumber, {}},
        {"Vk / Mk,h", 80, kGridNumber, {}},   {"L / Mk,b", 76, kGridNumber, {}},    {"As (cm2)", 76, kGridReadOnly, {}},
        {"Armadura", 150, kGridReadOnly, {}}, {"Estribos", 100, kGridReadOnly, {}}, {"Taxa %", 62, kGridReadOnly, {}},
        {"Situacao", 170, kGridReadOnly, {}}};
    t.rows = int32_t(ed.doc.structMembers.size());
    // The designs of the members as they are now, found once per build: the results are never
    // stored, so an edited member shows its new design at the next paint.
    auto designs = std::make_shared<std::vector<StructDesign>>();
    // Element r of this list belongs to member r, and the cell reader indexes both lists by row
    // without a check. After a member is added, removed or moved the tab has to be built again
    // before its cells are read.
    for (const StructMember& m : ed.doc.structMembers) designs->push_back(designMember(m));
    Editor* e = &ed;
    // The designs are held through a shared pointer, so copying the closure shares one list
    // instead of copying every design.
    t.cell = [e, designs](int32_t r, int32_t c) -> std::string {
        const StructMember& m = e->doc.structMembers[size_t(r)];
        const StructDesign& d = (*designs)[size_t(r)];
        switch (c) {
        case 0: return m.name;
        case 1: return structKindName(m.kind);
        // The inputs as a cell the user types back, the results with the comma of the steel texts.
        case 2: return commaNumberText(m.b, 1);
        case 3: return commaNumberText(m.h, 1);
        case 4: return commaNumberText(m.fck, 0);
        case 5: return commaNumberText(m.p1, 2);
        case 6: return commaNumberText(m.p2, 2);
        case 7: return commaNumberText(m.p3, 2);
        // The second steel area appears only when it is positive: areas of 4.02 and 2.01 read
        // "4,02 + 2,01", and with a second area of 0 just "4,02".
        case 8: return formatComma(d.as1, 2) + (d.as2 > 0 ? " + " + formatComma(d.as2, 2) : std::string());
        case 9: return d.steelText;
        case 10: return d.stirrupText;
        case 11: return formatComma(d.ratio, 2);
        case 12: return d.status;
        default: return {};
        }
    };
    // Checks the typed text at once but changes nothing itself: it returns the change as a
    // function to run later, or an empty CellWrite when the row, column or text is refused.
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        if (i >= e->doc.structMembers.size()) return {};
        if (c == 0) {
            if (text.empty()) return {};
            return [e, i, text] { e->doc.structMembers[i].name = text; };
        }
        double v = 0;
        // Only columns 2 to 7 hold editable numbers. The column is tested first, so the text of a
        // read-only cell is not even parsed, and v is read only after cellNumber has succeeded.
        if (c < 2 || c > 7 || !cellNumber(text, v) || !inCoordinateRange(v)) return {};
        // The section sides must be above zero. Written as a negation, the test also refuses a
        // value that is not a number, for which every comparison is false.
        if ((c == 2 || c == 3) && !(v > 0)) return {};
        // An fck below 15 is refused and 15 itself passes. The three load columns have no such
        // limit, so zero and negative values are accepted there.
        if (c == 4 && !(v >= 15)) return {};
        // Listed in column order starting at column 2, so column 4 takes entry 2, which is fck.
        // Moving a column in the grid means moving its entry here, its case in the cell reader and
        // the column tests above.
        double StructMember::*fields[] = {&StructMember::b,  &StructMember::h,  &StructMember::fck,
                                          &StructMember::p1, &StructMember::p2, &StructMember::p3};
        double StructMember::*field = fields[c - 2];
        // Keeps the index and not a reference to the member, since a reference would dangle if the
        // vector grew before the change runs. The index was checked when the text was entered, not
        // here.
        return [e, i, field, v] { e->doc.structMembers[i].*field = v; };
    };
    t.buttons = {{"+ Viga", "tb:sviga"},        {"+ Pilar", "tb:spilar"},        {"+ Sapata", "tb:snew2"},
                 {"+ Laje", "tb:snew3"},        {"+ Tubulao", "tb:snew4"},       {"Duplicar", "tb:sdup"},
                 {"Editar...", "tb:sedit"},     {"Excluir", "tb:del"},           {"Memoria de calculo", "tb:smemo"},
                 {"Desenhar secao", "tb:ssec"}, {"Quadro no desenho", "tb:stab"}};
    t.hint = "Viga: Mk (kN.m), Vk (kN), vao L (m). Pilar: Nk (kN), momentos Mk nas direcoes h e b (kN.m). "
             "Sapata/tubulao: Nk e tensao do solo (kPa). Laje: cargas (kN/m2); use Editar. Edite b, h, fck ou os "
             "esforcos para comparar cenarios. Pre-dimensionamento NBR 6118 - conferir com o engenheiro responsavel.";
    return t;
}

// Builds a read-only view of the last issue list. The row count and the hint are fixed at build
// time, while cells and colours fetch the list again at each call.
GridTab verificationTab(Editor& ed) {
    GridTab t;
    t.columns = {{"Nivel", 74, kGridReadOnly, {}},
                 {"Categoria", 130, kGridReadOnly, {}},
                 {"Objeto", 150, kGridReadOnly, {}},
                 {"Problema", 400, kGridReadOnly, {}},
                 {"Norma / referencia", 250, kGridReadOnly, {}}};
    const std::vector<CheckIssue>& issues = lastCheckIssues(ed);
    t.rows = int32_t(issues.size());
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const std::vector<CheckIssue>& list = lastCheckIssues(*e);
        // The list may have become shorter since the rows were counted, so a row beyond its end
        // reads as empty text.
        if (r < 0 || size_t(r) >= list.size()) return {};
        const CheckIssue& i = list[size_t(r)];
        switch (c) {
        case 0: return severityName(i.severity);
        case 1: return i.category;
        case 2: return i.object;
        case 3: return i.problem;
        case 4: return i.norm;
        default: return {};
        }
    };
    // An empty write for every cell: issues come from the verification and cannot be edited here.
    t.setCell = [](int32_t, int32_t, const std::string&) { return CellWrite{}; };
    t.cellColor = [e](int32_t r, int32_t c) -> uint32_t {
        const std::vector<CheckIssue>& list = lastCheckIssues(*e);
        // Only the level column is coloured by severity; other columns and rows out of range
        // return 0.
        if (c != 0 || r < 0 || size_t(r) >= list.size()) return 0;
        return severityColor(list[size_t(r)].severity);
    };
    t.buttons = {{"Zoom", "tb:zoom"},
                 {"Verificar de novo", "tb:vrun"},
                 {"Normas...", "tb:vnorm"},
                 {"Exportar CSV", "tb:vexp"},
                 {"Limpar marcas", "tb:vclear"}};
    if (issues.empty()) {
        t.hint = "Rode VERIFICARPROJETO (perfil: " + ed.doc.norm.nome + ").";
    } else {
        int32_t critical = 0, alert = 0, attention = 0;
        for (const CheckIssue& i : issues) {
            // Each comparison adds 0 or 1. Severities 3, 3, 2 and 1 give 2 critical, 1 alert and 1
            // attention; an issue of level 0 has its row in the grid but enters none of the
            // counts.
            critical += i.severity >= 3;
            alert += i.severity == 2;
            attention += i.severity == 1;
        }
        t.hint = std::to_string(critical) + " critico(s), " + std::to_string(alert) + " alerta(s), " +
            std::to_string(attention) + " atencao - perfil " + ed.doc.norm.nome +
            ". Valores de referencia; FS estimado nao substitui analise geotecnica.";
    }
    return t;
}

// Lists profiles and sections in one grid, with the type of each row deciding which cells show a
// value and which accept one. The rows and style names are taken once here and kept by both
// closures, so a change made through the grid shows only after the tab is built again.
GridTab profilesTab(Editor& ed) {
    const std::vector<std::string> styles = platformStyleNames();
    auto rows = std::make_shared<const std::vector<PSRow>>(listProfileSectionRows(ed));
    GridTab t;
    t.columns = {{"Tipo", 62, kGridReadOnly, {}},         {"Nome", 60, kGridReadOnly, {}},
                 {"Alinhamento", 90, kGridReadOnly, {}},  {"Estaca", 110, kGridNumber, {}},
                 {"Cota proj.", 80, kGridReadOnly, {}},   {"A. corte m2", 85, kGridReadOnly, {}},
                 {"A. aterro m2", 85, kGridReadOnly, {}}, {"Grafico", 60, kGridCheck, {}},
                 {"Exagero V", 75, kGridNumber, {}},      {"Estilo (plato)", 200, kGridChoice, styles}};
    t.rows = int32_t(rows->size());
    t.cell = [rows, styles](int32_t r, int32_t c) -> std::string {
        const PSRow& p = (*rows)[size_t(r)];
        // Type 1 is a section; the reader shows any other type as a profile, with a dash in the
        // columns that only a section fills.
        const bool section = p.type == 1;
        switch (c) {
        case 0: return section ? "Secao" : "Perfil";
        case 1: return p.name;
        case 2: return p.alignment;
        case 3: return p.station;
        case 4: return section ? p.designElevation : "-";
        case 5: return section ? p.cutArea : "-";
        case 6: return section ? p.fillArea : "-";
        // A profile reads as checked whatever its own flag says; only a section shows the stored
        // one.
        case 7: return !section || p.graphic ? "1" : "0";
        case 8: return section ? "-" : formatComma(p.exaggeration, 1);
        // A style index outside the list, negative included, shows a dash.
        case 9: return p.styleIndex >= 0 && size_t(p.styleIndex) < styles.size() ? styles[size_t(p.styleIndex)] : "-";
        default: return {};
        }
    };
    Editor* e = &ed;
    t.setCell = [e, rows, styles](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        if (r < 0 || size_t(r) >= rows->size()) return {};
        const PSRow& p = (*rows)[size_t(r)];
        switch (c) {
        case 3: {
            const double station = parseStationText(text);
            // Only a section can be moved, and a negative result from the station parser is
            // refused, so station 0 is the lowest accepted.
            if (p.type != 1 || station < 0) return {};
            // The change passes the row number on, so it relies on the rows still being in the
            // order listed at build time. The same holds for the graphic and exaggeration changes
            // below.
            return [e, r, station] { setPlatformSectionStation(*e, r, station); };
        }
        case 7:
            if (p.type != 1) return {};
            // Only the exact text "1" switches the graphic on; anything else switches it off.
            return [e, r, on = text == "1"] { setPlatformSectionGraphic(*e, r, on); };
        case 8: {
            double v = 0;
            // The exaggeration belongs to profiles, type 0, and must be above zero.
            if (p.type != 0 || !cellNumber(text, v) || !(v > 0)) return {};
            return [e, r, v] { setProfileExaggeration(*e, r, v); };
        }
        case 9: {
            // The text must equal a style name exactly, and its position becomes the stored index:
            // the third name gives 2. If two names were equal, the first would be taken.
            const auto at = std::find(styles.begin(), styles.end(), text);
            if (p.platformId == 0 || at == styles.end()) return {};
            // Uses the platform's id instead of the row number, so this change does not depend on
            // the row order; rows with id 0 were refused above.
            return [e, id = p.platformId, index = int32_t(at - styles.begin())] { setPlatformStyle(*e, id, index); };
        }
        default: return {};
        }
    };
    t.buttons = {{"+ Secao", "tb:padd"},
                 {"Excluir", "tb:del"},
                 {"Zoom", "tb:zoom"},
                 {"Editar plato", "tb:pedit"},
                 {"Estilo do perfil", "tb:pstyle"}};
    t.hint = "Estaca: digite outra para mover a secao (ex.: 1+5 ou 25). Grafico desmarcado = so o corte na planta. "
             "SECAOPLATAFORMA cria secao clicando na planta";
    return t;
}

} // namespace kz
