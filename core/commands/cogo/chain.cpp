/*
 * Grows a chain of separate lines and walks it back. addCogoLeg takes an accepted point, has
 * addLeg draw the line and only then stores the point, so points holds one entry more than lineIds
 * once a chain has begun. undoLeg keeps that balance by dropping one of each. Both move the base
 * along with the current point.
 */
#include "core/commands/cogo/chain.h"

#include <cmath>
#include <string>

#include "core/commands/cogo/line_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"

namespace kz {

int32_t addPlainLine(Editor& editor, Vec3 a, Vec3 b) {
    editor.pushUndo();
    Entity e = makeEntity(EntLine, editor.doc.currentLayer);
    e.vertices = {a, b};
    return editor.doc.addEntity(std::move(e)).id;
}

bool Chain::addLeg(Editor& editor, Vec3 a, Vec3 b) {
    // Length is taken in plan, so two points that differ only in z count as one and give no line.
    if (std::hypot(b.x - a.x, b.y - a.y) < 1e-12) return false;
    lineIds.push_back(addPlainLine(editor, a, b));
    return true;
}

void Chain::addCogoLeg(Editor& editor, Vec3 p) {
    if (points.empty()) {
        points.push_back(p);
        setBase(p);
        return;
    }
    const Vec3 c = points.back();
    // A leg too short for a line leaves the chain as it was, so points and lines stay paired.
    if (!addLeg(editor, c, p)) return;
    points.push_back(p);
    setBase(p);
    const double d = std::hypot(p.x - c.x, p.y - c.y);
    editor.print("Linha: Az " + withDecimalComma(formatAzimuth(azimuthOf(p.x - c.x, p.y - c.y))) + "  D=" + coordText(d) +
                 "  -> E=" + coordText(p.x) + "  N=" + coordText(p.y));
}

bool Chain::undoLeg(Editor& editor) {
    if (lineIds.empty() || points.size() < 2) {
        editor.print("Nada para desfazer.");
        return false;
    }
    editor.doc.eraseObject(lineIds.back());
    lineIds.pop_back();
    points.pop_back();
    // The guard above leaves at least one point here, and the base must follow it, or a clicked
    // distance would be measured from the erased end.
    setBase(points.back());
    editor.markChanged(Change::Shown);
    return true;
}

void Chain::drawCurrentMark(const Editor& editor, Painter& painter) const {
    if (points.empty()) return;
    const Vec2 s = editor.worldToScreen(points.back().xy());
    painter.setPen(0xff00c8ffu, 1.5, false);
    painter.polyline({{s.x - 5, s.y}, {s.x, s.y - 5}, {s.x + 5, s.y}, {s.x, s.y + 5}}, true);
}

} // namespace kz
