/*
 * Places the longitudinal profile of an alignment over the terrain surface. Run by hand, the
 * command asks for the alignment, unless there is just one, then for the insertion point and the
 * vertical exaggeration. Started from the style dialog, it receives the alignment through the
 * editor's pending index and draws as soon as the point is given, because the style already holds
 * the exaggeration. Both routes share one drawing helper, and a preview outline follows the cursor
 * while the point is being chosen.
 */
#include <algorithm>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// Falls back to the first surface when no terrain index is found. The document must hold at least
// one surface, which onStart checks.
const Surface& terrainOf(const Editor& e) {
    int32_t t = terrainSurfaceIndex(e);
    return e.doc.surfaces[size_t(t < 0 ? 0 : t)];
}

// Draws the alignment's profile over the terrain at base with one undo step; an alignment that
// does not cross the terrain is told without an undo step that would change nothing.
void drawOverTerrain(Editor& e, int32_t alignment, Vec2 base, double exaggeration) {
    const Surface& surface = terrainOf(e);
    // Written as a negated comparison so that a NaN range is refused along with zero and negative
    // ones.
    if (!(e.profileRange(e.doc.alignments[size_t(alignment)], surface, 1) > 0)) {
        e.warn("O eixo nao cruza a superficie.");
        return;
    }
    e.pushUndo();
    drawProfile(e, alignment, surface, base, exaggeration);
}

} // namespace

std::unique_ptr<Command> cProfile() {
    struct C : W {
        int32_t alignment = -1;
        // True when the alignment came through the pending index; the exaggeration step is then
        // skipped.
        bool fromDialog = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    double* shared = &alignmentCommandValues().profileExaggeration;
    c->onStart = [self, shared](Editor& e) {
        if (e.doc.alignments.empty() || e.doc.surfaces.empty()) {
            e.warn("Precisa de um eixo (ALINHAMENTO) e uma superficie (SUPERFICIE).");
            return false;
        }
        int32_t pending = e.pendingProfileAlignment;
        // Cleared as soon as it is read, so a later run by hand does not inherit the dialog's
        // choice.
        e.pendingProfileAlignment = -1;
        // The pending index may be out of range by now; in that case the command goes on as if run
        // by hand.
        if (pending >= 0 && size_t(pending) < e.doc.alignments.size()) {
            self->alignment = pending;
            self->fromDialog = true;
            *shared = e.doc.profileStyle.verticalExaggeration;
            self->firstStep = 1;
        } else if (e.doc.alignments.size() == 1) {
            self->alignment = 0;
            self->firstStep = 1;
        }
        return true;
    };
    c->addP("Clique sobre o eixo",
            [self](Editor& e, const Input& in) -> int32_t { return takeAlignmentAt(e, in, self->alignment); });
    c->addP("Ponto de insercao do quadro (canto inferior esquerdo)", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->base = in.point;
        self->hasBase = true;
        // Run by hand, the point is kept in base and the drawing waits for the exaggeration
        // answer.
        if (!self->fromDialog) return kNext;
        if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
        drawOverTerrain(e, self->alignment, in.point, e.doc.profileStyle.verticalExaggeration);
        e.print("Perfil desenhado. GREIDE lanca o greide; LRELEV edita as cotas em planilha; o quadro se atualiza "
                "sozinho.");
        return kFinish;
    });
    c->addNum("Exagero vertical", shared, false, [self, shared](Editor& e) -> int32_t {
        if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
        // Values below 0.1 are raised to it, so 0 draws with 0.1.
        double ve = std::max(*shared, 0.1);
        // Set before the undo step on purpose: undo takes the drawing back, not the setting.
        e.doc.profileStyle.verticalExaggeration = ve;
        drawOverTerrain(e, self->alignment, self->base, ve);
        e.print("Perfil desenhado. Use GREIDE para lancar o greide clicando no quadro.");
        return kFinish;
    });
    c->previewFn = [self, shared](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 1 || self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return;
        const Alignment& al = e.doc.alignments[size_t(self->alignment)];
        const Surface& surface = terrainOf(e);
        // Follows the adaptive setting, so the outline's height can differ from what the typed
        // exaggeration alone would give.
        double ve =
            e.doc.profileStyle.adaptiveExaggeration ? e.autoProfileExaggeration(al, surface) : std::max(*shared, 0.1);
        // An alignment of 350 at horizontal scale 2 gives an outline 700 wide. The scale is held
        // at 0.01 or more so the outline does not collapse.
        double w = std::max(e.doc.profileStyle.horizontalScale, 0.01) * alignmentLength(al);
        double h = e.profileRange(al, surface, ve);
        std::vector<Vec2> outline = {e.worldToScreen(cursor), e.worldToScreen({cursor.x + w, cursor.y}),
                                     e.worldToScreen({cursor.x + w, cursor.y + h}),
                                     e.worldToScreen({cursor.x, cursor.y + h})};
        p.setPen(0xffffc896u, 1, true);
        p.polyline(outline, true);
    };
    return c;
}

} // namespace kz
