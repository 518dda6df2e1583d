// Opening a saved drawing of 10,000,000 COGO points and their surface (the file IMPPONTOS and
// SUPERFICIE make of a field file of that size, saved once) as the program opens it, then its
// first whole frame, contours included, into a painter that records nothing. The figure is the
// time after the file was read: what the open adds to the bare reading of the same file (timed
// alone in the same pass) plus the frame; the aim is 3 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/field_points.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/io/files/utf8_path.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "core/paint/null_painter.h"

namespace {

constexpr double kAimS = 3.0;

// Counts the polyline points it is handed: the contours and the border reach the painter.
class CountingPainter : public kz::NullPainter {
public:
    void polyline(const std::vector<kz::Vec2>& p, bool) override { points += p.size(); }
    size_t points = 0;
};

void type(kz::Editor& ed, const std::string& text) {
    ed.commandText = text;
    ed.enterLine();
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The drawing of `lines` imported points and their surface, saved once beside the field file.
std::string savedDrawing(int lines) {
    namespace fs = std::filesystem;
    const fs::path p = kzbench::benchFolder("open_drawing") / ("pontos_" + std::to_string(lines) + ".kzd");
    if (fs::exists(p)) return kzbench::utf8(p);
    kz::Editor ed;
    type(ed, "-IMPPONTOS");
    type(ed, kzbench::fieldPointFile(lines));
    type(ed, "PNEZD");
    type(ed, "SUPERFICIE");
    type(ed, "");
    type(ed, "");
    type(ed, "");
    std::string error;
    if (ed.doc.points.size() != size_t(lines) || ed.doc.surfaces.empty() ||
        !kz::saveKZD(ed.doc, kzbench::utf8(p), error))
        return {};
    return kzbench::utf8(p);
}

// Argument: points of the drawing.
void BM_OpenDrawingFirstFrame(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = savedDrawing(lines);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be made");
        return;
    }
    double readS = 0, openS = 0, frameS = 0;
    size_t points = 0, contours = 0;
    for (auto _ : state) {
        // The bare reading: the file's records into a drawing, no border, contours or frame.
        {
            const auto t0 = std::chrono::steady_clock::now();
            std::ifstream in;
            kz::Document d;
            std::string error;
            kz::KzdReadOptions options;
            options.rebuildSurfaces = false;
            if (!kz::openForReading(path, in) || !kz::readKZD(d, in, error, options)) state.SkipWithError("read");
            readS = since(t0);
        }
        kz::Editor ed;
        ed.windowWidth = 1600;
        ed.windowHeight = 900;
        auto t0 = std::chrono::steady_clock::now();
        if (!ed.openDrawing(path) || ed.doc.surfaces.empty()) state.SkipWithError("open");
        openS = since(t0);
        CountingPainter p;
        t0 = std::chrono::steady_clock::now();
        ed.paint(p);
        frameS = since(t0);
        points = p.points;
        contours = ed.doc.surfaces.empty() ? 0 : ed.doc.surfaces[0].contours.size();
        if (contours == 0) state.SkipWithError("no contours");
    }
    const double after = openS - readS + frameS;
    state.counters["read_s"] = readS;
    state.counters["open_s"] = openS;
    state.counters["frame_s"] = frameS;
    state.counters["after_read_s"] = after;
    state.counters["aim_s"] = kAimS;
    state.counters["after_over_aim"] = after / kAimS;
    state.counters["contours"] = double(contours);
    state.counters["painted_points"] = double(points);
}

} // namespace

BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
