/*
 * Condenses the inputs of the viewer's 3D scene into one number, which the panel compares with the
 * stamp of its recording to decide between replaying and rebuilding. View, scene rectangle and
 * counts go in first, then settings, layers and the contents of the shown objects. Whatever newly
 * affects the recorded picture has to be added here too, or the old picture may stay on screen.
 */
#include "core/ui/view3d/viewer_stamp.h"

#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/document/view/viewer3d_state.h"

namespace kz {

namespace {

using WordHash = FnvWords;

void point(WordHash& h, Vec3 p) {
    h.f64(p.x);
    h.f64(p.y);
    h.f64(p.z);
}

// Hashes the values themselves, so an edit in place changes the stamp even when no count does.
void entity(WordHash& h, const Entity& e) {
    h.f64(e.id);
    h.f64(e.type);
    h.str(e.layer);
    h.f64(e.color);
    h.f64(e.closed);
    h.f64(e.radius);
    h.f64(e.angle1);
    h.f64(e.angle2);
    h.f64(e.height);
    h.f64(e.rotation);
    h.str(e.text);
    // Each length goes in ahead of its items, so two loops of two points and one loop of four do
    // not feed the same sequence.
    h.f64(double(e.vertices.size()));
    for (const Vec3& v : e.vertices) point(h, v);
    h.f64(double(e.loops.size()));
    for (const std::vector<Vec2>& loop : e.loops) {
        h.f64(double(loop.size()));
        for (Vec2 q : loop) point(h, {q.x, q.y, 0});
    }
}

} // namespace

uint64_t viewerSceneStamp(const Editor& ed, double sx, double sy, double sw, double sh, double painterScale) {
    const Document& doc = ed.doc;
    const bool whole = ed.viewer3d->wholeDrawing;
    // An id of 0 never counts as isolated; such an object is shown only with the whole drawing.
    const auto shown = [&](int32_t id) { return whole || (id != 0 && ed.viewer3d->isolatedIds.count(id)); };
    WordHash h;
    // The recording holds positions for one rectangle, so moving or resizing the panel needs a
    // rebuild just as turning the view does.
    for (double v : {ed.viewer3d->yaw, ed.viewer3d->pitch, ed.viewer3d->scale, ed.viewer3d->exaggeration, ed.viewer3d->target.x,
                     ed.viewer3d->target.y, ed.viewer3d->target.z, sx, sy, sw, sh})
        h.f64(v);
    h.f64(whole ? 1 : 0);
    h.f64(double(ed.viewer3d->isolatedIds.size()));
    h.f64(double(doc.entities.size()));
    h.f64(double(doc.points.size()));
    h.f64(double(doc.surfaces.size()));
    h.f64(double(ed.undoStack.size()));
    h.f64(double(ed.redoStack.size()));
    h.f64(ed.viewer3d->dragMode == 3 || ed.viewer3d->dragMode == 4 ? 1 : 0);
    h.f64(painterScale);
    h.f64(double(doc.alignments.size()));
    for (int32_t id : ed.viewer3d->isolatedIds) h.f64(id);
    for (const Surface& s : doc.surfaces) {
        h.f64(double(s.triangles.size()));
        h.f64(double(s.contours.size()));
        h.u64(s.sourceStamp);
    }
    // What the counts above miss: edits while the undo stack is full, layers switched, a new
    // selection, objects moved or restyled in place.
    h.u64(ed.revision);
    h.f64(processState().show2dIn3d);
    h.f64(processState().uiPalette.grip);
    for (const Layer& l : doc.layers) {
        h.str(l.name);
        h.f64(l.on);
        h.f64(l.color);
    }
    // The selected ids go in as such only when the whole drawing is shown.
    if (whole) {
        h.f64(double(ed.selection.size()));
        for (int32_t id : ed.selection) h.f64(id);
    }
    for (const Entity& e : doc.entities)
        if (shown(e.id)) entity(h, e);
    for (const CogoPoint& p : doc.points)
        if (shown(p.id)) {
            point(h, {p.easting, p.northing, p.elevation});
            h.str(p.description);
        }
    for (const Alignment& a : doc.alignments) {
        if (!shown(a.id)) continue;
        h.f64(a.startStation);
        h.f64(double(a.elements.size()));
        for (Vec2 q : a.pis) point(h, {q.x, q.y, 0});
        h.f64(double(a.pvis.size()));
        for (const Pvi& v : a.pvis) point(h, {v.station, v.elevation, v.curveLength});
    }
    // Surfaces are not filtered by id: a change of style or visibility on one rebuilds the scene
    // of isolated objects as well.
    for (const Surface& s : doc.surfaces) {
        h.f64(double(s.vertices.size()));
        h.str(s.layer);
        h.str(s.styleName);
        h.f64(s.showTriangles);
        h.f64(s.showContours);
        h.f64(s.showBorder);
        h.f64(s.showElevationColours);
        // The style is looked up and its values hashed, since it can be edited while the surface
        // keeps the same styleName.
        const SurfaceStyle& st = doc.surfaceStyleOf(s);
        h.f64(st.colorScheme);
        h.f64(st.reliefShading);
        h.f64(st.elevationBands);
        h.f64(st.minorColor);
        h.f64(st.majorColor);
    }
    return h.value;
}

} // namespace kz
