#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {

// A drawing session with the helpers the alignment commands need: polylines of PIs, alignments
// made by ALINHAMENTO itself, and planar surfaces whose heights are exact.
class AlignmentSession : public DrawSession {
protected:
    int32_t addPolyline(const std::vector<kz::Vec2>& points, bool closed = false) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (kz::Vec2 p : points) e.vertices.push_back(kz::toVec3(p));
        e.closed = closed;
        return addEntity(std::move(e));
    }
    // ALINHAMENTO on a preselected polyline with the radius and start station typed.
    kz::Alignment& makeAlignment(const std::vector<kz::Vec2>& points, double radius = 0, double start = 0) {
        int32_t id = addPolyline(points);
        ed->selection = {id};
        line("ALINHAMENTO");
        line(std::to_string(radius));
        line(std::to_string(start));
        return ed->doc.alignments.back();
    }
    // A planar TIN z = f(x, y) over a rectangle: two triangles, heights inside exact for linear f.
    kz::Surface& addPlane(const std::string& name, double x0, double y0, double x1, double y1,
                          const std::function<double(double, double)>& f) {
        kz::Surface s;
        s.name = name;
        for (kz::Vec2 p : {kz::Vec2{x0, y0}, kz::Vec2{x1, y0}, kz::Vec2{x1, y1}, kz::Vec2{x0, y1}})
            s.vertices.push_back({p.x, p.y, f(p.x, p.y)});
        s.triangles = {0, 1, 2, 0, 2, 3};
        s.buildBorder();
        ed->doc.surfaces.push_back(std::move(s));
        return ed->doc.surfaces.back();
    }
    size_t entitiesOnLayer(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == layer) ++n;
        return n;
    }
    size_t linesStartingWith(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& l : ed->history)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::string lineStartingWith(const std::string& prefix) const {
        for (const std::string& l : ed->history)
            if (l.rfind(prefix, 0) == 0) return l;
        return {};
    }
};

} // namespace kztest
