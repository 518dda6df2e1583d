#pragma once
// Long profile sheets whose DXF export the profile tests and the profile benchmark measure: a
// straight alignment over a terrain whose height depends on x only (a TIN of columns 2 m apart)
// and a grade of few PVIs, on the terrain or across it as a designer lays it.
#include <cmath>
#include <cstdint>

#include "core/document/model/document.h"

namespace kztest {

enum class LongProfile {
    Waves,          // 2.2 km, a grade from 98 to 102.4 m crossing waves some two dozen times
    PvisOnTerrain,  // 5 km, a PVI on the terrain at every 30th sample of the sheet (every 100 m)
    GradeOnTerrain, // 5 km, the grade on the terrain from 1.5 to 3.5 km: a PVI on every sample
};

inline double longProfileWaves(double x) { return 3 * std::sin(x / 37) + 1.5 * std::sin(x / 11.3); }

// The terrain's height at x.
inline double longProfileTerrain(double x) { return 100 + longProfileWaves(x); }

inline double longProfileLength(LongProfile kind) { return kind == LongProfile::Waves ? 2200 : 5000; }

// The terrain "TN" and the alignment "EIXO-1" with its PVIs, added to the drawing; text height 2.
inline void addLongProfile(kz::Document& doc, LongProfile kind) {
    const double length = longProfileLength(kind);
    kz::Surface s;
    s.name = "TN";
    const int columns = int(length / 2) + 11;
    for (int c = 0; c < columns; ++c) {
        const double x = -10 + 2.0 * c;
        s.vertices.push_back({x, -50, longProfileTerrain(x)});
        s.vertices.push_back({x, 50, longProfileTerrain(x)});
    }
    for (int32_t c = 0; c + 1 < columns; ++c) {
        const int32_t a = 2 * c, b = a + 1, d = a + 2, e = a + 3;
        s.triangles.insert(s.triangles.end(), {a, d, e, a, e, b});
    }
    s.buildBorder();
    kz::Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 0}, {length, 0}};
    a.radii = {0, 0};
    a.rebuildElements();
    // The sheet samples the terrain every length / 1500; a PVI set on the terrain at a sample, as
    // picked on the sheet, comes back a few units in the last place off the sample's station.
    const double step = length / 1500;
    auto onTerrain = [&](int k) {
        const double st = k * step;
        kz::Vec2 at;
        double z = 0;
        if (a.pointAtStation(st, 0, at) && s.elevationAt(at, z)) a.pvis.push_back({st * (1 + 1e-15), z, 0});
    };
    if (kind == LongProfile::Waves) {
        a.pvis = {{0, 98, 0}, {length, 102.4, 0}};
    } else if (kind == LongProfile::PvisOnTerrain) {
        for (int k = 0; k <= 1500; k += 30) onTerrain(k);
    } else {
        a.pvis = {{0, 97, 0}};
        for (int k = 450; k <= 1050; ++k) onTerrain(k);
        a.pvis.push_back({length, 104, 0});
    }
    doc.surfaces.push_back(std::move(s));
    doc.alignments.push_back(std::move(a));
    doc.assignIds();
    doc.labelHeight = 2;
}

} // namespace kztest
