#pragma once
// A field point file as surveyors bring it in: scattered shots over 1 km x 1 km of rolling ground,
// "number;north;east;elevation;description", shared by the benchmarks that import one.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_files.h"

namespace kzbench {

// The file of `lines` shots, written once (under a passing name, renamed when whole) and reused
// by later runs and the other benchmarks.
inline std::string fieldPointFile(int lines) {
    namespace fs = std::filesystem;
    const fs::path dir = benchFolder("field_points");
    const fs::path p = dir / ("campo_" + std::to_string(lines) + ".txt");
    if (fs::exists(p)) return utf8(p);
    const fs::path partial = dir / ("campo_" + std::to_string(lines) + ".part");
    {
        std::ofstream out(partial, std::ios::binary);
        std::mt19937_64 rng(19);
        std::uniform_real_distribution<double> u(0, 1000);
        std::string block;
        char buf[128];
        for (int i = 1; i <= lines; ++i) {
            const double e = u(rng), n = u(rng);
            const double z = 800 + 30 * std::sin(e / 157.0) * std::cos(n / 131.0) + 0.01 * e;
            std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;TN\n", i, 7412000 + n, 312000 + e, z);
            block += buf;
            if (block.size() > (1u << 20)) {
                out << block;
                block.clear();
            }
        }
        out << block;
    }
    fs::rename(partial, p);
    return utf8(p);
}

} // namespace kzbench
