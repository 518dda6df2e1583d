// Elevations along axes: the levelling centre's axis form and its apply.
#include "core/design/grading/levelling/axis_levels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// The position in this list is the mode number applyAxisLevels branches on, so reordering the
// entries changes what each one does.
const std::vector<std::string> kAxisMethods = {"Cota constante",
                                               "Rampa constante (cota inicial + %)",
                                               "Terreno + altura",
                                               "Greide automatico pelo terreno",
                                               "Planilha por vertice / PVI",
                                               "So gerar a malha lateral (NIVELAREIXO)"};

// The last element's end station less the start station: a last element at station 180 with length
// 45, on an axis starting at 100, gives 125. An axis without elements has length 0.
double alignmentLength(const Alignment& a) {
    return a.elements.empty() ? 0 : a.elements.back().station + a.elements.back().length - a.startStation;
}

// The terrain elevation at the start of an axis, to the nearest centimetre; 0 when there is none.
double startElevation(const Editor& ed, int32_t id) {
    const int32_t t = terrainSurfaceIndex(ed);
    if (t < 0) return 0;
    const Surface& terrain = ed.doc.surfaces[size_t(t)];
    Vec2 p;
    bool have = false;
    // The id may name an alignment or a plain entity; the alignment is looked up first, and an
    // entity starts at its first vertex.
    if (const Alignment* a = ed.doc.findAlignment(id)) {
        have = a->pointAtStation(a->startStation, 0, p);
    } else if (const Entity* e = ed.doc.findEntity(id); e && !e->vertices.empty()) {
        p = e->vertices.front().xy();
        have = true;
    }
    double z = 0;
    if (!have || !terrain.elevationAt(p, z)) return 0;
    return std::round(z * 100) / 100;
}

// Replaces the whole selection, and marks a display change because the drawing's own data is
// untouched.
void selectOnly(Editor& ed, int32_t id) {
    ed.selection.clear();
    ed.selection.insert(id);
    ed.markChanged(Change::Display);
}

} // namespace

void openAxisLevelForm(Editor& ed, const std::vector<int32_t>& axisIds) {
    if (axisIds.empty()) return;
    auto d = std::make_unique<Dialog>();
    d->title = "Nivelar pelo eixo (" + std::to_string(axisIds.size()) + " objeto(s))";
    d->subtitle = "Cotas ao longo de alinhamentos, linhas e polilinhas abertas";
    d->okLabel = "Aplicar";
    d->command = "NIVELAMENTO";
    d->width = 760;
    // applyAxisLevels reads these fields by index: 0 the method, 1 to 4 the numbers, 5 and 6 the
    // check boxes. A field added or moved here has to be followed there.
    d->fields.push_back(choiceField("Metodo", kAxisMethods, kAxisMethods[0]));
    // Proposed from the first axis alone, though the value accepted is applied to all the axes.
    d->fields.push_back(numberField("Cota inicial (m)", startElevation(ed, axisIds.front()), 2, ""));
    d->fields.push_back(numberField("Rampa (%)", 0, 3, ""));
    d->fields.push_back(numberField("Altura sobre o terreno (m)", 0, 2, ""));
    d->fields.push_back(numberField("Greide automatico: rampa maxima (%)", 8, 2, "").within(0.1, HUGE_VAL));
    d->fields.push_back(checkField("Depois, gerar a malha lateral de nivelamento", false));
    d->fields.push_back(checkField("Depois, criar um corredor neste eixo", false));
    // The ids are copied into the handler, since it runs after this call and its parameter are
    // gone.
    d->onOk = [ids = axisIds](Editor& e, Dialog& dialog) { applyAxisLevels(e, dialog, ids); };
    ed.pushDialog(std::move(d));
}

// Sets elevations by the chosen mode: an alignment gets new PVIs, another entity gets new z values
// on its vertices. Modes 4 and 5 return early and hand the first axis to another tool.
void applyAxisLevels(Editor& ed, const Dialog& d, const std::vector<int32_t>& ids) {
    const int32_t mode = d.choiceAt(0);
    const double z0 = d.numberAt(1, 0), ramp = d.numberAt(2, 0), height = d.numberAt(3, 0),
                 maxRamp = d.numberAt(4, 8);
    // A missing field counts as unticked.
    auto on = [&](size_t i) { return i < d.fields.size() && d.fields[i].value == "1"; };
    if (ids.empty()) return;
    const int32_t t = terrainSurfaceIndex(ed);
    // The form opens only with a terrain; one deleted meanwhile leaves nothing to sample.
    if ((mode == 2 || mode == 3) && t < 0) {
        ed.warn("Nenhuma superficie de terreno: as cotas nao foram aplicadas.");
        return;
    }
    // Taken after the checks above, so a refused call leaves no undo step; one snapshot covers all
    // the axes.
    ed.pushUndo();
    const int32_t first = ids.front();
    if (mode == 4) {
        // Stored to run later, and capturing the id rather than a pointer, which could go stale by
        // then.
        ed.deferredCall = [&ed, first] { ed.openGradeTable(first); };
        return;
    }
    if (mode == 5) {
        ed.markChanged(Change::Drawing);
        selectOnly(ed, first);
        ed.deferredCall = [&ed] { ed.runStage("NIVELAREIXO"); };
        return;
    }
    // Points into doc.surfaces, so nothing in the loop below may add or remove a surface. Null is
    // possible only in modes 0 and 1, which don't read it.
    const Surface* terrain = t >= 0 ? &ed.doc.surfaces[size_t(t)] : nullptr;
    int32_t count = 0, offTerrain = 0;
    for (int32_t id : ids) {
        if (Alignment* a = ed.doc.findAlignment(id)) {
            ++count;
            const double s0 = a->startStation, length = alignmentLength(*a);
            if (mode == 0 || mode == 1) {
                // The ramp is in percent: from 100 m at 2 % over 150 m, the end is at 100 + 0.02 *
                // 150 = 103 m.
                const double z1 = mode == 1 ? z0 + ramp / 100 * length : z0;
                a->pvis = {{s0, z0, 0}, {s0 + length, z1, 0}};
            } else if (mode == 2 && terrain) {
                const double step = a->stationInterval > 0 ? a->stationInterval : 20;
                a->pvis.clear();
                // The last step is cut short so that the end of the axis is sampled too: a 50 m
                // axis at 20 m intervals is read at 0, 20, 40 and 50 m from its start. Stations
                // off the terrain get no PVI.
                for (double s = s0;;) {
                    Vec2 p;
                    double z = 0;
                    if (a->pointAtStation(s, 0, p) && terrain->elevationAt(p, z)) a->pvis.push_back({s, z + height, 0});
                    // The small tolerance ends the loop when rounding leaves s a hair short of the
                    // end.
                    if (s >= s0 + length - 1e-9) break;
                    s = std::min(s + step, s0 + length);
                }
            } else if (mode == 3 && terrain) {
                std::string error, note;
                a->gradeFromTerrain(*terrain, 0, maxRamp, height, &error, &note);
            }
        } else if (Entity* e = ed.doc.findEntity(id)) {
            ++count;
            double run = 0;
            for (size_t k = 0; k < e->vertices.size(); ++k) {
                Vec3& v = e->vertices[k];
                // Distance in plan, so the z values rewritten along the way don't alter it. With
                // z0 = 50, a ramp of -1 % and segments of 30 and 40 m, the vertices get 50, 49.7
                // and 49.3.
                if (k > 0) run += std::hypot(v.x - e->vertices[k - 1].x, v.y - e->vertices[k - 1].y);
                // Modes 2 and 3 share the last branch: for a plain entity both mean terrain plus
                // height, and maxRamp has no part in it.
                if (mode == 0) {
                    v.z = z0;
                } else if (mode == 1) {
                    v.z = z0 + ramp / 100 * run;
                } else {
                    // A vertex off the terrain keeps its elevation rather than falling to 0 + height.
                    double z = 0;
                    if (terrain && terrain->elevationAt(v.xy(), z)) v.z = z + height;
                    else ++offTerrain;
                }
            }
        }
    }
    ed.markChanged(Change::Drawing);
    std::string line = "Cotas aplicadas em ";
    line += std::to_string(count);
    line += " eixo(s)/linha(s).";
    if (offTerrain > 0) {
        line += ' ';
        line += std::to_string(offTerrain);
        line += " vertice(s) fora do terreno mantiveram a cota.";
    }
    line += " O perfil e o corredor se atualizam sozinhos.";
    ed.print(line);
    // There is one deferredCall to fill, so with both boxes ticked the lateral mesh is started and
    // the corridor dialog is not.
    if (on(5)) {
        selectOnly(ed, first);
        ed.deferredCall = [&ed] { ed.runStage("NIVELAREIXO"); };
    } else if (on(6)) {
        selectOnly(ed, first);
        ed.deferredCall = [&ed] { ed.openCorridorDialog(-1); };
    }
}

// Sorts the selection into areas and axes and opens one form. Areas take precedence: in a mixed
// selection the axes are left out. Ids that are neither an alignment, line, circle nor polyline
// are ignored.
void openLevelCenter(Editor& ed) {
    if (ed.doc.surfaces.empty()) {
        ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
        return;
    }
    std::vector<int32_t> areas, axes;
    for (int32_t id : ed.selection) {
        if (ed.doc.findAlignment(id)) {
            axes.push_back(id);
            continue;
        }
        const Entity* e = ed.doc.findEntity(id);
        if (!e) continue;
        if (e->type == EntLine) {
            axes.push_back(id);
        } else if (e->type == EntCircle) {
            areas.push_back(id);
        } else if (e->type == EntPolyline) {
            // A polyline is an area when it has at least three vertices and is either flagged
            // closed or ends where it began. The ends are compared in plan, so a difference in z
            // doesn't open the ring; a closed polyline of two vertices counts as an axis.
            const bool ringed = e->vertices.size() > 2 &&
                                (e->closed || std::hypot(e->vertices.front().x - e->vertices.back().x,
                                                         e->vertices.front().y - e->vertices.back().y) < 1e-9);
            (ringed ? areas : axes).push_back(id);
        }
    }
    if (!areas.empty()) {
        openAreaLevelForm(ed, areas);
    } else if (!axes.empty()) {
        openAxisLevelForm(ed, axes);
    } else {
        ed.print("NIVELAR: selecione antes uma ou mais polilinhas fechadas (areas), circulos, ou um eixo/linha aberta; "
                 "depois rode NIVELAR (ou use o botao na aba contextual).");
    }
}

} // namespace kz
