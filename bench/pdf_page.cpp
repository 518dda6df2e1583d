// One A1 sheet plotted to PDF: 1,000,000 line segments and 10,000 texts, drawn through the PDF
// painter and written by the file writer. Target: under 1 s, memory in proportion to the output
// (the page content once, plus the writer's 1 MiB buffer).
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// At 96 pixels per inch the sheet comes to about 3178.6 x 2245.0 pixels.
constexpr double kMm = 96.0 / 25.4;
constexpr double kWidth = 841 * kMm, kHeight = 594 * kMm; // A1 landscape, device pixels

struct Scene {
    std::vector<double> xy; // x1 y1 x2 y2 per segment
    std::vector<std::string> labels;
};

// Built on the first call and kept, so the benchmark fetches it before its loop and the timing
// leaves out the making of the scene.
const Scene& scene() {
    static const Scene s = [] {
        Scene out;
        // A fixed seed: every run draws the same segments, so times and sizes can be compared.
        uint64_t state = 0x9E3779B97F4A7C15ull;
        auto next = [&] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The top 53 bits fill a double's mantissa exactly, giving a value from 0 up to but
            // not including 1.
            return double(state >> 11) / double(1ull << 53);
        };
        out.xy.resize(4'000'000);
        for (size_t i = 0; i < 1'000'000; ++i) {
            const double x = next() * kWidth, y = next() * kHeight;
            out.xy[i * 4] = x;
            out.xy[i * 4 + 1] = y;
            // Each end lies within 20 pixels of its start on either axis, so a segment near the
            // edge can leave the sheet.
            out.xy[i * 4 + 2] = x + (next() - 0.5) * 40;
            out.xy[i * 4 + 3] = y + (next() - 0.5) * 40;
        }
        const char* words[] = {"Cota 812,45", "Estaca 12+15,00", "Lote 37 - \xC3\x81rea 360,00 m\xC2\xB2",
                               "Confrontante: Jo\xC3\xA3o da Concei\xC3\xA7\xC3\xA3o", "PV-14"};
        for (int i = 0; i < 10'000; ++i) out.labels.push_back(words[i % 5]);
        return out;
    }();
    return s;
}

// The peak covers the whole process since it started, the scene's 32,000,000 bytes of coordinates
// included; 0 where /proc cannot be read.
size_t peakResidentKiB() {
    std::ifstream f("/proc/self/status");
    std::string key;
    while (f >> key) {
        if (key == "VmHWM:") {
            size_t kib = 0;
            f >> kib;
            return kib;
        }
        // Drops the rest of the line, so the next word read is again a key.
        f.ignore(1 << 20, '\n');
    }
    return 0;
}

void BM_PdfA1Page(benchmark::State& state) {
    const Scene& s = scene();
    const std::string path = (std::filesystem::temp_directory_path() / "kz_bench_pdf_page.pdf").string();
    size_t bytes = 0;
    for (auto _ : state) {
        kz::pdfw::PdfPainter p(kWidth, kHeight);
        p.setPen(0xFF202020u, 0.5, false);
        for (size_t i = 0; i < s.xy.size(); i += 4) p.line(s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3]);
        // Text i sits at the start of segment i, so there must be no more labels than segments.
        for (size_t i = 0; i < s.labels.size(); ++i)
            p.text(s.xy[i * 4], s.xy[i * 4 + 1], s.labels[i], 9, (i % 7) * 0.3, 0xFF000000u);
        std::vector<kz::pdfw::PdfPage> pages;
        pages.push_back(p.takePage());
        bytes = pages[0].content.size();
        if (!kz::pdfw::savePdf(path, pages)) state.SkipWithError("savePdf failed");
    }
    state.counters["content_MiB"] = double(bytes) / (1 << 20);
    // The size has to be read before the file is removed below.
    state.counters["file_MiB"] = double(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["peak_rss_MiB"] = double(peakResidentKiB()) / 1024;
    std::filesystem::remove(path);
}
BENCHMARK(BM_PdfA1Page)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
