// COPIARCLIP, COPIABASE, RECORTAR, COLAR and COLARORIG: objects between drawings through the
// clipboard text.
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/xform.h"
#include "core/document/model/extents.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

namespace {

// Limits entities only; points, alignments and surface outlines of the clip are all drawn.
constexpr size_t kPreviewEntities = 2001;

// The lower-left corner of the selection's extents; (0, 0) when nothing has usable extents.
// One pass over each list rather than a search per selected id.
Vec2 selectionCorner(const Editor& ed) {
    Box box;
    auto take = [&](const Box& b) {
        // Objects without valid extents are passed over, so they cannot pull the corner to a
        // meaningless place.
        if (!b.valid()) return;
        box.add(Vec2{b.xmin, b.ymin});
        box.add(Vec2{b.xmax, b.ymax});
    };
    for (const Entity& e : std::as_const(ed.doc.entities))
        if (ed.selection.count(e.id)) take(entityExtents(e));
    for (const CogoPoint& p : ed.doc.points)
        if (ed.selection.count(p.id)) box.add(Vec2{p.easting, p.northing});
    for (const Surface& s : ed.doc.surfaces)
        if (ed.selection.count(s.id)) take(objectExtents(ed.doc, s.id));
    for (const Alignment& a : ed.doc.alignments)
        if (ed.selection.count(a.id)) take(objectExtents(ed.doc, a.id));
    return box.valid() ? Vec2{box.xmin, box.ymin} : Vec2{0, 0};
}

// With a base point the selection step only leads on to the prompt, and the copy or cut happens
// there. Without one, the selection step does everything and the prompt is never reached.
std::unique_ptr<Command> copyCmd(bool cut, bool withBasePoint) {
    auto w = std::make_unique<W>();
    w->addSel([cut, withBasePoint](Editor& ed) {
        if (withBasePoint) return kNext;
        ed.copySelectionToClipboard(selectionCorner(ed), cut);
        return kFinish;
    });
    w->addP("Ponto base", [cut](Editor& ed, const Input& answer) {
        // Any answer other than a point ends the command with the clipboard and the drawing
        // unchanged, for a cut too.
        if (answer.kind == kInputPoint) ed.copySelectionToClipboard(answer.point, cut);
        return kFinish;
    });
    return w;
}

// Holds the drawing read once at the start, so the preview and the insertion use the same objects
// even if the clipboard changes in between.
struct PasteCommand : W {
    Document clip;
    Vec2 clipBase{0, 0};
};

void drawPastePreview(const PasteCommand& c, Editor& ed, Painter& painter, Vec2 cursor) {
    const uint32_t colour = rgba(150, 200, 255);
    // The clip's base point lands on the cursor: base (100, 50) and cursor (130, 90) give (30,
    // 40), so an object at (105, 52) shows at (135, 92).
    const Vec2 d = cursor - c.clipBase;
    size_t drawn = 0;
    for (const Entity& e : std::as_const(c.clip.entities)) {
        if (drawn++ == kPreviewEntities) break;
        // Moved as a copy, since the clip must keep its own coordinates for the next mouse move
        // and for the paste itself.
        Entity moved = e;
        moved.move(d);
        drawEntity(ed, painter, moved, colour, 1);
    }
    painter.setPen(colour, 1, false);
    for (const CogoPoint& p : c.clip.points) {
        const Vec2 s = ed.worldToScreen({p.easting + d.x, p.northing + d.y});
        // The cross is sized in screen units, so it looks the same at any zoom.
        painter.line(s.x - 3, s.y - 3, s.x + 3, s.y + 3);
        painter.line(s.x - 3, s.y + 3, s.x + 3, s.y - 3);
    }
    painter.setPen(colour, 1.5, false);
    for (const Alignment& a : c.clip.alignments) {
        std::vector<Vec2> line;
        line.reserve(a.pis.size());
        for (Vec2 p : a.pis) line.push_back(ed.worldToScreen(p + d));
        if (line.size() >= 2) painter.polyline(line, false);
    }
    painter.setPen(colour, 1, true);
    for (const Surface& s : c.clip.surfaces) {
        // A surface is shown only by the rectangle around its points; one without valid bounds is
        // skipped.
        const Box b = pointsBounds(s);
        if (!b.valid()) continue;
        const Vec2 p0 = ed.worldToScreen(Vec2{b.xmin, b.ymin} + d), p1 = ed.worldToScreen(Vec2{b.xmax, b.ymax} + d);
        painter.polyline({{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}}, true);
    }
}

// COLARORIG does its whole work in onStart and returns false, so the insertion prompt is for COLAR
// alone.
std::unique_ptr<Command> pasteCmd(bool atOriginalCoordinates) {
    auto c = std::make_unique<PasteCommand>();
    PasteCommand* self = c.get();
    c->onStart = [self, atOriginalCoordinates](Editor& ed) {
        std::string error;
        if (!ed.readClipboardDrawing(self->clip, &self->clipBase, &error)) {
            // An empty error text is taken to mean that there was nothing to paste; otherwise the
            // reader's own reason is shown.
            ed.warn(error.empty() ? "Area de transferencia vazia (copie objetos com Ctrl+C)." : "Erro: " + error);
            return false;
        }
        if (!atOriginalCoordinates) return true;
        // Pushed before the paste, so that undo returns to the drawing without the pasted objects.
        ed.pushUndo();
        const std::vector<int32_t> ids = ed.pasteDocument(self->clip, {0, 0});
        ed.selection = std::set<int32_t>(ids.begin(), ids.end());
        ed.print(std::to_string(ids.size()) + " objeto(s) colado(s) nas coordenadas originais.");
        return false;
    };
    c->addP("Ponto de insercao", [self](Editor& ed, const Input& answer) {
        if (answer.kind != kInputPoint) return kFinish;
        // Tested before pushUndo: a point that would push coordinates out of the finite range
        // leaves no undo step, and the prompt stays open for another point.
        if (!self->clip.transformKeepsFinite({Xform::move(answer.point - self->clipBase)})) {
            ed.warn(kTransformNotFiniteText);
            return kStay;
        }
        ed.pushUndo();
        const std::vector<int32_t> ids = ed.pasteDocument(self->clip, answer.point - self->clipBase);
        // The pasted objects replace the selection, ready for a following command such as a move.
        ed.selection = std::set<int32_t>(ids.begin(), ids.end());
        ed.print(std::to_string(ids.size()) + " objeto(s) colado(s).");
        return kFinish;
    });
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) { drawPastePreview(*self, ed, painter, cursor); };
    return c;
}

// One row per command of the family.
constexpr CommandRow kClipboardCommands[] = {
    {"COPIARCLIP", [] { return copyCmd(false, false); }}, {"COPIABASE", [] { return copyCmd(false, true); }},
    {"RECORTAR", [] { return copyCmd(true, false); }},    {"COLAR", [] { return pasteCmd(false); }},
    {"COLARORIG", [] { return pasteCmd(true); }},
};

} // namespace

std::unique_ptr<Command> makeClipboardTool(const std::string& name) { return buildFromTable(kClipboardCommands, name); }

} // namespace kz
