#pragma once
// Small readers and mesh checks shared by the TIN tests.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/tin_edge_table.h"

namespace kz::tintest {

// Rows of whitespace-separated numbers ("nan" allowed); lines starting with '#' are comments.
inline std::vector<std::vector<double>> readRows(const std::string& name) {
    std::ifstream in(std::string(KZ_TEST_DATA) + "/tin/" + name);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::vector<double> row;
        std::string word;
        while (ls >> word) row.push_back(word == "nan" ? std::nan("") : std::strtod(word.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<Vec3> readPoints(const std::string& name) {
    std::vector<Vec3> pts;
    for (const auto& r : readRows(name)) pts.push_back({r[0], r[1], r[2]});
    return pts;
}

inline std::set<std::array<int32_t, 3>> triangleSet(const std::vector<int32_t>& tris) {
    std::set<std::array<int32_t, 3>> s;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        std::array<int32_t, 3> t{tris[i], tris[i + 1], tris[i + 2]};
        std::sort(t.begin(), t.end());
        s.insert(t);
    }
    return s;
}

inline double signedArea(Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - a) / 2; }

template <class P> Vec2 plan(const P& p) { return {p.x, p.y}; }

// Checks a planar triangulation: every triangle counter-clockwise and not flat, every
// edge used by at most two triangles and, when used twice, in opposite directions.
// Returns the total area (equal to the hull's when the mesh covers it without overlap).
template <class P> double meshArea(const std::vector<P>& pts, const std::vector<int32_t>& tris, std::string* fault) {
    std::map<std::pair<int32_t, int32_t>, int> directed;
    double area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const double a = signedArea(plan(pts[tris[i]]), plan(pts[tris[i + 1]]), plan(pts[tris[i + 2]]));
        if (!(a > 0) && fault) *fault = "triangle " + std::to_string(i / 3) + " not counter-clockwise";
        area += a;
        for (int k = 0; k < 3; ++k)
            if (++directed[{tris[i + k], tris[i + (k + 1) % 3]}] > 1 && fault) *fault = "directed edge used twice";
    }
    return area;
}

inline bool hasEdge(const std::vector<int32_t>& tris, int32_t a, int32_t b) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            if (edgeKey(tris[i + k], tris[i + (k + 1) % 3]) == edgeKey(a, b)) return true;
    return false;
}

} // namespace kz::tintest
