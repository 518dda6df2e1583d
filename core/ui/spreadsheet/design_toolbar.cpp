// The toolbar actions of the volumes, elevations, structures, verification and profiles tabs.
// Each decides first and records the undo step only for a change it then makes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/csv_text.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/norms/norm_presets.h"
#include "core/struct/struct_design.h"
#include "core/struct/struct_tool.h"
#include "core/tables/commands/platform_services.h"
#include "core/tables/station_text.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/design_toolbar.h"
#include "core/ui/spreadsheet/grade_target.h"
#include "core/ui/spreadsheet/grid_tab.h"
#include "core/ui/spreadsheet/module_services.h"

namespace kz {

namespace {

// Handles toolbar clicks on the project grids. designToolbarAction picks a handler from the
// current tab and the action string, and its boolean result tells the caller whether the click was
// consumed. The handlers treat the dialog's selected row as an index into the matching document
// list, so bounds are tested before indexing, here through validRow or against the list itself.
// Edits made directly here follow one order: refuse what cannot be done, push the undo step,
// change the document, mark it changed, then move the selection. Actions that continue in the
// drawing close the dialog before they zoom or run a command.
bool validRow(const Dialog& d, const GridTab& grid) { return d.selected >= 0 && d.selected < grid.rows; }

// Callers read what they need from the dialog before this closes it, and zoom or run their command
// afterwards, so that it acts in the space entered here.
void toDrawing(Editor& ed) {
    ed.closeDialog();
    ed.enterSpace(-1);
}

// Grows the box equally on all sides by a share of its longer side plus a fixed margin: a 100 by
// 40 box with share 0.08 and margin 1 gains 9 on each side. An invalid box returns before the
// dialog is closed, so the user stays in the table.
void zoomGrown(Editor& ed, Box box, double share, double margin) {
    if (!box.valid()) return;
    const double m = share * std::max(box.xmax - box.xmin, box.ymax - box.ymin) + margin;
    toDrawing(ed);
    ed.zoomWindow({box.xmin - m, box.ymin - m}, {box.xmax + m, box.ymax + m});
}

// ---- verification ----

void exportVerification(Editor& ed) {
    if (!ed.host) return;
    const std::string path = ed.host->saveFileDialog("Exportar verificacao (CSV)", "CSV (*.csv)|*.csv", "csv");
    // An empty path means no file was chosen, so nothing is written and no message appears.
    if (path.empty()) return;
    // Every text column passes through here. Formula neutralising runs first and the CSV field
    // encoding last, so the encoding sees the final text.
    auto text = [](const std::string& s) { return csvField(neutraliseFormula(s)); };
    // The heading N appears twice: the first is the running number from 1, the last is the y
    // coordinate that follows E (x). The columns must stay in step with the row built below.
    std::string out = "N;Nivel;Categoria;Objeto;Problema;Norma;Valor;Limite;Unidade;E;N\n";
    int32_t n = 0;
    for (const CheckIssue& i : lastCheckIssues(ed)) {
        out += std::to_string(++n) + ";" + text(severityName(i.severity)) + ";" + text(i.category) + ";" + text(i.object) +
            ";" + text(i.problem) + ";" + text(i.norm) + ";" + formatFixed(i.value, 3) + ";" +
            formatFixed(i.limit, 3) + ";" + text(i.unit) + ";" + formatFixed(i.position.x, 3) + ";" +
            formatFixed(i.position.y, 3) + "\n";
    }
    std::string error;
    if (writeFileAtomically(path, out, error)) ed.print("Verificacao exportada: " + path);
    else ed.warn("Erro: " + error);
}

// Marks are recognised by layer name alone, so any entity on that layer is removed, whatever
// created it. With none there, the function leaves before an undo step is recorded.
void clearVerificationMarks(Editor& ed) {
    const Document& view = ed.doc;
    if (std::none_of(view.entities.begin(), view.entities.end(),
                     [](const Entity& e) { return e.layer == "VERIFICACAO"; }))
        return;
    ed.pushUndo();
    auto& es = ed.doc.entities;
    es.erase(std::remove_if(es.begin(), es.end(), [](const Entity& e) { return e.layer == "VERIFICACAO"; }), es.end());
    ed.markChanged();
    ed.print("Marcas da verificacao removidas.");
}

// ---- structures ----

bool structAction(Editor& ed, Dialog& d, const GridTab& grid, const std::string& action) {
    std::vector<StructMember>& members = ed.doc.structMembers;
    if (action == "tb:sviga" || action == "tb:spilar") {
        ed.closeDialog();
        openStructDialog(ed, action == "tb:sviga" ? 0 : 1, -1);
        return true;
    }
    // The kind is the single character after the seven-character prefix, so tb:snew3 opens the
    // dialog with kind 3. The length test guarantees exactly one such character.
    if (action.rfind("tb:snew", 0) == 0 && action.size() == 8) {
        ed.closeDialog();
        openStructDialog(ed, action.back() - '0', -1);
        return true;
    }
    const bool needsRow = action == "tb:sdup" || action == "tb:sedit" || action == "tb:smemo" || action == "tb:ssec" ||
        action == "tb:stab";
    if (!needsRow) return false;
    if (!validRow(d, grid) || size_t(d.selected) >= members.size()) {
        ed.print("Marque um cenario (clique no numero da linha).");
        return true;
    }
    const int32_t r = d.selected;
    if (action == "tb:sdup") {
        ed.pushUndo();
        // The copy is taken by value before the insert, because inserting can reallocate the
        // vector. With row 2 selected, the duplicate lands at index 3 and becomes the selection.
        StructMember copy = members[size_t(r)];
        copy.name += "-b";
        members.insert(members.begin() + r + 1, copy);
        ed.markChanged();
        d.selected = r + 1;
    } else if (action == "tb:sedit") {
        // Kind and row are held in locals before the dialog closes, since the new dialog is opened
        // from them.
        const int32_t kind = members[size_t(r)].kind;
        ed.closeDialog();
        openStructDialog(ed, kind, r);
    } else if (action == "tb:smemo") {
        const StructDesign design = designMember(members[size_t(r)]);
        for (const std::string& line : design.lines) ed.print(line, {members[size_t(r)].name});
        toDrawing(ed);
    } else {
        chooseStructScenario(ed, action == "tb:ssec" ? r : -2);
        toDrawing(ed);
        ed.runCommand(action == "tb:ssec" ? "SECAOESTRUTURA" : "QUADROESTRUTURA");
    }
    return true;
}

// ---- elevations (tab 7) ----

struct GradeTarget {
    Alignment* alignment = nullptr;
    Entity* line = nullptr;
};

GradeTarget gradeTarget(Editor& ed) {
    GradeTarget t;
    const int32_t id = ed.tableWindow->gradeTargetId;
    t.alignment = ed.doc.findAlignment(id);
    // An alignment wins over an entity with the same id, and id 0 finds no entity. An entity
    // counts only with two or more vertices, which lets later code use the first and last vertex
    // without testing for an empty list.
    if (!t.alignment && id) {
        Entity* e = ed.doc.findEntity(id);
        if (e && e->vertices.size() >= 2) t.line = e;
    }
    return t;
}

// The sort is stable, so PVIs at the same station keep their relative order, and one appended just
// before the call ends up after its equals.
void sortPvis(Alignment& a) {
    std::stable_sort(a.pvis.begin(), a.pvis.end(), [](const Pvi& p, const Pvi& q) { return p.station < q.station; });
}

// Length along the vertices from the first to index upTo, ignoring z. For (0,0), (30,40), (30,90)
// it gives 0, 50 and 100 at indices 0, 1 and 2. An index past the end gives the full length.
double planLength(const std::vector<Vec3>& v, size_t upTo) {
    double d = 0;
    for (size_t k = 1; k <= upTo && k < v.size(); ++k) d += std::hypot(v[k].x - v[k - 1].x, v[k].y - v[k - 1].y);
    return d;
}

// Chooses a place for the new PVI by how many exist: the start of the alignment, then its end at
// the first one's elevation, then the middle of the widest gap.
void addPvi(Editor& ed, Dialog& d) {
    GradeTarget t = gradeTarget(ed);
    if (!t.alignment) return;
    ed.pushUndo();
    Alignment& a = *t.alignment;
    Pvi p;
    if (a.pvis.empty()) {
        p.station = a.startStation;
    } else if (a.pvis.size() == 1) {
        p.station = alignmentEnd(a);
        p.elevation = a.pvis[0].elevation;
    } else {
        // best is the index of the PVI that opens the widest gap; on a tie the earlier gap stays.
        // Stations 0, 40 and 100 give gaps of 40 and 60, so the new PVI goes to station 70, with
        // the mean of the two neighbouring elevations.
        size_t best = 0;
        for (size_t k = 1; k + 1 < a.pvis.size(); ++k)
            if (a.pvis[k + 1].station - a.pvis[k].station > a.pvis[best + 1].station - a.pvis[best].station) best = k;
        p.station = (a.pvis[best].station + a.pvis[best + 1].station) / 2;
        p.elevation = (a.pvis[best].elevation + a.pvis[best + 1].elevation) / 2;
    }
    p.curveLength = 0;
    a.pvis.push_back(p);
    sortPvis(a);
    ed.markChanged();
    // Sorting may have moved the new PVI, so it is found again by station and elevation to select
    // its row.
    for (size_t k = 0; k < a.pvis.size(); ++k)
        if (a.pvis[k].station == p.station && a.pvis[k].elevation == p.elevation) d.selected = int32_t(k);
    // Scrolls towards the new row without going below zero: index 20 gives 280, while index 8 and
    // lower stay at 0.
    d.scroll = std::max(0.0, 24.0 * d.selected - 200);
}

// True means the action belongs to this tab, even when a missing target or row made it do nothing.
// False is returned only for actions this function does not recognise.
bool gradeAction(Editor& ed, Dialog& d, const GridTab& grid, const std::string& action) {
    GradeTarget t = gradeTarget(ed);
    if (action == "tb:add") {
        addPvi(ed, d);
        return true;
    }
    if (action == "tb:del") {
        if (!t.alignment || !validRow(d, grid) || size_t(d.selected) >= t.alignment->pvis.size()) return true;
        ed.pushUndo();
        t.alignment->pvis.erase(t.alignment->pvis.begin() + d.selected);
        ed.markChanged();
        d.selected = -1;
        return true;
    }
    if (action == "tb:eniv" || action == "tb:etal") {
        if (!t.alignment && !t.line) return true;
        const int32_t id = ed.tableWindow->gradeTargetId;
        toDrawing(ed);
        // The selection is replaced by the target alone before the command starts, so nothing
        // selected earlier is carried into it.
        ed.selection = {id};
        ed.runCommand(action == "tb:eniv" ? "NIVELAMENTO" : "TALUDELR");
        return true;
    }
    // Only the four actions that rewrite elevations go on from here. Their refusals come before
    // the shared undo step, so a refused click leaves no step behind.
    if (action != "tb:epi" && action != "tb:etn" && action != "tb:econst" && action != "tb:elin") return false;
    if (!t.alignment && !t.line) return true;
    if (action == "tb:epi" && !t.alignment) return true;
    double z = 0;
    if (action == "tb:etn" && ed.doc.surfaces.empty()) {
        ed.warn("Nao ha superficie para ler as cotas.");
        return true;
    }
    // Interpolating needs three PVIs or three vertices; with fewer nothing would change.
    if (action == "tb:elin" && !(t.alignment ? t.alignment->pvis.size() >= 3 : t.line->vertices.size() >= 3))
        return true;
    ed.pushUndo();
    t = gradeTarget(ed); // the snapshot left the objects where they were, but look them up again
    if (action == "tb:epi") {
        Alignment& a = *t.alignment;
        // The new list is built aside because gradeElevationAt still reads the current PVIs. Each
        // elevation comes from the existing grade, else from the terrain, else it is 0.
        std::vector<Pvi> list;
        for (Vec2 pi : a.pis) {
            double s = 0, offset = 0;
            if (!a.stationOffsetOf(pi, s, offset)) continue;
            Pvi p;
            p.station = s;
            if (!a.gradeElevationAt(s, p.elevation) && !terrainAt(ed, pi, p.elevation)) p.elevation = 0;
            list.push_back(p);
        }
        if (!list.empty()) {
            // The first and last entries are moved to the ends of the alignment so that the
            // profile spans its whole length, and the list is then sorted because the PVIs must be
            // in station order.
            list.front().station = a.startStation;
            list.back().station = alignmentEnd(a);
            std::stable_sort(list.begin(), list.end(),
                             [](const Pvi& p, const Pvi& q) { return p.station < q.station; });
        }
        a.pvis = list;
    } else if (action == "tb:etn") {
        if (t.alignment) {
            Alignment& a = *t.alignment;
            // An empty profile first gets a PVI at each end, so there is something to place on the
            // terrain. Where the terrain gives no elevation, a PVI keeps the one it has.
            if (a.pvis.empty()) a.pvis = {Pvi{a.startStation, 0, 0}, Pvi{alignmentEnd(a), 0, 0}};
            for (Pvi& p : a.pvis)
                if (terrainAtStation(ed, a, p.station, z)) p.elevation = z;
        } else {
            for (Vec3& v : t.line->vertices)
                if (terrainAt(ed, v.xy(), z)) v.z = z;
        }
    } else if (action == "tb:econst") {
        // The selected row supplies the level, or the first row when none is selected. The index
        // is later capped to the last item of the list.
        const int32_t k = validRow(d, grid) ? d.selected : 0;
        if (t.alignment) {
            Alignment& a = *t.alignment;
            if (a.pvis.empty()) {
                Vec2 start;
                double z0 = 0;
                // If either the point or the terrain lookup fails, the level goes back to 0,
                // whatever the failed call left in it.
                if (!(a.pointAtStation(a.startStation, 0, start) && terrainAt(ed, start, z0))) z0 = 0;
                a.pvis = {Pvi{a.startStation, z0, 0}, Pvi{alignmentEnd(a), z0, 0}};
            }
            // The level is copied out before the loop, since the loop also overwrites the PVI it
            // came from.
            const double level = a.pvis[std::min(size_t(k), a.pvis.size() - 1)].elevation;
            for (Pvi& p : a.pvis) p.elevation = level;
        } else {
            const double level = t.line->vertices[std::min(size_t(k), t.line->vertices.size() - 1)].z;
            for (Vec3& v : t.line->vertices) v.z = level;
            makeFeatureLine(*t.line);
        }
    } else { // tb:elin
        if (t.alignment && t.alignment->pvis.size() >= 3) {
            std::vector<Pvi>& p = t.alignment->pvis;
            const double s0 = p.front().station, z0 = p.front().elevation;
            const double sN = p.back().station, zN = p.back().elevation;
            // Straight grade between the end PVIs by station. With stations 0, 50, 200 and end
            // elevations 10 and 20, the middle one becomes 12.5. If both ends share a station, the
            // fraction is 0, which avoids a division by zero.
            for (Pvi& q : p) q.elevation = z0 + (zN - z0) * (s0 < sN ? (q.station - s0) / (sN - s0) : 0);
        } else if (t.line && t.line->vertices.size() >= 3) {
            std::vector<Vec3>& v = t.line->vertices;
            const double L = planLength(v, v.size() - 1), z0 = v.front().z, zN = v.back().z;
            // Only inner vertices move, in proportion to plan length from the start. With L = 100,
            // end elevations 2 and 6, a vertex 50 along gets 4. A line with no plan length gives
            // them all the first elevation.
            for (size_t i = 1; i + 1 < v.size(); ++i) v[i].z = z0 + (zN - z0) * (L > 0 ? planLength(v, i) / L : 0);
            makeFeatureLine(*t.line);
        }
    }
    ed.markChanged();
    return true;
}

// ---- profiles and sections (tab 11) ----

void newSectionForm(Editor& ed, int32_t platform) {
    auto form = std::make_unique<Dialog>();
    form->kind = 0;
    form->title = "Nova secao transversal";
    form->width = 440;
    form->subtitle = "Estaca no eixo do plato (ex.: 1+5 = 25 m, ou so 25). O plato e refeito com a secao nova.";
    form->fields.push_back(textField("Estaca", "0+10"));
    form->fields.push_back(numberField("Plato (n. do NIV-EIXO)", platform, 0, "").within(1, 2147483647, true));
    form->onOk = [](Editor& e, Dialog& f) {
        // -1 stands for a missing field, so it meets the same refusal as a station text that
        // parses to a negative value.
        const double station = f.fields.empty() ? -1 : parseStationText(f.fields[0].value);
        double number = 0;
        if (station < 0) {
            e.warn("Estaca invalida.");
            return;
        }
        // A platform that is not a number is refused, never taken as platform 1.
        if (f.fields.size() < 2 || !parseNum(f.fields[1].value, number) || !(std::fabs(number) < 2e9)) {
            e.warn("Plato invalido.");
            return;
        }
        std::string name;
        // The fraction is dropped, so 2.7 means platform 2. The success message needs the name
        // that addPlatformSection fills in; when it returns false, this form prints nothing more.
        if (addPlatformSection(e, int32_t(std::trunc(number)), station, name))
            e.print("Secao " + name + " criada na estaca " + stationTextShort(station) + ".");
    };
    ed.pushDialog(std::move(form));
}

void profilesAction(Editor& ed, Dialog& d, const std::string& action) {
    // The rows are listed afresh for each click and held by value, so a row's name can still be
    // printed after that row is deleted from the document.
    const std::vector<PSRow> rows = listProfileSectionRows(ed);
    const bool row = d.selected >= 0 && size_t(d.selected) < rows.size();
    if (action == "tb:padd") {
        // Adding works without a selection. If the selected row has no platform, or no row is
        // selected, the last row with a nonzero platform supplies the default: ids 5, 0, 8 give 8.
        int32_t platform = row ? rows[size_t(d.selected)].platformId : 0;
        if (platform == 0)
            for (const PSRow& r : rows)
                if (r.platformId != 0) platform = r.platformId;
        if (platform == 0) {
            ed.warn("Nenhum plato (PLATAFORMA).");
            return;
        }
        newSectionForm(ed, platform);
        return;
    }
    if (!row) {
        ed.print("Selecione uma linha (clique no numero).");
        return;
    }
    const PSRow& r = rows[size_t(d.selected)];
    if (action == "tb:del") {
        ed.pushUndo();
        deleteProfileSectionRow(ed, d.selected);
        ed.markChanged();
        d.selected = -1;
        ed.print((r.type == 1 ? "Secao " : "Perfil ") + r.name + " apagado(a).", {r.name});
    } else if (action == "tb:zoom") {
        zoomGrown(ed, profileSectionRowExtents(ed, d.selected), 0.08, 0);
    } else if (action == "tb:pedit") {
        // The row knows its alignment only by name; if several share it, the last one is taken.
        // With no match the selection stays empty and the command still runs.
        int32_t found = 0;
        for (const Alignment& a : std::as_const(ed.doc).alignments)
            if (a.name == r.alignment) found = a.id;
        toDrawing(ed);
        ed.selection.clear();
        if (found) ed.selection.insert(found);
        ed.runCommand("EDITARPLATAFORMA");
    } else if (action == "tb:pstyle") {
        toDrawing(ed);
        ed.runCommand("ESTILOPERFIL");
    }
}

} // namespace

// Tab 11 consumes every action, known or not. Tabs 7 and 8 try their own handler first, and what
// it declines falls through to the branches below.
bool designToolbarAction(Editor& ed, Dialog& d, const GridTab& grid, const std::string& action) {
    const int32_t tab = d.currentTab;
    if (tab == 11) {
        profilesAction(ed, d, action);
        return true;
    }
    if (tab == 7 && gradeAction(ed, d, grid, action)) return true;
    if (tab == 8 && structAction(ed, d, grid, action)) return true;
    if (tab == 6 && action == "tb:add") {
        ed.volumePanelAction("add", -1);
        // The selection goes to the last volume row after the add, then the scroll follows it.
        d.selected = int32_t(ed.doc.volumeRows.size()) - 1;
        d.scroll = std::max(0.0, 24.0 * d.selected - 200);
        return true;
    }
    if (tab == 6 && action == "tb:del") {
        if (!validRow(d, grid)) return true;
        ed.volumePanelAction("del", d.selected);
        ed.markChanged();
        d.selected = -1;
        return true;
    }
    if (tab == 8 && action == "tb:del") {
        if (!validRow(d, grid)) return true;
        ed.pushUndo();
        ed.doc.structMembers.erase(ed.doc.structMembers.begin() + d.selected);
        ed.markChanged();
        d.selected = -1;
        return true;
    }
    if (action == "tb:vrun") {
        verifyProject(ed, true);
    } else if (action == "tb:vnorm") {
        ed.closeDialog();
        openNorms(ed);
    } else if (action == "tb:vexp") {
        exportVerification(ed);
    } else if (action == "tb:vclear") {
        clearVerificationMarks(ed);
    } else if (action == "tb:vcalc") {
        ed.volumePanelAction("calc", -1);
    } else if (action == "tb:vmap") {
        if (!validRow(d, grid)) ed.print("Selecione um volume (clique no numero da linha).");
        else ed.volumePanelAction("map", d.selected);
    } else if (action == "tb:vtable") {
        ed.closeDialog();
        ed.runCommand("TABVOLUME");
    } else if (action == "tb:vcsv") {
        if (!ed.host) return true;
        const std::string path = ed.host->saveFileDialog("Exportar volumes (CSV)", "CSV (*.csv)|*.csv", "csv");
        if (path.empty()) return true;
        std::string error;
        if (ed.exportVolumesCsv(path, &error)) ed.print("Volumes exportados: " + path);
        else ed.warn("Erro: " + error);
    } else if (action == "tb:zoom" && tab == 9) {
        const std::vector<CheckIssue>& issues = lastCheckIssues(ed);
        if (!validRow(d, grid) || size_t(d.selected) >= issues.size()) return true;
        const CheckIssue& i = issues[size_t(d.selected)];
        // The half-width is the largest of the issue's own radius, eight label text heights and
        // 10. A radius of 4 with a text height of 2 gives 16, so even a point-like issue is shown
        // with its surroundings.
        const double r = std::max({i.viewRadius, 8 * ed.doc.labelTextHeight(), 10.0});
        Box box;
        box.add(Vec2{i.position.x - r, i.position.y - r});
        box.add(Vec2{i.position.x + r, i.position.y + r});
        zoomGrown(ed, box, 0.08, 1);
    } else {
        return false;
    }
    return true;
}

} // namespace kz
