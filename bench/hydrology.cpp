// The terrain-hydrology tools on large surfaces. Targets: BACIA (the catchment trace and the
// command's point step) on a surface of about 600,000 triangles under 1 s, and at least as fast as
// GRASS GIS r.watershed (single flow direction) with r.water.outlet on a raster of the same
// terrain with as many cells, timed in the same run when GRASS is installed; SETASDECLIV at its
// 20,000-arrow cap under 0.5 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/commands/api/command.h"
#include "core/design/hydrology/catchment.h"
#include "core/design/hydrology/hydrology_commands.h"
#include "core/design/hydrology/hydrology_values.h"
#include "core/design/hydrology/slope_arrows.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace {

constexpr int kColumns = 548, kRows = 547; // 599,512 triangles on 1 m cells
// terrainAt as r.mapcalc writes it (its sine takes degrees).
const char* const kGrassTerrain = "100 + 0.1 * abs(x() - 274) + 0.01 * y() + 0.5 * sin(x() / 17 * 57.29577951308232) * "
                                  "sin(y() / 23 * 57.29577951308232)";

double terrainAt(double x, double y) {
    return 100 + 0.1 * std::fabs(x - 274) + 0.01 * y + 0.5 * std::sin(x / 17) * std::sin(y / 23);
}

// A V valley falling south along x = 274 with gentle waves, two triangles per 1 m cell (the
// valley's axis moves to the middle of a wider grid).
kz::Surface valley(int columns, int rows) {
    kz::Surface s;
    s.name = "TN";
    const double shift = columns / 2 - 274;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) s.vertices.push_back({double(c), double(r), terrainAt(c - shift, r)});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int32_t a = r * (columns + 1) + c, b = a + 1, up = a + columns + 1, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    s.buildBorder();
    return s;
}

const kz::Surface& bigValley() {
    static const kz::Surface s = valley(kColumns, kRows);
    return s;
}

// The catchment at the valley's mouth (nearly the whole surface drains there) on the ~600,000
// triangles of the target, and on the 2,000,000 of the trace's cap.
void BM_TraceCatchment(benchmark::State& state) {
    static kz::Surface atCap;
    const bool cap = state.range(0) != 0;
    if (cap && atCap.triangles.empty()) atCap = valley(1000, 1000);
    const kz::Surface& s = cap ? atCap : bigValley();
    const double mouth = cap ? 500 : 274;
    kz::CatchmentResult r;
    for (auto _ : state) {
        r = kz::traceCatchment(s, {mouth, 0.5}, s.gridCell);
        benchmark::DoNotOptimize(r.area);
    }
    state.counters["triangles"] = double(s.triangles.size() / 3);
    state.counters["area_m2"] = r.area;
    state.counters["rings"] = double(r.rings.size());
}
BENCHMARK(BM_TraceCatchment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The command's point step: trace, undo step, hatch and label, the hand-off.
void BM_BaciaClick(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.doc.surfaces.push_back(bigValley());
    ed.pushUndo();
    kz::hydrologyValues().captureRadius = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kz::catchmentAt(ed, kz::Input{kz::kInputPoint, {274, 0.5}, {}, 0, false}));
        state.PauseTiming();
        ed.undo();
        ed.pushUndo();
        ed.history.clear();
        state.ResumeTiming();
    }
    state.counters["area_ha"] = kz::hydrologyCalculators().rational.areaHa;
    kz::resetProcessState();
}
BENCHMARK(BM_BaciaClick)->Unit(benchmark::kMillisecond)->Iterations(5);

// GRASS GIS on the same terrain: a raster of about as many cells as the surface has triangles,
// r.watershed -s and r.water.outlet timed inside GRASS (its start-up is left out).
void BM_GrassWatershed(benchmark::State& state) {
    if (std::system("command -v grass >/dev/null 2>&1") != 0) {
        state.SkipWithError("GRASS GIS (grass-core) is not installed");
        for (auto _ : state) {}
        return;
    }
    char folder[] = "/tmp/kz-bench-grass-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        for (auto _ : state) {}
        return;
    }
    const std::string dir = folder, script = dir + "/watershed.sh";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "g.region n=%d s=0 w=0 e=%d rows=774 cols=775\n"
                     "r.mapcalc --quiet expression='dem = %s'\n"
                     "t0=$(date +%%s.%%N)\n"
                     "r.watershed -s --quiet elevation=dem drainage=dir\n"
                     "r.water.outlet --quiet input=dir output=basin coordinates=274,0.5\n"
                     "t1=$(date +%%s.%%N)\n"
                     "echo \"SECONDS $t0 $t1\"\n"
                     "r.univar -g map=basin | sed -n 's/^n=/CELLS /p'\n",
                     kRows, kColumns, kGrassTerrain);
        std::fclose(f);
    }
    const std::string command = "HOME=" + dir + " TMPDIR=" + dir + " grass --tmp-location XY --exec sh " + script +
        " 2>/dev/null | grep -E '^(SECONDS|CELLS)'";
    double basin = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (FILE* p = popen(command.c_str(), "r")) {
            double t0 = 0, t1 = 0;
            if (std::fscanf(p, "SECONDS %lf %lf CELLS %lf", &t0, &t1, &basin) >= 2) seconds = t1 - t0;
            pclose(p);
        }
        state.SetIterationTime(seconds);
    }
    state.counters["basin_cells"] = basin;
    std::system(("rm -rf " + dir).c_str());
    state.counters["cells"] = 774.0 * 775.0;
}
BENCHMARK(BM_GrassWatershed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// SETASDECLIV at its cap: 2,000 m across at the finest spacing (4 m) gives far more grid points
// than 20,000 arrows; the worker stops past the cap.
void BM_SlopeArrowsAtCap(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    kz::Surface s = valley(200, 200);
    for (kz::Vec3& v : s.vertices) v = {v.x * 10, v.y * 10, v.z};
    s.buildBorder();
    ed.doc.surfaces.push_back(std::move(s));
    ed.pushUndo();
    kz::hydrologyValues().arrowSpacing = 0;
    size_t made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kz::drawSlopeArrows(ed));
        state.PauseTiming();
        made = ed.doc.entities.size();
        ed.undo();
        ed.pushUndo();
        ed.history.clear();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(made); // an arrow and a label each
    kz::resetProcessState();
}
BENCHMARK(BM_SlopeArrowsAtCap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
