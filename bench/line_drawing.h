#pragma once
// The drawing of a million short lines the benchmarks of an open share, in the core and in the
// real window: 1,000 x 1,000 lines 3 m apart over 3 km, on ten layers.
#include <string>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/entity.h"

namespace kzbench {

inline void fillLineDrawing(kz::Document& doc) {
    const char* const layers[10] = {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};
    for (int l = 0; l < 10; ++l) doc.ensureLayer(layers[l], 1 + l);
    doc.entities.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntLine, layers[i % 10]);
        const double x = 500000 + double(i % 1000) * 3.0, y = 7400000 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        e.id = doc.nextId++;
        doc.pushEntity(std::move(e));
    }
}

} // namespace kzbench
