// The Python bridge on a large drawing: desenho.json of a million entities and a 200,000-triangle
// surface built and written, and a thousand qb.cota calls on it in Python (the module's triangle
// grid built by the first; the counter gives the seconds Python spent in the calls).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/document/model/document.h"
#include "core/io/files/atomic_write.h"
#include "core/scripting/assistant/python_bridge.h"

namespace {

kz::Document bigDrawing(int64_t entities, int32_t side) {
    kz::Document doc;
    doc.entities.reserve(size_t(entities));
    for (int64_t i = 0; i < entities; ++i) {
        kz::Entity e;
        e.type = kz::EntLine;
        e.id = int32_t(i + 1);
        const double x = 500000.0 + double(i % 1000) * 3.0, y = 7400000.0 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        doc.entities.push_back(std::move(e));
    }
    kz::Surface s;
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c) s.vertices.push_back({double(c) * 5.0, double(r) * 5.0, double((r * c) % 17)});
    for (int32_t r = 0; r + 1 < side; ++r)
        for (int32_t c = 0; c + 1 < side; ++c) {
            const int32_t a = r * side + c;
            s.triangles.insert(s.triangles.end(), {a, a + 1, a + side + 1, a, a + side + 1, a + side});
        }
    doc.surfaces.push_back(std::move(s));
    return doc;
}

std::filesystem::path scratch() {
    const auto p = std::filesystem::temp_directory_path() / ("kz-bench-python-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

// 317 x 317 points: 2 x 316 x 316 = 199,712 triangles, just inside the snapshot's limit.
void BM_SnapshotWritten(benchmark::State& state) {
    const kz::Document doc = bigDrawing(state.range(0), 317);
    const auto folder = scratch();
    size_t bytes = 0;
    for (auto _ : state) {
        // As the bridge writes it: built in memory, then written plainly.
        const std::string json = kz::drawingSnapshotJson(doc);
        std::ofstream out(folder / "desenho.json", std::ios::binary);
        out.write(json.data(), std::streamsize(json.size()));
        out.close();
        if (out.fail()) state.SkipWithError("write failed");
        bytes = json.size();
    }
    state.counters["MiB"] = double(bytes) / 1048576.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SnapshotWritten)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_QbCotaThousandCalls(benchmark::State& state) {
    const kz::Document doc = bigDrawing(1000, 317);
    const auto folder = scratch();
    std::string error;
    kz::writeFileAtomically((folder / "qb.py").string(), kz::qbModuleText(), error);
    kz::writeFileAtomically((folder / "desenho.json").string(), kz::drawingSnapshotJson(doc), error);
    kz::writeFileAtomically((folder / "cota.py").string(),
                            "import time, qb\nt = time.perf_counter()\nn = 0\n"
                            "for i in range(1000):\n    if qb.cota((i * 7.31) % 1580, (i * 3.17) % 1580) is not None: n += 1\n"
                            "print(time.perf_counter() - t, n)\n",
                            error);
    double seconds = 0;
    for (auto _ : state) {
        const std::string command = "cd '" + folder.string() + "' && /usr/bin/python3 cota.py > out.txt";
        if (std::system(command.c_str()) != 0) state.SkipWithError("python3 failed");
        std::ifstream in(folder / "out.txt");
        in >> seconds;
    }
    state.counters["python_s"] = seconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_QbCotaThousandCalls)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
