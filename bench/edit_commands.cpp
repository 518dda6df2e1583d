// The editing commands on large drawings, run through the Editor as the user runs them (the
// undo push included): erasing, moving and copying a tenth of a million-entity drawing; a trim
// or extend pick among contours of 10,000 vertices; joining 10,000 segments given in shuffled
// order. Each timed run starts from the same drawing, checkpointed by an earlier undo push as
// it would be after the previous command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"

namespace {

std::vector<kz::Entity> gridOfLines(int64_t count) {
    std::vector<kz::Entity> out;
    out.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntLine, i % 7 == 0 ? "C-TOPO-CURVAS-MESTRAS" : "0");
        e.id = int32_t(i + 1);
        const double x = 500000.0 + double(i % 1000) * 3.0, y = 7400000.0 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        out.push_back(std::move(e));
    }
    return out;
}

void reset(kz::Editor& ed, const std::vector<kz::Entity>& drawing, bool room = true) {
    ed.cancelCommand();
    ed.undoStack.clear();
    ed.redoStack.clear();
    ed.doc.entities = drawing;
    // A list grown entity by entity has room to spare; one copied to its exact size has none,
    // and its first growth moves every entity to new memory.
    if (room) ed.doc.entities.reserve(drawing.size() * 5 / 4);
    ed.doc.nextId = int32_t(drawing.size() + 1);
    ed.doc.ensureLayer("C-TOPO-CURVAS-MESTRAS", 7);
    // Two pushes: the second finds every chunk recorded and shares it, as after a command.
    ed.pushUndo();
    ed.pushUndo();
}

void deliver(kz::Editor& ed, kz::Input in) { ed.deliverInput(in); }
kz::Input point(kz::Vec2 p) { return kz::Input{kz::kInputPoint, p, {}, 0, false}; }

// 0 APAGAR, 1 MOVER, 2 COPIAR of every tenth entity; with the second argument 1, object snaps
// are on, so that COPIAR, which waits at a point step after its placement, also pays for the
// snap engine's rebuild of the spatial index over the changed drawing (which the next frame
// would pay for any of the three); with the third 0 the entity list has no room to grow.
void BM_EditTenthOfMillion(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.osnap = state.range(1) == 1;
    const std::vector<kz::Entity> drawing = gridOfLines(1000000);
    const int64_t which = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        reset(ed, drawing, state.range(2) == 1);
        ed.selection.clear();
        for (int32_t id = 1; id <= 1000000; id += 10) ed.selection.insert(ed.selection.end(), id);
        state.ResumeTiming();
        if (which == 0) {
            ed.runCommand("APAGAR");
        } else {
            ed.runCommand(which == 1 ? "MOVER" : "COPIAR");
            deliver(ed, point({0, 0}));
            deliver(ed, point({5, 5}));
            if (which == 2) deliver(ed, kz::Input{});
        }
        benchmark::DoNotOptimize(ed.doc.entities.size());
    }
    state.counters["entities_after"] = double(ed.doc.entities.size());
    kz::resetProcessState();
}
BENCHMARK(BM_EditTenthOfMillion)
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({2, 1, 1})
    ->Args({2, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 20 wavy contours of 10,000 vertices across 20 others, and short lines to extend.
std::vector<kz::Entity> contours() {
    std::vector<kz::Entity> out;
    int32_t id = 1;
    for (int k = 0; k < 20; ++k)
        for (int dir = 0; dir < 2; ++dir) {
            kz::Entity c = kz::makeEntity(kz::EntPolyline, "CURVAS");
            c.id = id++;
            for (int i = 0; i < 10000; ++i) {
                const double along = i * 0.2, across = k * 100.0 + 5 + 3 * std::sin(along / 7.0 + k);
                c.vertices.push_back(dir == 0 ? kz::Vec3{along, across, double(k)}
                                              : kz::Vec3{across, along, double(k)});
            }
            out.push_back(std::move(c));
        }
    for (int i = 0; i < 1000; ++i) {
        kz::Entity l = kz::makeEntity(kz::EntLine, "0");
        l.id = id++;
        const double x = 50 + (i % 30) * 63.0, y = 30 + (i / 30) * 57.0;
        l.vertices = {{x, y, 0}, {x + 1, y + 0.5, 0}};
        out.push_back(std::move(l));
    }
    return out;
}

// 0 trim a contour between its neighbours, 1 extend a short line to the nearest contour.
void BM_TrimExtendPick(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    const std::vector<kz::Entity> drawing = contours();
    const bool extend = state.range(0) == 1;
    std::vector<int32_t> none;
    int64_t changed = 0;
    size_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset(ed, drawing);
        std::vector<int32_t> probe;
        ed.queryRect({0, 0, 1, 1}, probe); // the index is built for the drawing beforehand
        const int32_t row = int32_t(k++ % 20);
        state.ResumeTiming();
        if (extend) {
            const int32_t line = 41 + row * 37 % 1000;
            changed += ed.trimOrExtendAt(line, drawing[size_t(line - 1)].vertices[1].xy(), true, none, true, true);
        } else {
            const kz::Vec3 at = drawing[size_t(2 * row)].vertices[5000 + size_t(row) * 7];
            changed += ed.trimOrExtendAt(2 * row + 1, {at.x, at.y}, false, none, true, true);
        }
    }
    state.counters["changed"] = double(changed);
    kz::resetProcessState();
}
BENCHMARK(BM_TrimExtendPick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Join(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    const int64_t n = state.range(0);
    std::vector<kz::Entity> drawing;
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < int32_t(n); ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int64_t i = 0; i < n; ++i) {
        const int32_t s = order[size_t(i)];
        kz::Entity l = kz::makeEntity(kz::EntLine, "0");
        l.id = int32_t(i + 1);
        // A spiral, so that no turn comes back over another.
        const double a = s * 0.01, b = (s + 1) * 0.01, ra = 100 + a * 10, rb = 100 + b * 10;
        l.vertices = {{ra * std::cos(a), ra * std::sin(a), 0}, {rb * std::cos(b), rb * std::sin(b), 0}};
        if (i % 2) std::swap(l.vertices[0], l.vertices[1]);
        drawing.push_back(std::move(l));
    }
    for (auto _ : state) {
        state.PauseTiming();
        reset(ed, drawing);
        ed.viewScale = 100;
        for (int32_t id = 1; id <= int32_t(n); ++id) ed.selection.insert(ed.selection.end(), id);
        state.ResumeTiming();
        ed.runCommand("JUNTAR");
    }
    state.counters["vertices"] = double(ed.doc.entities.back().vertices.size());
    kz::resetProcessState();
}
BENCHMARK(BM_Join)->Arg(1000)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

} // namespace
