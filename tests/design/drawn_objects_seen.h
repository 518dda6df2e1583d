#pragma once
// A drawing's objects as the tests of the drawings that follow their sources compare them with a
// fresh run: each entity's type, layer, text, points, height and angle, and a surface (a cut and
// fill map) by its name, layer and vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"

namespace kztest {

struct Seen {
    int32_t type = 0; // an entity's, -1 for a surface
    std::string layer, text;
    std::vector<kz::Vec2> points;
    double height = 0, rotation = 0;
    bool operator==(const Seen&) const = default;
};

inline Seen seenOf(const kz::Entity& e) {
    Seen s{e.type, e.layer, e.text, {}, e.height, e.rotation};
    for (const kz::Vec3& v : e.vertices) s.points.push_back(v.xy());
    for (const auto& loop : e.loops) s.points.insert(s.points.end(), loop.begin(), loop.end());
    return s;
}

// The objects of the ids still in the drawing, in the ids' order.
inline std::vector<Seen> seenOf(const kz::Document& doc, const std::vector<int32_t>& ids) {
    std::vector<Seen> out;
    for (int32_t id : ids) {
        if (const kz::Entity* e = doc.findEntity(id)) {
            out.push_back(seenOf(*e));
        } else if (const kz::Surface* sf = doc.findSurface(id)) {
            Seen s{-1, sf->layer, sf->name, {}, 0, 0};
            for (const kz::Vec3& v : sf->vertices) s.points.push_back(v.xy());
            out.push_back(std::move(s));
        }
    }
    return out;
}

// Equal to the tolerance (a micrometre unless told) and the angle's tenth figure; the first
// differences are reported.
inline void expectSameSeen(const std::vector<Seen>& got, const std::vector<Seen>& want, const std::string& what,
                           double tolerance = 1e-6) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    int reported = 0;
    for (size_t i = 0; i < got.size() && reported < 5; ++i) {
        const Seen &a = got[i], &b = want[i];
        bool same = a.type == b.type && a.layer == b.layer && a.text == b.text && a.points.size() == b.points.size() &&
            std::fabs(a.height - b.height) <= 1e-9 && std::fabs(std::remainder(a.rotation - b.rotation, 2 * kz::kPi)) <= 1e-9;
        for (size_t k = 0; same && k < a.points.size(); ++k) same = kz::distance(a.points[k], b.points[k]) <= tolerance;
        if (same) continue;
        ++reported;
        const kz::Vec2 pa = a.points.empty() ? kz::Vec2{} : a.points[0], pb = b.points.empty() ? kz::Vec2{} : b.points[0];
        ADD_FAILURE() << "object " << i << ": " << a.layer << " '" << a.text << "' " << pa.x << "," << pa.y
                      << " against " << b.layer << " '" << b.text << "' " << pb.x << "," << pb.y;
    }
}

} // namespace kztest
