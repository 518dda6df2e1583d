#pragma once
// The files a benchmark reads or writes: a folder of its own under the temporary folder, and the
// UTF-8 text of a path as the program's file functions take it; the load the figures were taken at.
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/load_average.h"

namespace kzbench {

inline std::string utf8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// "kz_bench_<name>" under the temporary folder, made when missing.
inline std::filesystem::path benchFolder(const std::string& name) {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("kz_bench_" + name);
    std::filesystem::create_directories(d);
    return d;
}

} // namespace kzbench
