// The grading module's commands: NIVELAMENTO (the levelling grid, or NIVELAREIXO for an axis),
// NIVELAR (the levelling centre), PLATOSIMPLES (the plateau), MAPACORTE, TABVOLUME and VOLUMES.
#include <cmath>

#include "core/commands/api/make_command.h"
#include "core/design/grading/levelling/axis_levels.h"
#include "core/design/grading/levelling/level_grid.h"
#include "core/design/grading/plateau/plateau.h"
#include "core/design/grading/volumes/volumes.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// Tells an axis to level along from an area outline. Alignments and lines qualify at once; a
// polyline must be unflagged as closed and have ends more than 1e-9 apart in plan, so one drawn
// back to its starting point counts as an area.
bool isOpenAxis(const Document& doc, int32_t id) {
    if (id == 0) return false;
    if (doc.findAlignment(id)) return true;
    const Entity* e = doc.findEntity(id);
    if (!e) return false;
    if (e->type == EntLine) return true;
    if (e->type != EntPolyline || e->closed || e->vertices.size() < 2) return false;
    const Vec3 a = e->vertices.front(), b = e->vertices.back();
    return std::hypot(a.x - b.x, a.y - b.y) > 1e-9;
}

// Levels along the axis once this command has ended.
void levelAlongAxis(Editor& ed) {
    ed.deferredCall = [&ed] { ed.runStage("NIVELAREIXO"); };
}

// Asks for the outline, spacing, centre level and two slopes, then builds the grid after the last
// answer. An axis leaves this path early for NIVELAREIXO, either from the selection at the start
// or from the pick. The numeric answers go into the process state, outside the command, while the
// outline and level text live in the command itself.
std::unique_ptr<Command> cLevelGrid() {
    struct C : W {
        int32_t outlineId = 0; // read again when the grid is drawn: one of its sources
        std::string levelText;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    LevelGridValues& v = processState().levelGrid;
    c->onStart = [](Editor& ed) {
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
            return false;
        }
        // One selected axis answers the first question already: the levelling along it is
        // scheduled and returning false keeps the grid's questions from being asked.
        if (ed.selection.size() == 1 && isOpenAxis(ed.doc, *ed.selection.begin())) {
            levelAlongAxis(ed);
            return false;
        }
        return true;
    };
    c->addStep(
        kStepPick,
        [] {
            return std::string(
                "Selecione a polilinha fechada da area OU um alinhamento / linha aberta (nivelamento pelo eixo)");
        },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPoint && in.kind != kInputPicked) return kFinish;
            // A picked object is tested alone. Only a bare point, with id 0, searches the pickbox,
            // and there an axis wins over a closed polyline lying just as near.
            int32_t axis = isOpenAxis(ed.doc, in.objectId) ? in.objectId : 0;
            if (axis == 0 && in.objectId == 0)
                for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
                    if (isOpenAxis(ed.doc, id)) {
                        axis = id;
                        break;
                    }
            if (axis != 0) {
                // Selected first, so that both ways into NIVELAREIXO begin with the axis in the
                // selection.
                ed.selection.insert(axis);
                levelAlongAxis(ed);
                return kFinish;
            }
            int32_t id = in.objectId;
            if (id == 0)
                for (int32_t near : pickAt(ed, in.point, ed.pickbox2))
                    if (const Entity* e = ed.doc.findEntity(near); e && e->type == EntPolyline) {
                        id = near;
                        break;
                    }
            const Entity* e = ed.doc.findEntity(id);
            // Open polylines have already left as axes, so one that passes this test is closed, by
            // its flag or by ends that meet.
            if (!e || e->type != EntPolyline || e->vertices.size() < 3) {
                ed.print("Selecione uma polilinha fechada, um alinhamento ou uma linha.");
                return kStay;
            }
            self->outlineId = id;
            return kNext;
        });
    c->addNum("Espacamento da malha (m)", &v.spacing);
    c->addStep(
         kStepNumber, [] { return std::string("Cota de projeto no centro (Enter = compensada)"); },
         [self](Editor&, const Input& in) -> int32_t {
             // Input other than text, such as Enter, clears the level, which the prompt offers as
             // the balanced one. The text goes on unparsed to buildLevelGrid.
             self->levelText = in.kind == kInputText ? in.text : std::string();
             return kNext;
         })
        .acceptsNumber = true;
    c->addNum("Declividade em X / Leste (%)", &v.slopeX);
    // Runs after the last answer and hands over the outline's id rather than its points; the
    // result of buildLevelGrid becomes the outcome of the step.
    c->addNum("Declividade em Y / Norte (%)", &v.slopeY, false,
              [self](Editor& ed) { return buildLevelGrid(ed, self->outlineId, self->levelText); });
    return c;
}

// The plan positions of a polyline of at least 3 vertices, the last dropped when it repeats the
// first; false for anything else.
bool plateauOutline(const Entity* e, std::vector<Vec2>& outline) {
    if (!e || e->type != EntPolyline || e->vertices.size() < 3) return false;
    outline.clear();
    for (const Vec3& p : e->vertices) outline.push_back(p.xy());
    // The ring is kept without a repeated closing point: (0,0), (10,0), (10,10), (0,0) becomes
    // three points.
    if (std::hypot(outline.back().x - outline.front().x, outline.back().y - outline.front().y) <= 1e-9)
        outline.pop_back();
    return true;
}

// Takes the outline from the selection or from a pick, then asks for the level and the two side
// slopes, and designs the plateau after the last one. The outline's points serve the crossing
// check while picking; its id is what carries over to the final step, where the points are read
// anew.
std::unique_ptr<Command> cPlateau() {
    struct C : W {
        std::vector<Vec2> outline;
        int32_t outlineId = 0; // read again when the plateau is drawn: one of its sources
        std::string levelText;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    PlateauValues& v = processState().plateau;
    c->onStart = [self](Editor& ed) {
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
            return false;
        }
        // Step 0 is the pick and step 1 the level. Starting from 0 each time means that the pick
        // is skipped only when the selection gives a usable outline.
        self->firstStep = 0;
        for (int32_t id : ed.selection) {
            const Entity* e = ed.doc.findEntity(id);
            if (e && e->group == 0 && plateauOutline(e, self->outline)) {
                // A bow-tie selected is said at once; the pick then asks for another outline.
                if (ringCrossesItself(self->outline)) ed.warn(kPlateauCrossingOutline);
                else {
                    self->firstStep = 1;
                    self->outlineId = id;
                }
                // The first ungrouped polyline that yields an outline settles the search, even
                // when it crosses itself; later ones in the selection are not tried.
                break;
            }
        }
        return true;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha fechada do plato (crista dos taludes)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            // Unlike the levelling grid, a bare point is not searched around here: it ends the
            // command.
            if (in.kind != kInputPicked) return kFinish;
            if (!plateauOutline(ed.doc.findEntity(in.objectId), self->outline)) {
                ed.print("Selecione uma polilinha fechada.");
                return kStay;
            }
            // Staying on the step lets the user pick another outline without starting the command
            // again.
            if (ringCrossesItself(self->outline)) {
                ed.warn(kPlateauCrossingOutline);
                return kStay;
            }
            self->outlineId = in.objectId;
            return kNext;
        });
    c->addStep(
         kStepNumber, [] { return std::string("Cota do plato (Enter = compensada: corte = aterro)"); },
         [self](Editor&, const Input& in) -> int32_t {
             self->levelText = in.kind == kInputText ? in.text : std::string();
             return kNext;
         })
        .acceptsNumber = true;
    c->addNum("Talude de corte - horizontal para 1 vertical", &v.cutSlope);
    c->addNum("Talude de aterro - horizontal para 1 vertical", &v.fillSlope, false, [self](Editor& ed) {
        const PlateauValues& slopes = processState().plateau;
        // The outline is read again with the plateau's other sources, as it stands now.
        const SourceReading reading(ed.doc);
        // The polyline may have been erased or edited since it was picked. If it no longer gives
        // an outline, the command ends without drawing a plateau.
        if (!plateauOutline(ed.doc.findEntity(self->outlineId), self->outline)) {
            ed.print("Selecione uma polilinha fechada.");
            return kFinish;
        }
        designPlateau(ed, self->outline, self->levelText, slopes.cutSlope, slopes.fillSlope, reading);
        return kFinish;
    });
    return c;
}

std::unique_ptr<Command> cCutFillMap() {
    // The dialog itself checks that there are two surfaces to compare, so the command needs no
    // check of its own.
    return cOneShot([](Editor& ed) { ed.openCutFillMapDialog(); });
}

std::unique_ptr<Command> cLevelCenter() {
    return cOneShot([](Editor& ed) { openLevelCenter(ed); });
}

// One row per command of the module.
constexpr CommandRow kGradingCommands[] = {
    {"MAPACORTE", cCutFillMap},
    {"NIVELAMENTO", cLevelGrid},
    {"NIVELAR", cLevelCenter},
    {"PLATOSIMPLES", cPlateau},
    {"TABVOLUME", volTableCmd},
    {"VOLUMES", cDialogOnly}, // the spreadsheet's volumes tab
};

} // namespace

// The factories above are reached through the table alone, so a new command of this module needs
// its own row there.
std::unique_ptr<Command> makeGradingTool(const std::string& name) { return buildFromTable(kGradingCommands, name); }

} // namespace kz
