// The whole-drawing conversions at their sizes: CONVERTERDATUM (SAD69 to SIRGAS 2000) and PTL
// (UTM to the local plane and back) on 1,000,000 COGO points and a surface of 2,000,000
// triangles (target under 2 s each), with PROJ's cs2cs on the same points measured in the same
// run where it is installed (counter cs2cs_ms; the conversion should be at least as fast). And
// one monograph page with a 48-megapixel JPEG photo (target under 3 s), the photo made by PIL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace {

constexpr int kSide = 1000; // surface lattice side: 2 x 999 x 999 triangles

std::unique_ptr<kz::Editor> bigDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->doc.utmZone = 23;
    ed->doc.points.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        kz::CogoPoint p;
        p.number = i + 1;
        p.id = i + 1;
        p.easting = 280000.0 + (i % 1000) * 20.0;
        p.northing = 7450000.0 + (i / 1000) * 20.0;
        p.elevation = 650;
        ed->doc.points.push_back(p);
    }
    kz::Surface s;
    s.name = "TN";
    s.id = 1000001;
    s.vertices.reserve(size_t(kSide) * kSide);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            s.vertices.push_back({281000.0 + c * 15.0, 7451000.0 + r * 15.0, 640 + std::sin(c * 0.01) * 5});
    for (int r = 0; r + 1 < kSide; ++r)
        for (int c = 0; c + 1 < kSide; ++c) {
            const int32_t a = r * kSide + c, b = a + 1, e = a + kSide, f = e + 1;
            s.triangles.insert(s.triangles.end(), {a, b, f, a, f, e});
        }
    s.showContours = false;
    ed->doc.surfaces.push_back(std::move(s));
    ed->doc.nextId = 1000002;
    return ed;
}

// cs2cs over the same million points, in milliseconds; 0 when it is not installed.
double cs2csMilliseconds(const kz::Editor& ed) {
    if (std::system("command -v cs2cs >/dev/null 2>&1") != 0) return 0;
    const std::filesystem::path in = std::filesystem::temp_directory_path() / "kz-bench-cs2cs.txt";
    {
        std::ofstream out(in);
        char line[64];
        for (const kz::CogoPoint& p : ed.doc.points) {
            std::snprintf(line, sizeof line, "%.3f %.3f\n", p.easting, p.northing);
            out << line;
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    const std::string cmd = "cs2cs -f %.4f +proj=utm +zone=23 +south +a=6378160 +rf=298.25 +towgs84=-67.35,3.88,-38.22 "
                            "+to +proj=utm +zone=23 +south +ellps=GRS80 +towgs84=0,0,0 < " +
        in.string() + " > /dev/null";
    const int rc = std::system(cmd.c_str());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::filesystem::remove(in);
    return rc == 0 ? ms : 0;
}

void BM_DatumConversion(benchmark::State& state) {
    kz::resetProcessState();
    auto ed = bigDrawing();
    state.counters["cs2cs_ms"] = cs2csMilliseconds(*ed);
    bool forth = true;
    for (auto _ : state) {
        ed->runCommand(forth ? "CONVERTERDATUM SAD69_23S SIRGAS_23S" : "CONVERTERDATUM SIRGAS_23S SAD69_23S");
        forth = !forth;
        state.PauseTiming();
        ed->undoStack.clear();
        state.ResumeTiming();
    }
    state.counters["east0"] = ed->doc.points[0].easting;
    kz::resetProcessState();
}
BENCHMARK(BM_DatumConversion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PtlConversion(benchmark::State& state) {
    kz::resetProcessState();
    auto ed = bigDrawing();
    bool forth = true;
    for (auto _ : state) {
        ed->runCommand(forth ? "PTL U 290000,7460000 650" : "PTL P");
        if (!forth) { // Enter takes the stored origin
            ed->commandText.clear();
            ed->keyDown(kz::Key::Enter);
        }
        forth = !forth;
        state.PauseTiming();
        ed->undoStack.clear();
        state.ResumeTiming();
    }
    state.counters["east0"] = ed->doc.points[0].easting;
    kz::resetProcessState();
}
BENCHMARK(BM_PtlConversion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MonographPage48Mpx(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string jpg = (dir / "kz-bench-48mpx.jpg").string(), pdf = (dir / "kz-bench-monografia.pdf").string();
    const std::string make = "/usr/bin/python3 -c \"from PIL import Image; import random; "
                             "im = Image.effect_noise((8000, 6000), 60).convert('RGB'); im.save('" +
        jpg + "', quality=85)\"";
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("python3-pil is needed to make the photo");
        return;
    }
    kz::resetProcessState();
    kz::Editor ed;
    ed.doc.utmZone = 23;
    kz::CogoPoint p;
    p.number = 1;
    p.id = 1;
    p.easting = 290000;
    p.northing = 7465000;
    ed.doc.points.push_back(p);
    ed.doc.nextId = 2;
    for (auto _ : state) ed.runCommand("MONOGRAFIA 1 Marco Acesso " + jpg + " " + pdf);
    state.counters["pdf_MB"] = double(std::filesystem::file_size(pdf)) / 1e6;
    std::filesystem::remove(jpg);
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_MonographPage48Mpx)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
