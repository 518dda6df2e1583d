// An undo checkpoint of a large drawing after an edit of one entity: the snapshot shares every
// unchanged chunk of 256 entities and the unchanged surface. The entity list knows which chunks
// nobody could have written since the previous checkpoints, so a push compares only the chunks
// just written (and the surface) and copies the chunk that holds the edited entity.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/document/editor/doc_tab.h"

namespace {

void fillDrawing(kz::Editor& ed, int64_t count) {
    ed.doc.entities.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        kz::Entity e;
        e.type = kz::EntLine;
        e.id = int32_t(i + 1);
        e.layer = i % 7 == 0 ? "C-TOPO-CURVAS-MESTRAS" : "0"; // some layer names beyond the inline buffer
        double x = 500000.0 + double(i % 1000) * 3.0, y = 7400000.0 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        ed.doc.entities.push_back(std::move(e));
    }
    ed.doc.nextId = int32_t(count + 1);
}

void addSurface(kz::Editor& ed, int32_t side) {
    kz::Surface s;
    s.id = ed.doc.nextId++;
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c)
            s.vertices.push_back({double(c) * 5.0, double(r) * 5.0, double((r * c) % 17)});
    for (int32_t r = 0; r + 1 < side; ++r)
        for (int32_t c = 0; c + 1 < side; ++c) {
            int32_t a = r * side + c;
            s.triangles.insert(s.triangles.end(), {a, a + 1, a + side + 1, a, a + side + 1, a + side});
        }
    ed.doc.surfaces.push_back(std::move(s));
}

void BM_PushAfterOneEntityEdit(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    fillDrawing(ed, state.range(0));
    if (state.range(1) > 0) addSurface(ed, int32_t(state.range(1)));
    ed.pushUndo();
    size_t k = 0;
    for (auto _ : state) {
        kz::Entity& e = ed.doc.entities[(k * 7919) % ed.doc.entities.size()];
        e.move({0.001, 0});
        ++k;
        ed.pushUndo();
    }
    state.counters["snapshots"] = double(ed.undoStack.size());
    state.counters["MiB_added"] = double(ed.undoStack.back().estimatedBytes) / 1048576.0;
    kz::resetProcessState();
}

// Entities, then the side of a square grid surface (0 = none; 1000 gives 2 million triangles).
BENCHMARK(BM_PushAfterOneEntityEdit)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_UndoRedoPair(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    fillDrawing(ed, state.range(0));
    ed.pushUndo();
    ed.doc.entities[10].move({1, 0});
    for (auto _ : state) {
        ed.undo();
        ed.redo();
    }
    kz::resetProcessState();
}

// Undo and redo each build one snapshot and one full copy of the drawing.
BENCHMARK(BM_UndoRedoPair)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
