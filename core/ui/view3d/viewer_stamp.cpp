#include "core/ui/view3d/viewer_stamp.h"

#include <cstring>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// FNV-1a over 64-bit words, from its own start value.
struct WordHash {
    uint64_t value = 0x14650fb0739d0383ull;
    void word(uint64_t w) {
        value ^= w;
        value *= 0x100000001b3ull;
    }
    void number(double v) {
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof w);
        word(w);
    }
    void text(const std::string& s) {
        number(double(s.size()));
        uint64_t w = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            w = w << 8 | uint8_t(s[i]);
            if (i % 8 == 7) {
                word(w);
                w = 0;
            }
        }
        word(w);
    }
    void point(Vec3 p) {
        number(p.x);
        number(p.y);
        number(p.z);
    }
};

void entity(WordHash& h, const Entity& e) {
    h.number(e.id);
    h.number(e.type);
    h.text(e.layer);
    h.number(e.color);
    h.number(e.closed);
    h.number(e.radius);
    h.number(e.angle1);
    h.number(e.angle2);
    h.number(e.height);
    h.number(e.rotation);
    h.text(e.text);
    h.number(double(e.vertices.size()));
    for (const Vec3& v : e.vertices) h.point(v);
    h.number(double(e.loops.size()));
    for (const std::vector<Vec2>& loop : e.loops) {
        h.number(double(loop.size()));
        for (Vec2 q : loop) h.point({q.x, q.y, 0});
    }
}

} // namespace

uint64_t viewerSceneStamp(const Editor& ed, double sx, double sy, double sw, double sh, double painterScale) {
    const Document& doc = ed.doc;
    const bool whole = ed.viewer3dWholeDrawing;
    const auto shown = [&](int32_t id) { return whole || (id != 0 && ed.isolatedIds.count(id)); };
    WordHash h;
    for (double v : {ed.viewer3dYaw, ed.viewer3dPitch, ed.viewer3dScale, ed.viewer3dExaggeration, ed.viewer3dTarget.x,
                     ed.viewer3dTarget.y, ed.viewer3dTarget.z, sx, sy, sw, sh})
        h.number(v);
    h.number(whole ? 1 : 0);
    h.number(double(ed.isolatedIds.size()));
    h.number(double(doc.entities.size()));
    h.number(double(doc.points.size()));
    h.number(double(doc.surfaces.size()));
    h.number(double(ed.undoStack.size()));
    h.number(double(ed.redoStack.size()));
    h.number(ed.viewer3dDragMode == 3 || ed.viewer3dDragMode == 4 ? 1 : 0);
    h.number(painterScale);
    h.number(double(doc.alignments.size()));
    for (int32_t id : ed.isolatedIds) h.number(id);
    for (const Surface& s : doc.surfaces) {
        h.number(double(s.triangles.size()));
        h.number(double(s.contours.size()));
        h.word(s.sourceStamp);
    }
    // What the counts above miss: edits while the undo stack is full, layers switched, a new
    // selection, objects moved or restyled in place.
    h.word(ed.revision);
    h.number(processState().show2dIn3d);
    h.number(processState().uiPalette.grip);
    for (const Layer& l : doc.layers) {
        h.text(l.name);
        h.number(l.on);
        h.number(l.color);
    }
    if (whole) {
        h.number(double(ed.selection.size()));
        for (int32_t id : ed.selection) h.number(id);
    }
    for (const Entity& e : doc.entities)
        if (shown(e.id)) entity(h, e);
    for (const CogoPoint& p : doc.points)
        if (shown(p.id)) {
            h.point({p.easting, p.northing, p.elevation});
            h.text(p.description);
        }
    for (const Alignment& a : doc.alignments) {
        if (!shown(a.id)) continue;
        h.number(a.startStation);
        h.number(double(a.elements.size()));
        for (Vec2 q : a.pis) h.point({q.x, q.y, 0});
        h.number(double(a.pvis.size()));
        for (const Pvi& v : a.pvis) h.point({v.station, v.elevation, v.curveLength});
    }
    for (const Surface& s : doc.surfaces) {
        h.number(double(s.vertices.size()));
        h.text(s.layer);
        h.text(s.styleName);
        h.number(s.showTriangles);
        h.number(s.showContours);
        h.number(s.showBorder);
        h.number(s.showElevationColours);
        const SurfaceStyle& st = doc.surfaceStyleOf(s);
        h.number(st.colorScheme);
        h.number(st.reliefShading);
        h.number(st.elevationBands);
        h.number(st.minorColor);
        h.number(st.majorColor);
    }
    return h.value;
}

} // namespace kz
