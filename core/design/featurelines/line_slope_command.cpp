/*
 * Runs TALUDELR as a chain of numbered steps that all write into the one shared set of slope
 * settings. A start normally takes a usable line from the selection or asks for a pick; with
 * dialogs allowed the command then ends and leaves the rest to the dialog, otherwise the typed
 * steps follow. When the dialog is confirmed it starts the command again, and that second run
 * jumps straight to the side click. Both routes end in the same last step, which hands the line
 * and the clicked point to buildLineSlope.
 */
#include "core/design/featurelines/line_slope_command.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/featurelines/line_slope.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"

namespace kz {

namespace {

// Index of the side click, counting the steps below from 0 in the order they are added: pick 0,
// top mode 1, elevation 2, height 3, ramp 4, cut 5, fill 6, platform 7, side 8. The literal step
// numbers returned by the handlers follow the same count, so adding or moving a step means
// changing them all.
constexpr int32_t kSideStep = 8;

struct LineSlopeCommand : W {
    int32_t objectId = 0;
    bool lineHasElevations = false; // some vertex of the line has an elevation above 1e-9
    // Taken at the start: "-TALUDELR" asks on the command line even when its pick comes later.
    bool dialogs = false;
};

// Two vertices are the least that gives a direction along the line; id 0 stands for no line and is
// never looked up.
bool usableLine(const Editor& editor, int32_t id) {
    const Entity* e = id != 0 ? editor.doc.findEntity(id) : nullptr;
    return e && (e->type == EntLine || e->type == EntPolyline) && e->vertices.size() >= 2;
}

bool hasElevations(const Editor& editor, int32_t id) {
    const Entity* e = id != 0 ? editor.doc.findEntity(id) : nullptr;
    if (!e) return false;
    for (const Vec3& v : e->vertices)
        if (std::fabs(v.z) > 1e-9) return true;
    return false;
}

// The line is chosen: with dialogs the command ends and the dialog opens once it is gone.
int32_t lineChosen(LineSlopeCommand& c, Editor& ed, int32_t id) {
    c.objectId = id;
    c.lineHasElevations = hasElevations(ed, id);
    if (!c.dialogs) return kNext;
    // The call captures the editor and the id but not the command, which no longer exists when it
    // runs.
    ed.deferredCall = [&ed, id] { openLineSlopeDialog(ed, id); };
    return kFinish;
}

} // namespace

std::unique_ptr<Command> lineSlopeCommand() {
    auto c = std::make_unique<LineSlopeCommand>();
    // The handlers keep this raw pointer because ownership moves out with the return value; it
    // stays valid as long as the command that owns the handlers.
    LineSlopeCommand* self = c.get();
    LineSlopeParams& params = lineSlopeParams();
    c->onStart = [self](Editor& ed) {
        LineSlopeParams& p = lineSlopeParams();
        self->dialogs = ed.dialogsAllowed();
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
            return false;
        }
        // The hand-off is used up by one start, so a later TALUDELR asks again. The line is
        // checked anew because it may have been erased since the dialog was opened.
        if (p.dialogHandOff && usableLine(ed, p.lastDialogLine)) {
            p.dialogHandOff = false;
            self->objectId = p.lastDialogLine;
            self->firstStep = kSideStep;
            return true;
        }
        // A hand-off whose line is no longer usable is dropped here, and the start goes on like an
        // ordinary one.
        p.dialogHandOff = false;
        for (int32_t id : ed.selection) // ascending ids
            if (usableLine(ed, id)) {
                self->objectId = id;
                break;
            }
        if (self->objectId == 0) return true;
        // Finishing here means the dialog takes over, so no step may run: done is set and the
        // start returns false. Without dialogs the line is already known and the pick step 0 is
        // skipped.
        if (lineChosen(*self, ed, self->objectId) == kFinish) {
            self->done = true;
            return false;
        }
        self->firstStep = 1;
        return true;
    };
    c->addStep(kStepPick,
               [] { return std::string("Selecione a linha do topo do talude (linha, polilinha ou linha de recurso)"); },
               [self](Editor& ed, const Input& in) -> int32_t {
                   if (in.kind != kInputPicked && in.kind != kInputPoint) return kFinish;
                   // The picked object wins if it is usable. Otherwise the entities around the
                   // point are searched, so a click that hit a text lying over the line still
                   // finds the line.
                   int32_t found = in.kind == kInputPicked && usableLine(ed, in.objectId) ? in.objectId : 0;
                   if (found == 0)
                       for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
                           if (usableLine(ed, id)) {
                               found = id;
                               break;
                           }
                   if (found == 0) {
                       ed.print("Selecione uma linha ou polilinha.");
                       return kStay;
                   }
                   ed.selection.insert(found);
                   return lineChosen(*self, ed, found);
               });
    c->addStep(kStepNumber,
               [self] {
                   return std::string("Cota do topo [Linha/Constante/Terreno/Rampa] <") +
                          (self->lineHasElevations ? "Linha" : "Constante") + ">";
               },
               [self](Editor& ed, const Input& in) -> int32_t {
                   LineSlopeParams& p = lineSlopeParams();
                   // A vanished line, or one without vertices, has no elevations to use.
                   const Entity* e = ed.doc.findEntity(self->objectId);
                   // Read again from the drawing instead of trusting the flag stored when the line
                   // was chosen, which only feeds the prompt.
                   const bool withZ = e && !e->vertices.empty() && hasElevations(ed, self->objectId);
                   int32_t next = kStay;
                   if (typedText(in)) {
                       // The cast matters: toupper is undefined for a negative char, which an
                       // accented letter can be.
                       switch (std::toupper(static_cast<unsigned char>(in.text[0]))) {
                       case 'L':
                           if (!withZ) {
                               ed.warn("A linha nao tem cotas (Z = 0).");
                               return kStay;
                           }
                           p.topMode = 0;
                           next = 5;
                           break;
                       case 'C':
                           p.topMode = 1;
                           next = 2;
                           break;
                       case 'T':
                           p.topMode = 2;
                           next = 3;
                           break;
                       case 'R':
                           p.topMode = 3;
                           next = 2;
                           break;
                       default:
                           ed.warn("Opcao invalida.");
                           return kStay;
                       }
                   } else {
                       // An answer without typed text takes the default shown in the prompt: the
                       // line's own elevations go straight to the cut ratio (5), a constant asks
                       // for its value first (2).
                       p.topMode = withZ ? 0 : 1;
                       next = withZ ? 5 : 2;
                   }
                   // Typed runs use the current terrain, replacing a surface chosen earlier in the
                   // dialog. The hand-off run skips this step, so the dialog's choice survives
                   // there.
                   p.surfaceIndex = terrainSurfaceIndex(ed);
                   return next;
               });
    // Shared by two modes: a ramp goes 2, 4, 5 to ask for its percentage, a constant goes 2, 5.
    c->addNum("Cota do topo (constante ou inicial da rampa)", &params.topElevation, false,
              [](Editor&) -> int32_t { return lineSlopeParams().topMode == 3 ? 4 : 5; });
    c->addNum("Altura sobre o terreno (m)", &params.heightAboveTerrain, false, [](Editor&) -> int32_t { return 5; });
    c->addNum("Rampa ao longo da linha (%)", &params.rampPercent);
    c->addHV("Talude de corte - horizontal para 1 vertical", &params.cutRatio);
    c->addHV("Talude de aterro - horizontal para 1 vertical", &params.fillRatio);
    c->addNum("Plataforma do lado contrario: largura em m (0 = nenhuma)", &params.platformWidth);
    c->addP("Clique no lado para onde o talude vai (o outro lado e a plataforma / o topo)",
            [self](Editor& ed, const Input& in) -> int32_t {
                if (in.kind != kInputPoint) return kFinish;
                std::string message;
                const int32_t id = buildLineSlope(ed, self->objectId, in.point, message);
                // Nothing was drawn in this case, so there is nothing to take back before
                // finishing.
                if (id == 0) {
                    ed.print("; Talude nao criado: " + message, LineKind::Warning);
                    return kFinish;
                }
                ed.print(message);
                ed.selection.insert(id);
                ed.selectGroupMembers();
                return kFinish;
            });
    return c;
}

} // namespace kz
