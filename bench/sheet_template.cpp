// Importing a company template of 100,000 entities (lines and texts of a dense title block, in a
// DXF the program wrote) onto a sheet: read, measured, recognised and copied (target under 2 s).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_files.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/io/dxf/dxf_write.h"

namespace {

// Builds the drawing in memory, writes it as a DXF and returns its path. The border is entity 0,
// so the loop from 1 brings the total to exactly 100,000: 24,999 texts, 75,000 lines and the
// border.
std::string templateFile() {
    const std::string path = kzbench::utf8(kzbench::benchFolder("sheet_template") / "template.dxf");
    kz::Document d;
    kz::Entity border = kz::makeEntity(kz::EntPolyline, "MOLDURA");
    border.vertices = {{0, 0, 0}, {841, 0, 0}, {841, 594, 0}, {0, 594, 0}};
    border.closed = true;
    d.addEntity(border);
    for (int i = 1; i < 100000; ++i) {
        kz::Entity e = kz::makeEntity(i % 4 == 0 ? kz::EntText : kz::EntLine, "CARIMBO");
        // Rows of 400 at a pitch of 2: i = 401 lands at (12, 12), and the last row at y = 508, so
        // everything stays inside the 841 x 594 border.
        const double x = 10 + (i % 400) * 2, y = 10 + (i / 400) * 2;
        if (e.type == kz::EntText) {
            e.vertices = {{x, y, 0}};
            e.text = std::to_string(i);
            e.text.insert(e.text.begin(), 'T');
            e.height = 1.5;
        } else {
            e.vertices = {{x, y, 0}, {x + 1.5, y + 1, 0}};
        }
        d.addEntity(e);
    }
    std::string error;
    kz::writeDXF2000(d, path, error);
    return path;
}

void BM_ImportSheetTemplate(benchmark::State& state) {
    kz::resetProcessState();
    const std::string path = templateFile();
    kz::Editor ed;
    // The import below addresses sheet 0, so one must exist first.
    ed.doc.sheets.push_back(kz::Sheet());
    for (auto _ : state) {
        std::string error;
        if (!ed.importSheetTemplate(0, path, true, error, "")) state.SkipWithError(error.c_str());
        // Dropped within the timed pass, so undo steps cannot pile up from one import to the next.
        ed.undoStack.clear();
        benchmark::DoNotOptimize(ed.doc.sheets[0].paperEntities.data());
    }
    // Read once after the last pass, not summed over the passes.
    state.counters["entities"] = double(ed.doc.sheets[0].paperEntities.size());
}
BENCHMARK(BM_ImportSheetTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
