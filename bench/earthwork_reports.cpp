// The earthwork reports at field sizes: the cut/fill map page of a 1,000,000-triangle volume
// laid out and written (aim: under 2 s and a file under 10 MB, reported as the "bytes" counter),
// and the service note of a 10 km alignment at 20 m stations (aim: under 1 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/pdf/pdf_report.h"
#include "core/survey/earthwork/cut_fill_map.h"
#include "core/survey/earthwork/service_note.h"

namespace {

// A rolling terrain of n x n squares (2 n^2 triangles) over side metres, starting at (x0, y0).
kz::Surface rolling(int n, double side, double x0, double y0, double lift) {
    kz::Surface s;
    const double step = side / n;
    s.vertices.reserve(size_t(n + 1) * size_t(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = x0 + i * step, y = y0 + j * step;
            s.vertices.push_back({x, y, 100 + lift + 3 * std::sin(x / 90) + 2 * std::cos(y / 70)});
        }
    s.triangles.reserve(size_t(n) * size_t(n) * 6);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    s.buildBorder();
    return s;
}

void CutFillMapOfAMillionTriangles(benchmark::State& state) {
    const kz::Surface terrain = rolling(708, 1000, 0, 0, 0); // 1,002,528 triangles
    const std::string path = (std::filesystem::temp_directory_path() / "kz_bench_cut_fill.pdf").string();
    for (auto _ : state) {
        const kz::CutFillMap map = kz::buildCutFillMap(terrain, nullptr, 100.5);
        kz::PdfReport r("Gardelmoran 3D - Relatorio de volumes de corte e aterro");
        r.section("MAPA DE CORTE E ATERRO - Bench");
        const double m = map.greatestAbs();
        r.figure(150, [&](kz::pdfw::PdfPainter& p, double x, double y, double w, double h) {
            kz::drawCutFillMap(p, x, y, w, h, map, m);
        });
        benchmark::DoNotOptimize(r.save(path));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(CutFillMapOfAMillionTriangles)->Unit(benchmark::kMillisecond);

void ServiceNoteOfTenKilometres(benchmark::State& state) {
    const kz::Surface terrain = rolling(400, 10200, -100, -5100, 0);
    kz::Alignment a;
    a.pis = {{0, 0}, {5000, 300}, {10000, 0}};
    a.radii = {0, 800, 0};
    a.rebuildElements();
    a.pvis = {{0, 101, 0}, {5000, 99, 400}, {a.endStation(), 102, 0}};
    for (auto _ : state) {
        const auto rows = kz::stationRows(terrain, a, kz::ServiceNoteParams{}, 20);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(ServiceNoteOfTenKilometres)->Unit(benchmark::kMillisecond);

} // namespace
