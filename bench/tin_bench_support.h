#pragma once
// Shared by the TIN benchmarks: test point sets and a heap meter.
//
// The meter replaces the global allocation functions of the benchmark executable (not of
// the program) to follow live heap bytes, so a benchmark can report the peak its code
// reached above the bytes that were live before it started.
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz::tinbench {

inline std::atomic<int64_t> liveBytes{0}, peakBytes{0}, allocations{0};
inline thread_local int64_t threadAllocations = 0; // allocations made by this thread

inline void noteAlloc(void* p) {
    if (!p) throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    const int64_t now = liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

inline void noteFree(void* p) {
    if (p) liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

// Peak heap bytes above the live bytes at construction.
struct PeakMeter {
    int64_t base = liveBytes.load();
    PeakMeter() { peakBytes.store(base); }
    int64_t peakAbove() const { return peakBytes.load() - base; }
};

inline std::vector<Vec2> uniformPoints(size_t n, double side, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, side);
    std::vector<Vec2> p(n);
    for (Vec2& q : p) q = {u(rng), u(rng)};
    return p;
}

// A survey-like lattice of spacing 1 with +-1 cm of jitter: many nearly co-circular points.
inline std::vector<Vec2> jitteredLattice(size_t n, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> j(-0.01, 0.01);
    const size_t side = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<Vec2> p(n);
    for (size_t i = 0; i < n; ++i)
        p[i] = {static_cast<double>(i % side) + j(rng), static_cast<double>(i / side) + j(rng)};
    return p;
}

// A drone-like cloud: 200 round clusters of different spreads over a side x side square.
inline std::vector<Vec2> clusteredPoints(size_t n, double side, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, side);
    std::normal_distribution<double> g(0, 1);
    std::vector<Vec2> centres(200);
    for (Vec2& c : centres) c = {u(rng), u(rng)};
    std::vector<Vec2> p(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = i % centres.size();
        const double spread = side * 0.002 * static_cast<double>(1 + k % 10);
        p[i] = {centres[k].x + spread * g(rng), centres[k].y + spread * g(rng)};
    }
    return p;
}

// Non-crossing breaklines across a side x side square: wavy lines 2 apart, vertices 5 apart.
inline std::vector<std::vector<Vec3>> wavyBreaklines(int lines, int edgesPerLine, double side) {
    std::vector<std::vector<Vec3>> out;
    const double dy = side / (lines + 1), dx = side / (edgesPerLine + 1);
    for (int k = 0; k < lines; ++k) {
        std::vector<Vec3> line;
        for (int j = 0; j <= edgesPerLine; ++j) {
            const double x = dx * (j + 0.5), y = dy * (k + 1) + 0.4 * dy * std::sin(x / 37.0);
            line.push_back({x, y, 50 + 40 * std::sin(x / 150.0) * std::cos(y / 170.0)});
        }
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace kz::tinbench

// Allocation functions of this executable, counted by the meter above.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    kz::tinbench::noteAlloc(p);
    return p;
}
void* operator new[](std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    kz::tinbench::noteAlloc(p);
    return p;
}
void operator delete(void* p) noexcept {
    kz::tinbench::noteFree(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    kz::tinbench::noteFree(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    kz::tinbench::noteFree(p);
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    kz::tinbench::noteFree(p);
    std::free(p);
}
