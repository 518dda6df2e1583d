// The profile module's commands: MOVERPERFIL moves a drawn profile with its frame following the
// cursor; ESTILOPERFIL and ESTILOSECAO open the style dialogs.
#include <algorithm>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// Builds the command that moves an already drawn profile: starting it picks an alignment and the
// surface its profile follows, one click redraws the profile there, and until then a rectangle of
// the frame's size follows the cursor. The start step leaves both choices as indices in C, and the
// click and preview callbacks read them from there. The table below maps command names to
// factories, and makeProfileTool builds from it by name.
std::unique_ptr<Command> cMoveProfile() {
    struct C : W {
        int32_t alignmentIndex = -1;
        int32_t surfaceIndex = -1; // the surface the profile follows, found at the start
    };
    auto c = std::make_unique<C>();
    // The callbacks are stored in the object they use, so they capture a plain pointer. It stays
    // valid when c is returned, since moving the unique_ptr does not move the object.
    C* self = c.get();
    c->onStart = [self](Editor& e) {
        int32_t index = e.selectedProfileAlignment(true);
        // With no selected profile to use, the first alignment in document order that has a placed
        // profile is taken.
        if (index < 0)
            for (size_t i = 0; i < e.doc.alignments.size(); ++i)
                if (e.doc.alignments[i].profilePlaced) {
                    index = int32_t(i);
                    break;
                }
        if (index < 0 || terrainSurfaceIndex(e) < 0) {
            e.warn("Nenhum perfil desenhado (PERFIL).");
            return false;
        }
        self->alignmentIndex = index;
        self->surfaceIndex = followedProfileSurface(e, index);
        e.print("Movendo o perfil de " + e.doc.alignments[size_t(index)].name + ".");
        return true;
    };
    c->addP(
        "Nova posicao do quadro do perfil (canto inferior esquerdo)", [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputPoint) return kFinish;
            const int32_t i = self->alignmentIndex;
            const int32_t t = self->surfaceIndex;
            // Indices are checked again on each use, because the lists could have changed since
            // the start step and an out-of-range access is undefined.
            if (i < 0 || size_t(i) >= e.doc.alignments.size() || t < 0 || size_t(t) >= e.doc.surfaces.size())
                return kFinish;
            // The undo step comes before the redraw, so that it holds the old position.
            e.pushUndo();
            const Vec2 at = in.point;
            if (redrawProfileInPlace(e, i, e.doc.surfaces[size_t(t)], e.doc.alignments[size_t(i)].profileVScale, &at))
                e.print("Perfil reposicionado.");
            return kFinish;
        });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        const int32_t i = self->alignmentIndex;
        const int32_t t = self->surfaceIndex;
        if (i < 0 || size_t(i) >= e.doc.alignments.size() || t < 0 || size_t(t) >= e.doc.surfaces.size()) return;
        const Alignment& al = e.doc.alignments[size_t(i)];
        // The 0.01 floor keeps the rectangle from collapsing at a zero or negative scale: a 500 m
        // alignment is then still 5 units wide.
        const double w = std::max(e.doc.profileStyle.horizontalScale, 0.01) * alignmentLength(al);
        const double h = e.profileRange(al, e.doc.surfaces[size_t(t)], al.profileVScale);
        p.setPen(0xFFFFC896u, 1, true); // red 150, green 200, blue 255
        p.polyline({e.worldToScreen(cursor), e.worldToScreen({cursor.x + w, cursor.y}),
                    e.worldToScreen({cursor.x + w, cursor.y + h}), e.worldToScreen({cursor.x, cursor.y + h})},
                   true);
    };
    return c;
}

constexpr CommandRow kProfileCommands[] = {
    {"MOVERPERFIL", cMoveProfile},
    {"ESTILOPERFIL", [] { return cOneShot([](Editor& e) { e.openProfileDialog(); }); }},
    {"ESTILOSECAO", cDialogOnly},
};

} // namespace

std::unique_ptr<Command> makeProfileTool(const std::string& name) { return buildFromTable(kProfileCommands, name); }

} // namespace kz
