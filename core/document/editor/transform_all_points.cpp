#include <functional>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

void mapPlan(Vec3& v, const std::function<Vec2(Vec2)>& f) {
    const Vec2 p = f(v.xy());
    v.x = p.x;
    v.y = p.y;
}

} // namespace

void Editor::transformAllPoints(const std::function<Vec2(Vec2)>& f) {
    for (Entity& e : doc.entities) {
        for (Vec3& v : e.vertices) mapPlan(v, f);
        for (std::vector<Vec2>& loop : e.loops)
            for (Vec2& p : loop) p = f(p);
        if (e.type == EntHatch) e.origin = f(e.origin);
    }
    for (CogoPoint& p : doc.points) {
        const Vec2 q = f({p.easting, p.northing});
        p.easting = q.x;
        p.northing = q.y;
    }
    for (Surface& s : doc.surfaces) {
        for (Vec3& v : s.vertices) mapPlan(v, f);
        for (std::vector<Vec3>& line : s.breaklines)
            for (Vec3& v : line) mapPlan(v, f);
        for (std::vector<Vec2>& ring : s.boundaries)
            for (Vec2& p : ring) p = f(p);
        s.buildBorder();
        s.buildContours();
    }
    for (Alignment& a : doc.alignments) {
        for (Vec2& p : a.pis) p = f(p);
        if (a.profilePlaced) a.profileOrigin = f(a.profileOrigin);
        a.rebuildElements();
    }
    for (Sheet& sheet : doc.sheets) {
        sheet.mainCenter = f(sheet.mainCenter);
        for (SheetView& view : sheet.views) view.center = f(view.center);
    }
    ++documentStamp;
    ++displayStamp;
}

} // namespace kz
