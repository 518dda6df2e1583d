// The same million points triangulated by this program and by CGAL's 2D Delaunay
// triangulation, side by side. CGAL is a benchmark-only comparison, used when Debian's
// libcgal-dev is installed (header-only here: GMP is switched off, so nothing more is
// linked); without it the benchmark reports that it was skipped.
#include <benchmark/benchmark.h>

#include "bench/tin_bench_support.h"
#include "core/geometry/tin/delaunay.h"

#if __has_include(<CGAL/Delaunay_triangulation_2.h>)
#define CGAL_DISABLE_GMP 1
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#define KZ_HAVE_CGAL 1
#endif

using namespace kz;
using namespace kz::tinbench;

namespace {

std::vector<Vec2> points(int kind, size_t n) { return kind == 0 ? uniformPoints(n, 1000, 42) : jitteredLattice(n, 43); }

void BM_Ours(benchmark::State& state) {
    const auto pts = points(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
    size_t triangles = 0;
    for (auto _ : state) {
        auto tris = triangulate(pts);
        triangles = tris.size() / 3;
        benchmark::DoNotOptimize(tris.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_Cgal(benchmark::State& state) {
#ifdef KZ_HAVE_CGAL
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Triangulation = CGAL::Delaunay_triangulation_2<Kernel>;
    const auto pts = points(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
    std::vector<Kernel::Point_2> input;
    input.reserve(pts.size());
    for (const Vec2& p : pts) input.emplace_back(p.x, p.y);
    size_t triangles = 0;
    for (auto _ : state) {
        Triangulation dt;
        dt.insert(input.begin(), input.end());
        triangles = dt.number_of_faces();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
#else
    state.SkipWithError("CGAL is not installed (Debian package libcgal-dev)");
    for (auto _ : state) {}
#endif
}

} // namespace

// Arguments: point set (0 uniform, 1 jittered lattice), number of points.
BENCHMARK(BM_Ours)->Args({0, 1000000})->Args({1, 1000000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Args({0, 1000000})->Args({1, 1000000})->Unit(benchmark::kMillisecond);
