// NIVELAREIXO's steps; the levelling itself is axis_levelling.cpp.
#include "core/design/featurelines/axis_level_command.h"

#include <cmath>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/design/featurelines/axis_levelling.h"
#include "core/design/featurelines/feature_line_values.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment.h"

namespace kz {

namespace {

// An alignment, or a line or polyline of at least two vertices.
bool usableAxis(const Document& doc, int32_t id) {
    if (id == 0) return false;
    if (doc.findAlignment(id)) return true;
    const Entity* e = doc.findEntity(id);
    return e && (e->type == EntLine || e->type == EntPolyline) && e->vertices.size() >= 2;
}

// Step 4's number: a constant design elevation along the whole axis (one undo step). An
// alignment's grade becomes two PVIs at its ends; a line takes it on every vertex and becomes a
// feature line.
void setConstantElevation(Editor& ed, int32_t id, double z) {
    // Taken before the first change. levelAlongAxis later takes an undo step of its own, so
    // undoing the levelling leaves the new elevation on the axis.
    ed.pushUndo();
    if (Alignment* a = ed.doc.findAlignment(id)) {
        // A start of 100 and a last element at 250 that is 50 long give 200, so the PVIs stand at
        // 100 and 300. The empty case is needed because back() has no meaning without elements.
        const double length =
            a->elements.empty() ? 0 : a->elements.back().station + a->elements.back().length - a->startStation;
        a->pvis = {{a->startStation, z, 0}, {a->startStation + length, z, 0}};
    } else if (Entity* e = ed.doc.findEntity(id)) {
        for (Vec3& v : e->vertices) v.z = z;
        if (e->type == EntLine) e->closed = false;
        e->type = EntPolyline;
        e->style = 1;
    }
    ed.markChanged(Change::Drawing);
}

} // namespace

// The number steps are given the fields of the shared settings and the last step reads those
// settings back, so an answer here is offered again at the next run. The lambdas hold the raw
// self, which stays valid when the unique_ptr is returned because the object itself does not move.
std::unique_ptr<Command> cAxisLevelling() {
    struct C : W {
        // Kept as an id and looked up again at each use, since the object may be deleted or moved
        // in memory between two answers.
        int32_t objectId = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    AxisLevelParams& p = featureLineValues().axisLevel;
    c->onStart = [self](Editor& ed) {
        // The levelling samples the terrain; a drawing with only design surfaces has none.
        if (terrainSurfaceIndex(ed) < 0) {
            ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
            return false;
        }
        if (ed.selection.size() == 1 && usableAxis(ed.doc, *ed.selection.begin())) {
            self->objectId = *ed.selection.begin();
            self->firstStep = 1;
            // The alignment's own interval replaces the last run's spacing; one not above 0 leaves
            // that spacing alone.
            if (const Alignment* a = ed.doc.findAlignment(self->objectId); a && a->stationInterval > 0)
                featureLineValues().axisLevel.spacingAlong = a->stationInterval;
        }
        return true;
    };
    c->addStep(kStepPick, [] { return std::string("Selecione o alinhamento, a linha de recurso ou a polilinha"); },
               [self](Editor& ed, const Input& in) -> int32_t {
                   if (in.kind != kInputPicked && in.kind != kInputPoint) return kFinish;
                   // A picked object that is no axis, such as a text lying over it, is not refused
                   // at once: the search below takes the first usable object around the same
                   // point.
                   int32_t found = in.kind == kInputPicked && usableAxis(ed.doc, in.objectId) ? in.objectId : 0;
                   if (found == 0)
                       for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
                           if (usableAxis(ed.doc, id)) {
                               found = id;
                               break;
                           }
                   if (found == 0) {
                       ed.print("Selecione um alinhamento ou uma linha/polilinha.");
                       return kStay;
                   }
                   self->objectId = found;
                   ed.selection.insert(found);
                   return kNext;
               });
    c->addNum("Largura da faixa para cada lado do eixo (m; 0 = so no eixo)", &p.bandWidth);
    c->addNum("Espacamento ao longo do eixo (m)", &p.spacingAlong);
    c->addNum("Espacamento transversal (m)", &p.spacingAcross);
    c->addStep(kStepNumber,
               [] {
                   return std::string("Cota de projeto: numero = cota constante; P = planilha (cota em cada vertice); "
                                      "Enter = usar as cotas ja definidas no eixo");
               },
               [self](Editor& ed, const Input& in) -> int32_t {
                   const int32_t id = self->objectId;
                   if (!usableAxis(ed.doc, id)) return kFinish; // deleted while the command waited
                   const Alignment* a = ed.doc.findAlignment(id);
                   if (in.kind == kInputText) {
                       const std::string t = upperAscii(in.text);
                       if (t == "P" || t == "PLANILHA") {
                           // Worked out now and captured by value, because a points into the
                           // document and may no longer hold when the deferred call runs.
                           const bool noProfile = a && a->pvis.empty();
                           ed.deferredCall = [&ed, id, noProfile] {
                               ed.openGradeTable(id);
                               if (noProfile) editorHooks().tableAction(ed, "tb:epi");
                           };
                           ed.print("Edite as cotas na planilha e clique em \"Gerar nivelamento\".");
                           return kFinish;
                       }
                       double z = 0;
                       // An infinite value or NaN is refused even if it parses, or it would reach
                       // every vertex or PVI and from there the volumes.
                       if (!parseNum(in.text, z) || !std::isfinite(z)) {
                           ed.warn("Valor invalido.");
                           return kStay;
                       }
                       setConstantElevation(ed, id, z);
                       return kNext;
                   }
                   // Reached when the answer is not text. A grade needs two PVIs to span a length;
                   // a line or polyline passes with whatever z its vertices hold, 0 included.
                   if (a && a->pvis.size() < 2) {
                       ed.warn("O alinhamento ainda nao tem cotas: digite uma cota constante ou P para a planilha.");
                       return kStay;
                   }
                   return kNext;
               });
    // levelAlongAxis returns kFinish on success and refusal alike, so after a grid over the cap
    // the wider spacings are typed in a new run.
    c->addNum("Caimento transversal a partir do eixo (%; negativo = cai para fora)", &p.crossFallPercent,
              false, [self](Editor& ed) { return levelAlongAxis(self->objectId, ed, featureLineValues().axisLevel); });
    return c;
}

} // namespace kz
