/*
 * Reads and changes the vertices of an object by id, whether it is an entity, an alignment or a
 * point, looked up in that order. The positions in the list from editPoints are the indices that
 * the other methods expect, so they must stay in step. Undo is left to the commands, which take
 * their step before calling. The preview applies the same entity helpers to a copy, so what it
 * shows and what a click does come from the same code.
 */
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/alignment/alignment.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr uint32_t kPreviewColor = 0xFFFFC896u;

// Circles, arcs, texts and point entities move as a whole by their first vertex.
bool movesWhole(const Entity& e) { return e.type >= EntCircle && e.type <= EntPoint; }

// An entity that moves whole ignores the index and shifts by the difference from its first vertex:
// from (2,3) to (5,3), everything moves by (3,0). Otherwise only x and y change, and the vertex
// keeps its height.
void editEntityPoint(Entity& e, int32_t index, Vec2 p) {
    if (movesWhole(e)) {
        if (!e.vertices.empty()) e.move(p - e.vertices[0].xy());
        return;
    }
    if (index >= 0 && size_t(index) < e.vertices.size()) {
        e.vertices[size_t(index)].x = p.x;
        e.vertices[size_t(index)].y = p.y;
    }
}

void insertEntityPoint(Entity& e, int32_t index, Vec2 p) {
    // A line has no room for a third vertex, so it becomes an open polyline first.
    if (e.type == EntLine) {
        e.type = EntPolyline;
        e.closed = false;
    }
    if (e.type != EntPolyline || index < 0 || size_t(index) >= e.vertices.size()) return;
    // The new vertex takes the height of the one before it. The last index is accepted and
    // appends, which is how a vertex enters the closing segment of a closed polyline.
    const double z = e.vertices[size_t(index)].z;
    e.vertices.insert(e.vertices.begin() + index + 1, Vec3{p.x, p.y, z});
}

} // namespace

// An entity that moves whole gives a single point, so its only index is 0. An id found in none of
// the three lookups gives an empty list.
std::vector<Vec2> Editor::editPoints(int32_t id) const {
    std::vector<Vec2> out;
    if (const Entity* e = doc.findEntity(id)) {
        if (movesWhole(*e)) {
            if (!e->vertices.empty()) out.push_back(e->vertices[0].xy());
        } else {
            out.reserve(e->vertices.size());
            for (const Vec3& v : e->vertices) out.push_back(v.xy());
        }
    } else if (const Alignment* a = doc.findAlignment(id)) {
        out = a->pis;
    } else if (const CogoPoint* p = doc.findPoint(id)) {
        out.push_back({p->easting, p->northing});
    }
    return out;
}

void Editor::moveVertex(int32_t id, int32_t index, Vec2 p) {
    if (Entity* e = doc.findEntity(id)) {
        editEntityPoint(*e, index, p);
    } else if (Alignment* a = doc.findAlignment(id)) {
        if (index < 0 || size_t(index) >= a->pis.size()) return;
        a->pis[size_t(index)] = p;
        // The elements are derived from the PIs, so each change of the PIs has to be followed by
        // this.
        a->rebuildElements();
    } else if (CogoPoint* pt = doc.findPoint(id)) {
        pt->easting = p.x;
        pt->northing = p.y;
    }
}

void Editor::insertVertex(int32_t id, int32_t index, Vec2 p) {
    if (Entity* e = doc.findEntity(id)) {
        insertEntityPoint(*e, index, p);
    } else if (Alignment* a = doc.findAlignment(id)) {
        // Unlike an entity, an alignment needs a PI after the index: a new one can only go between
        // two others, never past the end.
        if (index < 0 || size_t(index) + 1 >= a->pis.size()) return;
        const size_t at = size_t(index) + 1;
        a->pis.insert(a->pis.begin() + ptrdiff_t(at), p);
        // Keeps radii in step with the PIs, with no curve at the new one: inserting after index 1
        // puts 0 at position 2 and shifts the later radii by one. The clamp covers a list shorter
        // than the PIs.
        a->radii.insert(a->radii.begin() + ptrdiff_t(std::min(at, a->radii.size())), 0.0);
        if (at < a->spiralLengths.size()) a->spiralLengths.insert(a->spiralLengths.begin() + ptrdiff_t(at), 0.0);
        a->rebuildElements();
    }
}

// Returns false with nothing changed when the index is out of range, when only 2 vertices are left
// or when the object is of another kind; callers rely on this to drop their undo step.
bool Editor::removeVertex(int32_t id, int32_t index) {
    if (Entity* e = doc.findEntity(id)) {
        if (e->type != EntPolyline || e->vertices.size() <= 2 || index < 0 || size_t(index) >= e->vertices.size())
            return false;
        e->vertices.erase(e->vertices.begin() + index);
        // A triangle that loses a vertex has a single segment left, so it can no longer be closed.
        if (e->closed && e->vertices.size() == 2) e->closed = false;
        return true;
    }
    if (Alignment* a = doc.findAlignment(id)) {
        if (a->pis.size() <= 2 || index < 0 || size_t(index) >= a->pis.size()) return false;
        const size_t at = size_t(index);
        a->pis.erase(a->pis.begin() + ptrdiff_t(at));
        if (at < a->radii.size()) a->radii.erase(a->radii.begin() + ptrdiff_t(at));
        if (at < a->spiralLengths.size()) a->spiralLengths.erase(a->spiralLengths.begin() + ptrdiff_t(at));
        // Removing an end makes an inner PI the new end, and its radius must go. From 0, 50, 80,
        // 0, removing the first leaves 50, 80, 0, which becomes 0, 80, 0.
        if (!a->radii.empty()) {
            a->radii.front() = 0;
            a->radii.back() = 0;
        }
        a->rebuildElements();
        return true;
    }
    return false;
}

void Editor::drawVertexPreview(Painter& painter, int32_t id, int32_t index, bool insert, Vec2 cursor) const {
    if (const Entity* e = doc.findEntity(id)) {
        // Edits a copy, so the drawing is untouched while the cursor moves.
        Entity copy = *e;
        if (insert) insertEntityPoint(copy, index, cursor);
        else editEntityPoint(copy, index, cursor);
        drawEntity(*this, painter, copy, kPreviewColor, 1.5);
        return;
    }
    if (!doc.findAlignment(id) && !doc.findPoint(id)) return;
    // Alignments are previewed as straight lines between PIs, without their curves; a single point
    // is drawn as a cross.
    std::vector<Vec2> pts = editPoints(id);
    if (index >= 0 && size_t(index) < pts.size()) {
        if (insert) pts.insert(pts.begin() + index + 1, cursor);
        else pts[size_t(index)] = cursor;
    }
    for (Vec2& p : pts) p = worldToScreen(p);
    painter.setPen(kPreviewColor, 1.5, true);
    if (pts.size() == 1) {
        painter.line(pts[0].x - 6, pts[0].y, pts[0].x + 6, pts[0].y);
        painter.line(pts[0].x, pts[0].y - 6, pts[0].x, pts[0].y + 6);
    } else if (pts.size() >= 2) {
        painter.polyline(pts, false);
    }
}

} // namespace kz
