#include "core/paint/line_run.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// A line sorted out for the band of rows it falls in.
struct BandLine {
    Vec2 a, b;
    uint32_t argb;
};

// False for a line no marker gives (a marker is at most 400 px): the image leaves it out.
bool drawableLine(Vec2 a, Vec2 b) {
    const double far = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return std::isfinite(a.x + a.y + b.x + b.y) && far <= 4096;
}

// Writes the pixels of a line of the image (width pixels a row) that lie in columns left..right - 1
// and rows top..bottom - 1 (whole numbers): those its centre line passes through, one a step
// along its longer direction.
void paintLine(uint32_t* pixels, int32_t width, const BandLine& l, double left, double top, double right,
               double bottom) {
    // The step fractions t / steps of short lines, divided once (the same values).
    constexpr int32_t kTabled = 32;
    static const std::vector<double> fractions = [] {
        std::vector<double> f(size_t(kTabled + 1) * size_t(kTabled + 1), 0.0);
        for (int32_t steps = 1; steps <= kTabled; ++steps)
            for (int32_t t = 0; t <= steps; ++t) f[size_t(steps) * size_t(kTabled + 1) + size_t(t)] = double(t) / steps;
        return f;
    }();
    // A line wholly beside the part writes nothing; any other lies within 4096 pixels of it
    // (drawableLine), where the steps' floors are taken as integers.
    if (std::max(l.a.x, l.b.x) < left || std::min(l.a.x, l.b.x) >= right || std::max(l.a.y, l.b.y) < top ||
        std::min(l.a.y, l.b.y) >= bottom)
        return;
    auto floorOf = [](double v) {
        const int64_t i = static_cast<int64_t>(v);
        return i - (v < static_cast<double>(i));
    };
    const int64_t x0 = static_cast<int64_t>(left), x1 = static_cast<int64_t>(right);
    const int64_t y0 = static_cast<int64_t>(top), y1 = static_cast<int64_t>(bottom);
    const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y, far = std::max(std::fabs(dx), std::fabs(dy));
    // A marker of whole pixels spans them give or take the rounding of where it lies: its steps
    // must not depend on that (a cross would change its shape as the view pans).
    const int32_t steps = int32_t(std::ceil(far - 1e-9));
    const double* tabled = steps <= kTabled ? &fractions[size_t(steps) * size_t(kTabled + 1)] : nullptr;
    for (int32_t t = 0; t <= steps; ++t) {
        const double f = tabled ? tabled[t] : double(t) / steps;
        const int64_t x = floorOf(l.a.x + f * dx), y = floorOf(l.a.y + f * dy);
        if (x < x0 || y < y0 || x >= x1 || y >= y1) continue;
        pixels[size_t(x) + size_t(y) * size_t(width)] = l.argb;
    }
}

// The lines of a run in order into the pixels x0..x1, y0..y1 of an image width pixels wide,
// writing no others. Side by side: blocks of lines are sorted out into bands of rows (each line,
// with its colour, under every band its steps may reach), then each band paints the lines of
// every block in order writing only its own rows, so every pixel ends as the last line over it
// left it, as on one thread.
void paintBands(const LineRun& run, uint32_t* pixels, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 > x1 || y0 > y1) return;
    constexpr int32_t kBandRows = 16;
    constexpr size_t kBlockLines = 32768;
    const size_t lines = run.colors.size();
    const size_t bands = size_t(y1 - y0 + kBandRows) / kBandRows;
    const size_t blocks = (lines + kBlockLines - 1) / kBlockLines;
    thread_local std::vector<std::vector<BandLine>> sorted;
    std::vector<std::vector<BandLine>>& lists = sorted; // the helper threads use this thread's
    if (lists.size() < blocks * bands) lists.resize(blocks * bands);
    splitRanges(blocks, 1, [&](size_t firstBlock, size_t lastBlock) {
        for (size_t block = firstBlock; block < lastBlock; ++block) {
            std::vector<BandLine>* mine = lists.data() + block * bands;
            for (size_t b = 0; b < bands; ++b) mine[b].clear();
            for (size_t k = block * kBlockLines, end = std::min(lines, k + kBlockLines); k < end; ++k) {
                const Vec2 a = run.ends[2 * k], b = run.ends[2 * k + 1];
                if (!drawableLine(a, b) || std::max(a.x, b.x) < x0 || std::min(a.x, b.x) >= x1 + 1.0) continue;
                // The rows the steps can reach, one more each way.
                const double lo = std::max(std::floor(std::min(a.y, b.y)) - 1, double(y0));
                const double hi = std::min(std::floor(std::max(a.y, b.y)) + 1, double(y1));
                if (lo > hi) continue;
                const BandLine line{a, b, imagePixelOf(run.colors[k])};
                for (size_t band = size_t(lo - y0) / kBandRows; band <= size_t(hi - y0) / kBandRows; ++band)
                    mine[band].push_back(line);
            }
        }
    });
    splitRanges(bands, 1, [&](size_t firstBand, size_t lastBand) {
        for (size_t band = firstBand; band < lastBand; ++band) {
            const double top = double(y0) + double(band * kBandRows), bottom = std::min(top + kBandRows, y1 + 1.0);
            for (size_t block = 0; block < blocks; ++block)
                for (const BandLine& l : lists[block * bands + band])
                    paintLine(pixels, width, l, double(x0), top, x1 + 1.0, bottom);
        }
    });
}

} // namespace

void LineRun::draw(Painter& p, bool asImage, double windowWidth, double windowHeight) {
    drawnAsImage = false;
    if (colors.empty()) return;
    const int32_t width = int32_t(std::ceil(std::clamp(windowWidth, 0.0, 1e5)));
    const int32_t height = int32_t(std::ceil(std::clamp(windowHeight, 0.0, 1e5)));
    drawnAsImage = asImage && imageWorth(colors.size(), width, height) && image(p, width, height);
    if (!drawnAsImage) {
        uint32_t pen = 0;
        for (size_t k = 0; k < colors.size(); ++k) {
            if (k == 0 || colors[k] != pen) p.setPen(pen = colors[k], 1.2, false);
            p.line(ends[2 * k].x, ends[2 * k].y, ends[2 * k + 1].x, ends[2 * k + 1].y);
        }
    }
    clear();
}

bool LineRun::image(Painter& p, int32_t width, int32_t height) const {
    thread_local std::vector<uint32_t> own;
    std::vector<uint32_t>& image = keep ? *keep : own;
    image.assign(size_t(width) * size_t(height), 0);
    paintBands(*this, image.data(), width, 0, 0, width - 1, height - 1);
    return p.image(image.data(), width, height, 0, 0, width, height);
}

void LineRun::paintPart(uint32_t* pixels, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    paintBands(*this, pixels, width, x0, y0, x1, y1);
}

} // namespace kz
