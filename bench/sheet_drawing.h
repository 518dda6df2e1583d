#pragma once
// The sheet the sheet benchmarks share, in the core and in the real window: an A1 sheet with its
// main plan at 1:10000 and three turned views at 1:2000 over 500,000 entities (lines in seven
// colours, every tenth a label) and a 2,000,000-triangle surface with contours every metre, all
// in one 5 km block.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace kzbench {

// A lighter drawing for a look at the screen: `entities` lines and labels and n x n vertices over
// the same block.
inline void fillSheetDrawing(kz::Editor& ed, int entities = 500000, int n = 1001) {
    // n x n vertices over 5 km (5 m apart at 1001) on rolling ground.
    kz::Surface s;
    s.id = ed.doc.nextId++;
    const double step = 5000.0 / (n - 1);
    s.vertices.reserve(size_t(n) * size_t(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            s.vertices.push_back(
                {step * x, step * y, 700 + 30 * std::sin(step * x / 450.0) * std::cos(step * y / 350.0)});
    s.triangles.reserve(size_t(n - 1) * size_t(n - 1) * 6);
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const int32_t a = y * n + x, b = a + 1, c = a + n + 1, d = a + n;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    s.minorInterval = 1;
    s.majorInterval = 5;
    s.buildBorder();
    s.buildContours();
    ed.doc.surfaces.push_back(std::move(s));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    };
    for (int i = 0; i < entities; ++i) {
        kz::Entity e;
        const double x = next() * 5000, y = next() * 5000;
        if (i % 10 == 0) {
            e.type = kz::EntText;
            e.text = std::to_string(i);
            e.height = 1.5;
            e.vertices = {{x, y, 0}};
        } else {
            e.vertices = {{x, y, 0}, {x + (next() - 0.5) * 20, y + (next() - 0.5) * 20, 0}};
            e.color = 1 + i % 7;
        }
        ed.doc.pushEntity(std::move(e));
    }
    kz::Sheet sheet;
    sheet.paperIndex = 1;
    sheet.scale = 10000;
    sheet.mainCenter = {2500, 2500};
    for (int v = 0; v < 3; ++v) {
        kz::SheetView view;
        view.x = 40 + 130 * v;
        view.y = 40;
        view.width = 120;
        view.height = 90;
        view.scale = 2000;
        view.center = {1000.0 + 1000 * v, 2500};
        view.rotation = v * 0.2;
        sheet.views.push_back(view);
    }
    ed.doc.sheets.push_back(sheet);
}

} // namespace kzbench
