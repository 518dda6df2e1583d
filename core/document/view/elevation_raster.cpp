#include "core/document/view/elevation_raster.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

#include "core/document/view/elevation_ramp.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Edge function of a -> b, positive left of the edge on a y-down raster for a triangle of
// positive area. It is always taken from the same endpoint order, so the two triangles of a
// shared edge see exactly opposite values; the row's share is worked out once per row.
struct Edge {
    double ux = 0, uy = 0, dx = 0, dy = 0;
    bool flip = false;
    double bias = 0; // edges running up the raster or along +x keep the centres lying on them

    Edge(Vec2 a, Vec2 b) {
        flip = b.y < a.y || (b.y == a.y && b.x < a.x);
        const Vec2 u = flip ? b : a, v = flip ? a : b;
        ux = u.x;
        uy = u.y;
        dx = v.x - u.x;
        dy = v.y - u.y;
        bias = (b.y < a.y || (b.y == a.y && b.x > a.x)) ? 1e-6 : -1e-6;
    }
    double rowPart(double y) const { return dx * (y - uy); }
    double at(double row, double x) const {
        const double e = row - dy * (x - ux);
        return flip ? -e : e;
    }
};

uint32_t argb(uint32_t rgba, double shade, uint32_t alpha) {
    auto ch = [shade](uint32_t c) { return static_cast<uint32_t>(std::min(255, static_cast<int>(c * shade))); };
    return alpha << 24 | ch(rgba & 0xff) << 16 | ch(rgba >> 8 & 0xff) << 8 | ch(rgba >> 16 & 0xff);
}

// What the three inputs of one call hold in common, and the positions' coordinates of the
// raster's corner (whole numbers).
struct Inputs {
    const Vec2* pos;
    const float* par;
    const float* sh;
    const int32_t* tri;
    size_t vertices, triangles;
    double ox, oy;
};

// The pixels a call paints: columns x0..x1, rows y0..y1.
struct Window {
    int32_t x0, y0, x1, y1;
};

// One triangle's vertices ordered for a positive area; false when it has a bad index or no area.
bool orderedCorners(const Inputs& in, size_t t, int32_t idx[3], Vec2 p[3], double& area2) {
    for (int k = 0; k < 3; ++k) {
        idx[k] = in.tri[3 * t + static_cast<size_t>(k)];
        if (idx[k] < 0 || static_cast<size_t>(idx[k]) >= in.vertices) return false;
        p[k] = in.pos[static_cast<size_t>(idx[k])];
    }
    // Positive area means clockwise on screen (y down): the interior is left of every edge.
    area2 = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (!(std::fabs(area2) >= 1e-12)) return false;
    if (area2 < 0) {
        std::swap(idx[1], idx[2]);
        std::swap(p[1], p[2]);
        area2 = -area2;
    }
    return true;
}

// Rows whose pixel centres lie within the triangle's box (a centre outside the box is never
// inside the triangle); empty when there are none. Limits are applied before the conversion to
// integers, so far-off or huge coordinates stay well defined.
bool rowsOf(const Inputs& in, size_t t, const Window& win, TriangleRows& out) {
    const int32_t* idx = in.tri + 3 * t;
    for (int k = 0; k < 3; ++k)
        if (idx[k] < 0 || static_cast<size_t>(idx[k]) >= in.vertices) return false;
    const Vec2 a = in.pos[idx[0]], b = in.pos[idx[1]], c = in.pos[idx[2]];
    const double ymin = std::min({a.y, b.y, c.y}), ymax = std::max({a.y, b.y, c.y});
    const double xmin = std::min({a.x, b.x, c.x}), xmax = std::max({a.x, b.x, c.x});
    // The window's sides in the positions' coordinates (whole numbers, exact).
    const double left = win.x0 + in.ox, right = win.x1 + in.ox, top = win.y0 + in.oy, bottom = win.y1 + in.oy;
    if (!(ymax >= top && xmax >= left && ymin <= bottom + 1.0 && xmin <= right + 1.0)) return false;
    out.firstColumn = static_cast<int32_t>(std::ceil(std::max(xmin - 0.5, left)) - in.ox);
    out.lastColumn = static_cast<int32_t>(std::floor(std::min(xmax - 0.5, right)) - in.ox);
    if (out.firstColumn > out.lastColumn) return false;
    out.triangle = static_cast<int32_t>(t);
    out.first = static_cast<int32_t>(std::ceil(std::max(ymin - 0.5, top)) - in.oy);
    out.last = static_cast<int32_t>(std::floor(std::min(ymax - 0.5, bottom)) - in.oy);
    return out.first <= out.last;
}

// Paints rows from..to (inclusive) of triangle t.
void paintTriangle(const ElevationRaster& r, const Inputs& in, size_t t, int32_t from, int32_t to, const Window& win,
                   uint32_t alpha, uint32_t* pixels) {
    int32_t idx[3];
    Vec2 p[3];
    double area2 = 0;
    if (!orderedCorners(in, t, idx, p, area2)) return;
    const double xmin = std::min({p[0].x, p[1].x, p[2].x}), xmax = std::max({p[0].x, p[1].x, p[2].x});
    const int first = static_cast<int>(std::ceil(std::max(xmin - 0.5, win.x0 + in.ox)) - in.ox);
    const int last = static_cast<int>(std::floor(std::min(xmax - 0.5, win.x1 + in.ox)) - in.ox);
    // e0 weighs p0: the edge opposite it is p1 -> p2.
    const Edge e0(p[1], p[2]), e1(p[2], p[0]), e2(p[0], p[1]);
    bool ready = false, flat = false;
    uint32_t flatColour = 0;
    double q[3] = {0, 0, 0}, s[3] = {0, 0, 0};
    const double inverseArea = 1 / area2;
    for (int32_t row = from; row <= to; ++row) {
        uint32_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(r.width);
        const double cy = (row + in.oy) + 0.5;
        const double r0 = e0.rowPart(cy), r1 = e1.rowPart(cy), r2 = e2.rowPart(cy);
        for (int col = first; col <= last; ++col) {
            const double cx = (col + in.ox) + 0.5;
            const double w0 = e0.at(r0, cx), w1 = e1.at(r1, cx), w2 = e2.at(r2, cx);
            if (!(w0 + e0.bias > 0 && w1 + e1.bias > 0 && w2 + e2.bias > 0)) continue;
            if (!ready) {
                for (int k = 0; k < 3; ++k) {
                    q[k] = in.par[idx[k]];
                    s[k] = in.sh[idx[k]];
                }
                // Nearly uniform and tiny triangles take one colour; tiny is judged on the
                // triangle's whole box, wherever the raster's sides cut it, so neither the tiling
                // nor the raster's place changes a pixel.
                const double ymin = std::min({p[0].y, p[1].y, p[2].y}), ymax = std::max({p[0].y, p[1].y, p[2].y});
                const double cols = std::ceil(xmax) - std::floor(xmin), rows = std::ceil(ymax) - std::floor(ymin);
                flat = (std::fabs(q[0] - q[1]) + std::fabs(q[0] - q[2]) < 1e-4 &&
                        std::fabs(s[0] - s[1]) + std::fabs(s[0] - s[2]) < 0.001) ||
                    cols * rows <= 5;
                if (flat)
                    flatColour =
                        argb(rampColor(r.scheme, r.bands, (q[0] + q[1] + q[2]) / 3), (s[0] + s[1] + s[2]) / 3, alpha);
                ready = true;
            }
            if (flat) {
                line[col] = flatColour;
                continue;
            }
            const double a = w0 * inverseArea, b = w1 * inverseArea, g = w2 * inverseArea;
            line[col] = argb(rampColor(r.scheme, r.bands, a * q[0] + b * q[1] + g * q[2]),
                             a * s[0] + b * s[1] + g * s[2], alpha);
        }
    }
}

} // namespace

void rasterizeElevation(const ElevationRaster& r, std::vector<uint32_t>& pixels, ElevationRasterWork& work) {
    const size_t w = static_cast<size_t>(std::max(r.width, 0)), h = static_cast<size_t>(std::max(r.height, 0));
    const bool windowed = r.x0 <= r.x1;
    if (windowed && pixels.size() != w * h) return;
    if (!windowed) sizeBuffer(pixels, w * h);
    const Window win = windowed ? Window{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, r.width - 1),
                                         std::min(r.y1, r.height - 1)}
                                : Window{0, 0, r.width - 1, r.height - 1};
    if (win.x0 > win.x1 || win.y0 > win.y1) return;
    uint32_t* out = pixels.data();
    auto clearRows = [&](size_t row0, size_t row1) {
        for (size_t row = row0; row < row1; ++row)
            std::fill(out + row * w + size_t(win.x0), out + row * w + size_t(win.x1) + 1, 0u);
    };
    // Triangle numbers are kept as int32, as the surfaces hold their indices.
    if (w == 0 || h == 0 || !r.positions || !r.parameters || !r.shades || !r.triangles ||
        r.triangles->size() / 3 > static_cast<size_t>(INT32_MAX)) {
        clearRows(size_t(win.y0), size_t(win.y1) + 1);
        work.blocks.clear();
        return;
    }
    const Inputs in{r.positions->data(),
                    r.parameters->data(),
                    r.shades->data(),
                    r.triangles->data(),
                    std::min({r.positions->size(), r.parameters->size(), r.shades->size()}),
                    r.triangles->size() / 3,
                    r.offsetX,
                    r.offsetY};
    const uint32_t alpha = std::min(r.alpha, 255u);
    // The k-th triangle looked at: all in order, or those of the list given.
    const int32_t* only = r.only ? r.only->data() : nullptr;
    const size_t looked = r.only ? r.only->size() : in.triangles;

    // Tiles go to the threads in turn, so a surface covering part of the view still keeps them
    // all busy. The triangles are sorted out block by block into one list per thread, in
    // triangle order; a list keeps its memory for the next call unless it holds far more than
    // it needs now.
    const size_t rows = size_t(win.y1 - win.y0) + 1, cols = size_t(win.x1 - win.x0) + 1;
    const int32_t tileFirst = win.y0 / kElevationTileRows, tileLast = win.y1 / kElevationTileRows;
    const int32_t rowTiles = tileLast - tileFirst + 1;
    const bool large = rows * cols + looked >= (size_t{1} << 17);
    // Parts of at least 64 columns, so many that every thread has a tile.
    const int32_t parts = large && size_t(rowTiles) < workThreads()
        ? static_cast<int32_t>(std::clamp<size_t>(workThreads() / size_t(rowTiles), 1, std::max<size_t>(cols / 64, 1)))
        : 1;
    const int32_t tiles = rowTiles * parts;
    const size_t slots = large ? std::min<size_t>(workThreads(), static_cast<size_t>(tiles)) : 1;
    const size_t blockCount = (looked + kElevationBlockTriangles - 1) / kElevationBlockTriangles;
    // Tile (row tile, part) is number rowTile * parts + part; the columns of a part.
    auto slotOf = [&](int32_t rowTile, int32_t part) {
        return static_cast<size_t>((rowTile - tileFirst) * parts + part) % slots;
    };
    auto partStart = [&](int32_t part) { return win.x0 + static_cast<int32_t>(cols * size_t(part) / size_t(parts)); };
    auto partOf = [&](int32_t column) {
        int32_t part = static_cast<int32_t>(size_t(column - win.x0) * size_t(parts) / cols);
        while (part + 1 < parts && partStart(part + 1) <= column) ++part;
        while (part > 0 && partStart(part) > column) --part;
        return part;
    };
    auto cancelled = [&r] { return r.cancel && r.cancel->load(std::memory_order_relaxed); };
    sizeBuffer(work.blocks, blockCount * slots);
    splitRanges(blockCount, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            std::vector<TriangleRows>* lists = work.blocks.data() + b * slots;
            for (size_t k = 0; k < slots; ++k) lists[k].clear();
            giveWayToFrames();
            if (cancelled()) continue;
            const size_t end = std::min(looked, (b + 1) * kElevationBlockTriangles);
            TriangleRows c;
            // The corners of a large surface lie scattered over its vertices: those of triangles
            // a little ahead are asked of the memory while this one is looked at, their indices
            // further ahead.
            constexpr size_t kAhead = 8;
            auto triangleAt = [&](size_t i) { return only ? static_cast<size_t>(only[i]) : i; };
            for (size_t i = b * kElevationBlockTriangles; i < end; ++i) {
                if (i + 2 * kAhead < end && triangleAt(i + 2 * kAhead) < in.triangles)
                    __builtin_prefetch(in.tri + 3 * triangleAt(i + 2 * kAhead));
                if (i + kAhead < end) {
                    const size_t ahead = triangleAt(i + kAhead);
                    if (ahead < in.triangles)
                        for (size_t k = 0; k < 3; ++k) {
                            const size_t v = static_cast<size_t>(in.tri[3 * ahead + k]);
                            if (v < in.vertices) __builtin_prefetch(in.pos + v);
                        }
                }
                const size_t t = triangleAt(i);
                if (t >= in.triangles || !rowsOf(in, t, win, c)) continue;
                const int32_t t0 = c.first / kElevationTileRows, t1 = c.last / kElevationTileRows;
                const int32_t k0 = parts == 1 ? 0 : partOf(c.firstColumn), k1 = parts == 1 ? 0 : partOf(c.lastColumn);
                if (slots == 1 || (t0 == t1 && k0 == k1)) {
                    lists[slotOf(t0, k0)].push_back(c);
                    continue;
                }
                // A triangle over several tiles goes once to each thread that owns one of them.
                int32_t given = 0;
                for (int32_t tile = t0; tile <= t1 && size_t(given) < slots; ++tile)
                    for (int32_t part = k0; part <= k1 && size_t(given) < slots; ++part) {
                        std::vector<TriangleRows>& list = lists[slotOf(tile, part)];
                        if (!list.empty() && list.back().triangle == c.triangle) continue;
                        list.push_back(c);
                        ++given;
                    }
            }
            for (size_t k = 0; k < slots; ++k)
                if (lists[k].capacity() > lists[k].size() + lists[k].size() / 4 + 1024) lists[k].shrink_to_fit();
        }
    });

    splitRanges(slots, 1, [&](size_t firstSlot, size_t lastSlot) {
        for (size_t slot = firstSlot; slot < lastSlot; ++slot) {
            for (int32_t tile = tileFirst; tile <= tileLast; ++tile)
                for (int32_t part = 0; part < parts; ++part) {
                    if (slotOf(tile, part) != slot) continue;
                    const size_t row0 = std::max<size_t>(size_t(tile) * kElevationTileRows, size_t(win.y0));
                    const size_t row1 = std::min<size_t>(size_t(tile + 1) * kElevationTileRows, size_t(win.y1) + 1);
                    const size_t col1 = part + 1 < parts ? size_t(partStart(part + 1)) : size_t(win.x1) + 1;
                    for (size_t row = row0; row < row1; ++row)
                        std::fill(out + row * w + size_t(partStart(part)), out + row * w + col1, 0u);
                }
            for (size_t b = 0; b < blockCount; ++b) {
                giveWayToFrames();
                if (cancelled()) return;
                const std::vector<TriangleRows>& list = work.blocks[b * slots + slot];
                for (size_t j = 0; j < list.size(); ++j) {
                    // As in the sorting: the corners of triangles a little ahead, and what the
                    // pixels read of them, are asked for while this one is painted.
                    if (j + 16 < list.size()) __builtin_prefetch(in.tri + 3 * size_t(list[j + 16].triangle));
                    if (j + 8 < list.size())
                        for (size_t k = 0; k < 3; ++k) {
                            const size_t v = static_cast<size_t>(in.tri[3 * size_t(list[j + 8].triangle) + k]);
                            if (v >= in.vertices) continue;
                            __builtin_prefetch(in.pos + v);
                            __builtin_prefetch(in.par + v);
                            __builtin_prefetch(in.sh + v);
                        }
                    const TriangleRows& tr = list[j];
                    const int32_t k0 = parts == 1 ? 0 : partOf(tr.firstColumn), k1 = parts == 1 ? 0 : partOf(tr.lastColumn);
                    for (int32_t tile = tr.first / kElevationTileRows; tile <= tr.last / kElevationTileRows; ++tile)
                        for (int32_t part = k0; part <= k1; ++part) {
                            if (slotOf(tile, part) != slot) continue;
                            const int32_t from = std::max(tr.first, tile * kElevationTileRows);
                            const int32_t to = std::min(tr.last, tile * kElevationTileRows + kElevationTileRows - 1);
                            const Window cut{partStart(part), win.y0,
                                             part + 1 < parts ? partStart(part + 1) - 1 : win.x1, win.y1};
                            paintTriangle(r, in, static_cast<size_t>(tr.triangle), from, to, cut, alpha, out);
                        }
                }
            }
        }
    });
}

size_t ElevationRasterWork::heldBytes() const {
    size_t bytes = blocks.capacity() * sizeof(std::vector<TriangleRows>);
    for (const std::vector<TriangleRows>& b : blocks) bytes += b.capacity() * sizeof(TriangleRows);
    return bytes;
}

void rasterizeElevation(const ElevationRaster& raster, std::vector<uint32_t>& pixels) {
    ElevationRasterWork work;
    rasterizeElevation(raster, pixels, work);
}

} // namespace kz
