// Reading large DXF files: a terrain of 3DFACEs (400,000 faces, about 100 MB, a fifth of the
// 500 MB / 2 M faces files survey offices exchange) and 1,000,000 LINE and LWPOLYLINE entities.
// The target is 100 MB/s or more with memory bounded by the drawing made, not by the file; the
// *PeakMemory runs report the most a read holds over the file's size.
#include "core/document/model/document.h"
#include "core/io/dxf/dxf_read.h"

#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using kzbench::utf8;

const fs::path& benchDir() {
    static const fs::path dir = kzbench::benchFolder("dxf_read");
    return dir;
}

// Groups as a common writer spaces them: codes right-aligned in three columns, reals with six decimals.
void group(std::string& out, int code, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d\n%.6f\n", code, v);
    out += buf;
}

const std::string& facesFile() {
    static const std::string path = [] {
        const fs::path p = benchDir() / "faces_400k.dxf";
        std::ofstream out(p, std::ios::binary);
        std::string block = "  0\nSECTION\n  2\nENTITIES\n";
        const int side = 448; // 447 x 447 cells of two faces: about 400,000 faces
        for (int i = 0; i + 1 < side; ++i)
            for (int j = 0; j + 1 < side; ++j)
                for (int half = 0; half < 2; ++half) {
                    block += "  0\n3DFACE\n  5\n1A2B\n100\nAcDbEntity\n  8\nTERRENO\n100\nAcDbFace\n";
                    const double x0 = 300000.0 + i * 5.0, y0 = 7400000.0 + j * 5.0;
                    const double cx[2][3] = {{x0, x0 + 5, x0 + 5}, {x0, x0 + 5, x0}};
                    const double cy[2][3] = {{y0, y0, y0 + 5}, {y0, y0 + 5, y0 + 5}};
                    for (int k = 0; k < 4; ++k) {
                        const int c = k < 3 ? k : 2;
                        group(block, 10 + k, cx[half][c]);
                        group(block, 20 + k, cy[half][c]);
                        group(block, 30 + k,
                              800.0 + 0.01 * (cx[half][c] - 300000.0) + 0.003 * (cy[half][c] - 7400000.0));
                    }
                    if (block.size() > (1u << 20)) {
                        out << block;
                        block.clear();
                    }
                }
        block += "  0\nENDSEC\n  0\nEOF\n";
        out << block;
        return utf8(p);
    }();
    return path;
}

const std::string& linesFile() {
    static const std::string path = [] {
        const fs::path p = benchDir() / "lines_1m.dxf";
        std::ofstream out(p, std::ios::binary);
        std::string block = "  0\nSECTION\n  2\nENTITIES\n";
        for (int i = 0; i < 1000000; ++i) {
            const double x = 300000.0 + (i % 1000) * 3.0, y = 7400000.0 + (i / 1000) * 3.0;
            if (i % 2 == 0) {
                block += "  0\nLINE\n  8\nLOTES\n";
                group(block, 10, x);
                group(block, 20, y);
                group(block, 30, 0);
                group(block, 11, x + 2);
                group(block, 21, y + 1);
                group(block, 31, 0);
            } else {
                block += "  0\nLWPOLYLINE\n  8\nQUADRAS\n 90\n4\n 70\n1\n";
                for (int k = 0; k < 4; ++k) {
                    group(block, 10, x + (k == 1 || k == 2 ? 2 : 0));
                    group(block, 20, y + (k >= 2 ? 2 : 0));
                }
            }
            if (block.size() > (1u << 20)) {
                out << block;
                block.clear();
            }
        }
        block += "  0\nENDSEC\n  0\nEOF\n";
        out << block;
        return utf8(p);
    }();
    return path;
}

void readFile(benchmark::State& state, const std::string& path) {
    const auto bytes = int64_t(fs::file_size(fs::path(std::u8string(path.begin(), path.end()))));
    for (auto _ : state) {
        kz::Document doc;
        std::string error;
        int counters[1] = {0};
        if (!kz::readDXF(doc, path, error, counters, 0, nullptr)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc.surfaces.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadFaces(benchmark::State& state) { readFile(state, facesFile()); }
void BM_ReadLines(benchmark::State& state) { readFile(state, linesFile()); }

// Resident bytes of this process now and at their highest ("VmRSS:" and "VmHWM:").
size_t residentBytes(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string k;
    while (f >> k) {
        if (k == key) {
            size_t kib = 0;
            f >> kib;
            return kib * 1024;
        }
        f.ignore(1 << 20, '\n');
    }
    return 0;
}

// The most memory a read holds beyond what the process held before it, over the file's size: the
// read runs in a child process whose heap has given its free pages back and whose highest
// resident size is started again just before, so earlier reads neither hide nor add growth.
double peakOverFile(const std::string& path) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5"; // the highest size starts again from now
        const size_t before = residentBytes("VmRSS:");
        {
            kz::Document doc;
            std::string error;
            int counters[1] = {0};
            kz::readDXF(doc, path, error, counters, 0, nullptr);
        }
        const double grew = double(residentBytes("VmHWM:") - before);
        const double ratio = grew / double(fs::file_size(fs::path(std::u8string(path.begin(), path.end()))));
        const bool sent = write(channel[1], &ratio, sizeof ratio) == ssize_t(sizeof ratio);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    double ratio = -1;
    if (child < 0 || read(channel[0], &ratio, sizeof ratio) != ssize_t(sizeof ratio)) ratio = -1;
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return ratio;
}

// Peak memory of a read against the file's size (the faces are held as 0.53 x the file or less).
void BM_ReadFacesPeakMemory(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) ratio = peakOverFile(facesFile());
    if (ratio < 0) state.SkipWithError("the measuring child failed");
    state.counters["peak_over_file"] = ratio;
}
void BM_ReadLinesPeakMemory(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) ratio = peakOverFile(linesFile());
    if (ratio < 0) state.SkipWithError("the measuring child failed");
    state.counters["peak_over_file"] = ratio;
}

// The memory first: reads before them leave the heap's thresholds raised (large blocks then
// come from the heap, which gives less back), which would add to what is measured.
BENCHMARK(BM_ReadFacesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadLinesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
