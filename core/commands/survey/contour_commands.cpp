/*
 * Sets contour intervals, toggles triangles, and reports surface properties and heights for the
 * surfaces already in the document. The commands start from the same check, which warns and stops
 * them when the surface list is empty. They work from the front of that list, so the order of
 * surfaces decides which one is changed or described. Contour settings go both to the style record
 * and to the surfaces that use it.
 */
#include <algorithm>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

bool needSurface(Editor& e, const char* message) {
    if (!e.doc.surfaces.empty()) return true;
    e.warn(message);
    return false;
}

} // namespace

std::unique_ptr<Command> cContours() {
    struct C : W {
        double normal = 1.0;
        double master = 5.0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& e) {
        if (!needSurface(e, "Nenhuma superficie. Use SUPERFICIE.")) return false;
        // The prompts offer the first surface's current intervals, replacing the 1 and 5 set in
        // the struct.
        self->normal = e.doc.surfaces.front().minorInterval;
        self->master = e.doc.surfaces.front().majorInterval;
        return true;
    };
    c->addNum("Equidistancia das curvas normais (m)", &self->normal);
    c->addNum("Equidistancia das curvas mestras (m)", &self->master, false, [self](Editor& e) -> int32_t {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // intervals, before an undo step is taken.
        if (!(self->normal > 0) || e.doc.surfaces.empty()) return kFinish;
        e.pushUndo();
        const std::string style = e.doc.surfaces.front().styleName;
        if (SurfaceStyle* st = e.doc.findSurfaceStyle(style)) {
            st->minorInterval = self->normal;
            st->majorInterval = self->master;
            st->showContours = true;
        }
        // Surfaces hold their own copies of the intervals, so changing the style record alone
        // would leave their contours as they were. With styles A, B, A, surfaces 0 and 2 are
        // rebuilt and surface 1 is skipped.
        for (size_t i = 0; i < e.doc.surfaces.size(); ++i) {
            Surface& s = e.doc.surfaces[i];
            if (i != 0 && s.styleName != style) continue;
            s.minorInterval = self->normal;
            s.majorInterval = self->master;
            s.showContours = true;
            s.buildContours();
        }
        const Surface& first = e.doc.surfaces.front();
        // The limit warning and the curve count describe the first surface, not the total over the
        // surfaces rebuilt.
        if (first.contourLevelsOverLimit > 0)
            e.warn("Intervalo pequeno demais: " + std::to_string(first.contourLevelsOverLimit) +
                    " niveis pedidos, o limite e " + std::to_string(kMaxContourLevels) + ".");
        e.print(std::to_string(first.contours.size()) + " curvas de nivel.");
        return kFinish;
    });
    return c;
}

std::unique_ptr<Command> cToggleTri() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& e) {
        if (!needSurface(e, "Nenhuma superficie.")) return false;
        Surface& s = e.doc.surfaces.front();
        s.showTriangles = !s.showTriangles;
        e.print(s.showTriangles ? "Triangulos visiveis." : "Triangulos ocultos.");
        e.markChanged(Change::Shown);
        // The toggle is complete at this point; returning false ends the command without any
        // prompt.
        return false;
    };
    return c;
}

std::unique_ptr<Command> cSurfaceProps() {
    return cOneShot([](Editor& e) {
        if (!needSurface(e, "Nenhuma superficie.")) return;
        if (e.dialogsAllowed()) {
            editorHooks().openSurfaceProps(e, 0);
            return;
        }
        const Surface& s = e.doc.surfaces.front();
        // Triangles are stored as three entries each, so a list of 12 is reported as 4.
        e.print(s.name + ": estilo " + s.styleName + ", " + std::to_string(s.vertices.size()) + " pontos, " +
                std::to_string(s.triangles.size() / 3) + " triangulos, " + heightRangeText(s));
    });
}

std::unique_ptr<Command> cElev() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& e) { return needSurface(e, "Nenhuma superficie."); };
    c->addP("Ponto (Enter p/ terminar)", [](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        // A read-out, not a comparison: without a terrain the first surface still answers.
        int index = terrainSurfaceIndex(e);
        // A negative index means no terrain surface was found; falling back to 0 needs a non-empty
        // list.
        if (index < 0 && !e.doc.surfaces.empty()) index = 0;
        double z = 0;
        if (index >= 0 && e.doc.surfaces[size_t(index)].elevationAt(in.point, z))
            e.print("E " + formatComma(in.point.x, 3) + "  N " + formatComma(in.point.y, 3) + "  Z " +
                    formatComma(z, 3));
        else e.warn("Fora da superficie.");
        // The same prompt stays active after a hit or a miss, until input other than a point
        // arrives.
        return kStay;
    });
    return c;
}

} // namespace kz
