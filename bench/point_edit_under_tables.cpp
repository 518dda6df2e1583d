// Edits under ten live point tables of N points each (N = 10,000 and 100,000, the argument: with
// 100,000 the drawing holds about six million entities), run through the Editor as the window
// runs them, each followed by the frame it causes (grid, scene, the entities of the visible
// rectangle through the spatial index, the selection) into a painter that draws nothing:
// - the first edit after the drawing was opened from its file (MOVER of one point, and one LINHA),
//   apart, since the open leaves the undo history and the tables' bookkeeping to be made (by the
//   open now: its time is the open_ms counter, the undo baseline's share of it baseline_ms);
// - MOVER of one point after the first: the point selected, MOVER, base point 0,0 and the second
//   point @0.25,0; only the last answer, which moves the point, pushes the undo step and lets the
//   tables follow, is timed (the second benchmark without its frame);
// - one LINHA: its second point, which adds the line, and the Enter that ends it;
// - U after the point was moved, and REFAZER after that U.
// Target: under 100 ms of processor time per step, frame included.
#include <benchmark/benchmark.h>

#include "bench/model_frame.h"
#include "bench/point_tables_scene.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/spatial_index_check.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"

namespace {

constexpr double kTableStep = 120; // metres between the tables' left edges

// The top of the first two tables, about forty rows, the edited point's row among them.
void showTopOfTables(kz::Editor& ed) {
    ed.windowWidth = 1400;
    ed.windowHeight = 800;
    ed.zoomWindow({-10, -140}, {2 * kTableStep, 5});
}

struct Scene {
    std::unique_ptr<kz::Editor> ed = std::make_unique<kz::Editor>();
};

// One scene alive at a time: the larger holds six million entities.
std::map<int, std::unique_ptr<Scene>>& scenes() {
    static std::map<int, std::unique_ptr<Scene>> made;
    return made;
}

kz::Editor& scene(int perTable) {
    auto found = scenes().find(perTable);
    if (found != scenes().end()) return *found->second->ed;
    scenes().clear();
    kz::resetProcessState();
    auto made = std::make_unique<Scene>();
    kz::Editor& ed = *made->ed;
    kzbench::fillPointTables(ed, perTable, [](int t) { return kz::Vec2{kTableStep * t, 0.0}; });
    kz::installPointTableRefresh();
    kz::ensureSpatialIndex(ed);
    showTopOfTables(ed);
    ed.pushUndo();
    ed.pushUndo();
    return *scenes().emplace(perTable, std::move(made)).first->second->ed;
}

// The scene saved once into the temporary folder, for the open path to read.
std::string savedScene(int perTable) {
    // Removed when the benchmark ends: the larger is 700 MB.
    struct Saved {
        std::map<int, std::string> paths;
        ~Saved() {
            for (const auto& [n, path] : paths) {
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
        }
    };
    static Saved saved;
    if (auto found = saved.paths.find(perTable); found != saved.paths.end()) return found->second;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kz_bench_tables_" + std::to_string(perTable) + "_" + std::to_string(getpid()) + ".kzd"))
                                 .string();
    if (!scene(perTable).saveDrawing(path)) return {};
    scenes().clear();
    return saved.paths[perTable] = path;
}

kz::Input point(kz::Vec2 p) { return kz::Input{kz::kInputPoint, p, {}, 0, false}; }

// MOVER of the fifth point up to its last answer, which the caller gives.
int32_t startMover(kz::Editor& ed) {
    const int32_t pointId = ed.doc.points[4].id;
    ed.selection = {pointId};
    ed.runCommand("MOVER");
    ed.deliverInput(point({0, 0}));
    return pointId;
}

void finishMover(kz::Editor& ed) { ed.deliverInput(point({0.25, 0})); }

void frame(kz::Editor& ed) {
    thread_local kz::NullPainter painter;
    kzbench::drawModelFrame(ed, painter);
}

void pointEdit(benchmark::State& state, bool withFrame) {
    kz::Editor& ed = scene(int(state.range(0)));
    frame(ed);
    for (auto _ : state) {
        state.PauseTiming();
        startMover(ed);
        state.ResumeTiming();
        finishMover(ed);
        if (withFrame) frame(ed);
    }
    state.counters["entities"] = double(ed.doc.entities.size());
    state.SetLabel("target < 100 ms");
}

void BM_MoverOnePointUnderTables(benchmark::State& state) { pointEdit(state, false); }
void BM_MoverOnePointUnderTablesWithFrame(benchmark::State& state) { pointEdit(state, true); }

// The drawing opened from its file as ABRIR opens it, then its first frame: the editor, the
// open's time and what of it the undo baseline took (taken again, timed alone).
struct Opened {
    std::unique_ptr<kz::Editor> ed;
    double openMs = 0, baselineMs = 0;
};

Opened openScene(const std::string& path) {
    Opened o;
    o.ed = std::make_unique<kz::Editor>();
    kz::installPointTableRefresh();
    const auto open0 = std::chrono::steady_clock::now();
    if (!o.ed->openDrawing(path)) return {};
    const auto open1 = std::chrono::steady_clock::now();
    o.ed->takeUndoBaseline();
    const auto baseline1 = std::chrono::steady_clock::now();
    o.openMs = std::chrono::duration<double, std::milli>(open1 - open0).count();
    o.baselineMs = std::chrono::duration<double, std::milli>(baseline1 - open1).count();
    showTopOfTables(*o.ed);
    frame(*o.ed);
    return o;
}

// The first edit after the drawing was opened from its file and its first frame drawn: start(ed)
// types all of it but its last answers, which finish(ed) gives, timed with the frame after them.
template <class Start, class Finish>
void firstEditAfterOpen(benchmark::State& state, const Start& start, const Finish& finish) {
    const std::string path = savedScene(int(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    size_t entities = 0;
    double openMs = 0, baselineMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Opened o = openScene(path);
        if (!o.ed) {
            state.SkipWithError("open");
            break;
        }
        openMs += o.openMs;
        baselineMs += o.baselineMs;
        start(*o.ed);
        state.ResumeTiming();
        finish(*o.ed);
        frame(*o.ed);
        state.PauseTiming();
        entities = o.ed->doc.entities.size();
        o.ed.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(entities);
    state.counters["open_ms"] = openMs / double(state.iterations());
    state.counters["baseline_ms"] = baselineMs / double(state.iterations());
    state.SetLabel("target < 100 ms");
}

// The first MOVER after the open.
void BM_FirstMoverAfterOpenWithFrame(benchmark::State& state) {
    firstEditAfterOpen(
        state, [](kz::Editor& ed) { startMover(ed); }, finishMover);
}

// The first LINHA after the open: its second point, which adds the line, and the Enter that ends it.
void BM_FirstLineAfterOpenWithFrame(benchmark::State& state) {
    firstEditAfterOpen(
        state,
        [](kz::Editor& ed) {
            ed.runCommand("LINHA");
            ed.deliverInput(point({0, -150}));
        },
        [](kz::Editor& ed) {
            ed.deliverInput(point({50, -150}));
            ed.keyDown(kz::Key::Enter);
        });
}

// One LINHA of one segment: its second point, which adds the line, and the Enter that ends it.
void BM_LineUnderTablesWithFrame(benchmark::State& state) {
    kz::Editor& ed = scene(int(state.range(0)));
    frame(ed);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed.selection.clear();
        ed.runCommand("LINHA");
        const double y = -150.0 - 2.0 * (k++ % 50);
        ed.deliverInput(point({0, y}));
        state.ResumeTiming();
        ed.deliverInput(point({50, y}));
        ed.keyDown(kz::Key::Enter);
        frame(ed);
    }
    state.counters["entities"] = double(ed.doc.entities.size());
    state.SetLabel("target < 100 ms");
}

// U after the point was moved, then REFAZER after that U (redo = true times the second).
void undoRedo(benchmark::State& state, bool redo) {
    kz::Editor& ed = scene(int(state.range(0)));
    frame(ed);
    for (auto _ : state) {
        state.PauseTiming();
        startMover(ed);
        finishMover(ed);
        frame(ed);
        if (redo) {
            ed.runCommand("U");
            frame(ed);
        }
        state.ResumeTiming();
        ed.runCommand(redo ? "REFAZER" : "U");
        frame(ed);
    }
    state.counters["entities"] = double(ed.doc.entities.size());
    state.SetLabel("target < 100 ms");
}

void BM_UndoUnderTablesWithFrame(benchmark::State& state) { undoRedo(state, false); }
void BM_RedoUnderTablesWithFrame(benchmark::State& state) { undoRedo(state, true); }

BENCHMARK(BM_FirstMoverAfterOpenWithFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstLineAfterOpenWithFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoverOnePointUnderTables)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MoverOnePointUnderTablesWithFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_LineUnderTablesWithFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoUnderTablesWithFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RedoUnderTablesWithFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
