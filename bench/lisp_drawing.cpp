// Lisp routines on a large drawing: (SSGET "X") over a million entities with ENTMOD of every tenth
// (one undo step each, on the shared-chunk snapshots, the budget keeping undo memory bounded), and
// a COMMAND loop drawing ten thousand lines through the line command's steps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

namespace {

const std::string kLabel = "T";

// Entities go straight into the vector, so this function hands out the ids itself: 1 to count, in
// drawing order.
void fillDrawing(kz::Editor& ed, int64_t count) {
    ed.doc.entities.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        kz::Entity e;
        // One entity in five is a text: 200,000 texts and 800,000 lines for a count of 1,000,000.
        e.type = i % 5 == 0 ? kz::EntText : kz::EntLine;
        e.id = int32_t(i + 1);
        // Rows of 1,000 entities, 3 units apart both ways: i = 1234 lands at x = 500702, y =
        // 7400003.
        double x = 500000.0 + double(i % 1000) * 3.0, y = 7400000.0 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        if (e.type == kz::EntText) {
            // A text keeps just its first vertex; the second one only serves lines.
            e.vertices.resize(1);
            e.text.assign(kLabel);
        }
        ed.doc.entities.push_back(std::move(e));
    }
    // Must stay past the highest id given above, or entities added later would repeat one.
    ed.doc.nextId = int32_t(count + 1);
}

void BM_SsgetAllThenEntmodEveryTenth(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.osnap = false;
    fillDrawing(ed, state.range(0));
    // The index advances by 10 from 0, so a selection of 1,000,000 gives 100,000 ENTMOD calls.
    // Group 8 is the layer: each call swaps that pair in the entity's list for the layer MUDOU.
    const std::string routine =
        "(progn (setq ss (ssget \"X\") n (sslength ss) i 0)"
        " (while (< i n) (setq e (entget (ssname ss i)))"
        "  (entmod (subst (cons 8 \"MUDOU\") (assoc 8 e) e)) (setq i (+ i 10))) n)";
    for (auto _ : state) ed.lispEval(routine);
    uint64_t undoBytes = 0;
    for (const kz::UndoSnapshot& s : ed.undoStack) undoBytes += s.estimatedBytes;
    state.counters["undo_MiB"] = double(undoBytes) / 1048576.0;
    state.counters["undo_steps"] = double(ed.undoStack.size());
    kz::resetProcessState();
}
// A single pass, since the drawing is filled once before the loop and a second pass would find the
// layers already changed.
BENCHMARK(BM_SsgetAllThenEntmodEveryTenth)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CommandLoopDrawsLines(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.osnap = false;
    ed.polar = false;
    // Pass i draws from (i, 0) to (i, 10); the closing empty string ends the command, which would
    // otherwise wait for another point.
    std::string routine = "(progn (setq i 0) (repeat ";
    routine += std::to_string(state.range(0));
    routine += " (command \"LINHA\" (list i 0) (list i 10) \"\") (setq i (1+ i))))";
    for (auto _ : state) ed.lispEval(routine);
    state.counters["entities"] = double(ed.doc.entities.size());
    kz::resetProcessState();
}
BENCHMARK(BM_CommandLoopDrawsLines)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
