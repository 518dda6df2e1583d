#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "support/editor_session.h"

namespace kztest {

// An editor with analytic terrains and straight or curved alignments made exactly.
class CorridorSession : public EditorSession {
protected:
    // A TIN of z = f(x, y) on a grid of the given spacing over the box, plus the extra x and y
    // lines given (where f has a crease or a step), so that f is exact wherever it is linear
    // between grid lines.
    kz::Surface& addGrid(const std::string& name, double x0, double y0, double x1, double y1, double spacing,
                         const std::function<double(double, double)>& f, std::vector<double> extraX = {},
                         std::vector<double> extraY = {}) {
        std::vector<double> xs = extraX, ys = extraY;
        for (double x = x0; x <= x1 + 1e-9; x += spacing) xs.push_back(x);
        for (double y = y0; y <= y1 + 1e-9; y += spacing) ys.push_back(y);
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        kz::Surface s;
        s.name = name;
        for (double x : xs)
            for (double y : ys) s.vertices.push_back({x, y, f(x, y)});
        s.build({}, 0);
        ed->doc.surfaces.push_back(std::move(s));
        ed->doc.assignIds();
        return ed->doc.surfaces.back();
    }

    // An alignment through the PIs (radius per PI, 0 none) with a grade of PVIs (station,
    // elevation).
    kz::Alignment& addAlignment(const std::string& name, const std::vector<kz::Vec2>& pis,
                                const std::vector<std::pair<double, double>>& pvis, std::vector<double> radii = {}) {
        kz::Alignment a;
        a.name = name;
        a.pis = pis;
        a.radii = radii;
        a.rebuildElements();
        for (auto [s, z] : pvis) a.pvis.push_back({s, z, 0});
        ed->doc.alignments.push_back(std::move(a));
        ed->doc.assignIds();
        return ed->doc.alignments.back();
    }

    // A corridor on the named alignment and terrain with the default typical section.
    kz::Corridor& addCorridor(const std::string& name, const std::string& alignment, const std::string& surface) {
        kz::Corridor c;
        c.name = name;
        c.alignmentName = alignment;
        c.surfaceName = surface;
        ed->doc.corridors.push_back(c);
        return ed->doc.corridors.back();
    }

    size_t entitiesOnLayer(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == layer;
        return n;
    }
};

} // namespace kztest
