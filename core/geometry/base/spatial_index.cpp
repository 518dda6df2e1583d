#include "core/geometry/base/spatial_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

constexpr double kMaxCells = 1500000;
constexpr int64_t kOversizeCells = 256;

// A cell count that does not fit a 32-bit signed integer (or is not a number) gives 1.
int32_t cellCount(double span, double cell) {
    double n = span / cell;
    if (!(n >= 0) || !(n < 2147483646.0)) return 1;
    return int32_t(n) + 1;
}

int32_t clampCell(double v, int32_t count) {
    if (!(v >= 0)) return 0;
    if (v >= double(count - 1)) return count - 1;
    return int32_t(v);
}

} // namespace

int32_t SpatialIndex::cellX(double x) const { return clampCell(std::floor((x - originX) / cell), columns); }

int32_t SpatialIndex::cellY(double y) const { return clampCell(std::floor((y - originY) / cell), rows); }

void SpatialIndex::build(std::vector<Box> items) {
    boxes = std::move(items);
    const size_t room = boxes.size() + appendRoom(boxes.size());
    if (boxes.capacity() < room) boxes.reserve(room);
    cellStart.clear();
    cellItems.clear();
    oversize.clear();
    moved.clear();
    extent = Box{};
    columns = rows = 0;
    built = true;
    marks.clear(); // made by the first query that needs them, with room for the appended
    stamp = 0;
    found.clear();

    // The items in a few runs side by side (each run counting into its own copy of the cells, so
    // at most as many runs as the items fill copies); a cell lists the items of the first run,
    // then those of the next, so ascending as one pass would.
    const int32_t count = int32_t(boxes.size());
    const size_t runs = std::clamp<size_t>(std::min<size_t>(rangeCount(boxes.size(), 262144), 8), 1, 8);
    auto runItems = [&](size_t run, int32_t& first, int32_t& last) {
        first = int32_t(size_t(count) * run / runs);
        last = int32_t(size_t(count) * (run + 1) / runs);
    };
    std::vector<Box> runAll(runs);
    std::vector<int64_t> runValid(runs, 0);
    splitRanges(runs, 1, [&](size_t fromRun, size_t toRun) {
        for (size_t run = fromRun; run < toRun; ++run) {
            int32_t first, last;
            runItems(run, first, last);
            for (int32_t i = first; i < last; ++i) {
                const Box& b = boxes[size_t(i)];
                if (!b.valid()) continue;
                runAll[run].add(b);
                ++runValid[run];
            }
        }
    });
    Box all;
    int64_t n = 0;
    for (size_t run = 0; run < runs; ++run) {
        if (runValid[run] > 0) all.add(runAll[run]);
        n += runValid[run];
    }
    if (n == 0) return;
    extent = all;

    double w = all.xmax - all.xmin, h = all.ymax - all.ymin;
    double area = std::max(std::max(w, 1e-6) * std::max(h, 1e-6), 1e-9);
    cell = std::max(1.5 * std::sqrt(area / double(n)), 1e-6);
    while ((w / cell + 1) * (h / cell + 1) > kMaxCells) cell *= 1.5;
    originX = all.xmin;
    originY = all.ymin;
    columns = cellCount(w, cell);
    rows = cellCount(h, cell);

    // Two passes over the boxes: count the items of each cell, then place them, so that the
    // grid is two flat arrays whatever the number of cells.
    const size_t cellTotal = size_t(columns) * size_t(rows);
    const size_t counted = std::clamp<size_t>(std::min(runs, boxes.size() / cellTotal), 1, runs);
    auto range = [&](const Box& b, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) {
        x0 = cellX(b.xmin);
        x1 = cellX(b.xmax);
        y0 = cellY(b.ymin);
        y1 = cellY(b.ymax);
        return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1);
    };
    // Per run of items, per cell: the count, then where the run's items of the cell go.
    std::vector<int32_t> place(counted * cellTotal, 0);
    // Each run of items side by side: inCell(place entry of the cell, item) for every cell of
    // each valid item, oversize(run, item) for an item over too many cells.
    auto eachRun = [&](const auto& inCell, const auto& oversized) {
        splitRanges(counted, 1, [&](size_t fromRun, size_t toRun) {
            for (size_t run = fromRun; run < toRun; ++run) {
                const int32_t first = int32_t(size_t(count) * run / counted);
                const int32_t last = int32_t(size_t(count) * (run + 1) / counted);
                int32_t* mine = place.data() + run * cellTotal;
                for (int32_t i = first; i < last; ++i) {
                    const Box& b = boxes[size_t(i)];
                    if (!b.valid()) continue;
                    int32_t x0, x1, y0, y1;
                    if (range(b, x0, x1, y0, y1) > kOversizeCells) {
                        oversized(run, i);
                        continue;
                    }
                    for (int32_t r = y0; r <= y1; ++r)
                        for (int32_t c = x0; c <= x1; ++c) inCell(mine[size_t(c) + size_t(r) * size_t(columns)], i);
                }
            }
        });
    };
    eachRun([](int32_t& inCell, int32_t) { ++inCell; }, [](size_t, int32_t) {});
    cellStart.assign(cellTotal + 1, 0);
    int32_t total = 0;
    for (size_t k = 0; k < cellTotal; ++k) {
        cellStart[k] = total;
        for (size_t run = 0; run < counted; ++run) {
            const int32_t inCell = place[run * cellTotal + k];
            place[run * cellTotal + k] = total;
            total += inCell;
        }
    }
    cellStart[cellTotal] = total;
    cellItems.resize(size_t(total));
    std::vector<std::vector<int32_t>> runOversize(counted);
    eachRun([&](int32_t& at, int32_t i) { cellItems[size_t(at++)] = i; },
            [&](size_t run, int32_t i) { runOversize[run].push_back(i); });
    for (const std::vector<int32_t>& list : runOversize) oversize.insert(oversize.end(), list.begin(), list.end());
}

bool SpatialIndex::update(int32_t i, const Box& b) {
    Box& held = boxes[size_t(i)];
    const Box old = held;
    held = b;
    const auto listedIn = [](const std::vector<int32_t>& items, int32_t k) {
        return std::binary_search(items.begin(), items.end(), k);
    };
    if (listedIn(moved, i) || listedIn(oversize, i)) return true; // tested by every query
    // A box inside the cells the item is listed in (those of its box at the build, or of a box
    // that held this one) needs no new place. A box that is not valid is never found.
    if (!b.valid()) return true;
    if (columns == 0) return false;
    if (old.valid() && b.xmin >= extent.xmin && b.xmax <= extent.xmax && b.ymin >= extent.ymin &&
        b.ymax <= extent.ymax && cellX(b.xmin) >= cellX(old.xmin) && cellX(b.xmax) <= cellX(old.xmax) &&
        cellY(b.ymin) >= cellY(old.ymin) && cellY(b.ymax) <= cellY(old.ymax))
        return true;
    moved.insert(std::lower_bound(moved.begin(), moved.end(), i), i);
    return movedFit();
}

bool SpatialIndex::movedFit() const { return moved.size() <= 256 + boxes.size() / 1024; }

bool SpatialIndex::append(const Box& b) {
    const int32_t i = int32_t(boxes.size());
    boxes.push_back(b);
    if (!b.valid()) return true;
    if (columns == 0) return false;
    moved.push_back(i); // the largest item: the list stays ascending
    return movedFit();
}

void SpatialIndex::truncate(size_t n) {
    if (n >= boxes.size()) return;
    boxes.resize(n);
    const auto past = [n](std::vector<int32_t>& items) {
        items.erase(std::lower_bound(items.begin(), items.end(), int32_t(n)), items.end());
    };
    past(moved);
    past(oversize);
}

void SpatialIndex::query(const Box& r, std::vector<int32_t>& out) {
    out.clear();
    if (columns == 0 || !r.valid()) return;
    // A rectangle wholly beside the grid finds no cell item; the clamped range would
    // otherwise visit the border cells for nothing.
    bool beside = r.xmax < originX || r.ymax < originY || r.xmin > originX + double(columns) * cell ||
        r.ymin > originY + double(rows) * cell;
    int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    if (!beside) {
        x0 = cellX(r.xmin);
        x1 = cellX(r.xmax);
        y0 = cellY(r.ymin);
        y1 = cellY(r.ymax);
    }
    size_t listed = 0;
    for (int32_t row = y0; row <= y1; ++row) {
        const size_t k = size_t(row) * size_t(columns);
        listed += size_t(cellStart[k + size_t(x1) + 1] - cellStart[k + size_t(x0)]);
    }
    // Many items met: a bit each, read back in order, instead of a stamp each and a sort (a close
    // view of ten million points meets hundreds of thousands, the strip a pan uncovers there tens
    // of thousands); the rows of cells side by side. Reading the bits back costs at most a word
    // for every item listed.
    if (listed >= 4096 && listed * 64 >= boxes.size()) {
        // Kept over a shortened or lengthened list: every bit is clear between queries.
        if (found.size() < (boxes.size() + 63) / 64) {
            found.reserve((boxes.capacity() + 63) / 64);
            found.resize((boxes.size() + 63) / 64, 0);
        }
        std::atomic<size_t> lowest{found.size()}, highest{0};
        auto visitRows = [&](size_t fromRow, size_t toRow) {
            size_t low = found.size(), high = 0;
            auto visit = [&](int32_t i) {
                if (size_t(i) >= boxes.size()) return; // left out since the build
                const Box& b = boxes[size_t(i)];
                if (!b.valid() || !b.intersects(r)) return;
                const size_t word = size_t(i) >> 6;
                std::atomic_ref<uint64_t>(found[word]).fetch_or(uint64_t{1} << (i & 63), std::memory_order_relaxed);
                low = std::min(low, word);
                high = std::max(high, word);
            };
            for (size_t row = fromRow; row < toRow; ++row) {
                const size_t k = (size_t(y0) + row) * size_t(columns);
                const int32_t from = cellStart[k + size_t(x0)], to = cellStart[k + size_t(x1) + 1];
                for (int32_t j = from; j < to; ++j) {
                    // The boxes lie in item order, the cells list them scattered: asked for ahead.
                    if (j + 16 < to && size_t(cellItems[size_t(j) + 16]) < boxes.size())
                        __builtin_prefetch(&boxes[size_t(cellItems[size_t(j) + 16])]);
                    visit(cellItems[size_t(j)]);
                }
            }
            if (fromRow == 0) {
                for (int32_t i : oversize) visit(i);
                for (int32_t i : moved) visit(i);
            }
            for (size_t seen = lowest.load(); low < seen && !lowest.compare_exchange_weak(seen, low);) {}
            for (size_t seen = highest.load(); high > seen && !highest.compare_exchange_weak(seen, high);) {}
        };
        const size_t rowCount = y1 >= y0 ? size_t(y1 - y0) + 1 : 0;
        if (rowCount == 0) visitRows(0, 0);
        else splitRanges(rowCount, std::max<size_t>(1, rowCount * 65536 / std::max<size_t>(listed, 1)), visitRows);
        try {
            for (size_t word = lowest.load(); word <= highest.load() && word < found.size(); ++word) {
                uint64_t v = found[word];
                found[word] = 0;
                while (v) {
                    out.push_back(int32_t(word * 64 + size_t(__builtin_ctzll(v))));
                    v &= v - 1;
                }
            }
        } catch (...) { // no memory for the answer: the bits are left clear for the next query
            std::fill(found.begin(), found.end(), uint64_t{0});
            throw;
        }
        return;
    }
    // No new mark equals a stamp; the marks of items left out or added stay below the next one.
    if (marks.size() < boxes.size()) {
        marks.reserve(boxes.capacity());
        marks.resize(boxes.size(), 0);
    }
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0u);
        stamp = 1;
    }
    auto visit = [&](int32_t i) {
        if (size_t(i) >= boxes.size()) return; // left out since the build
        uint32_t& m = marks[size_t(i)];
        if (m == stamp) return;
        m = stamp;
        const Box& b = boxes[size_t(i)];
        if (b.valid() && b.intersects(r)) out.push_back(i);
    };
    for (int32_t row = y0; row <= y1; ++row)
        for (int32_t c = x0; c <= x1; ++c) {
            size_t k = size_t(c) + size_t(row) * size_t(columns);
            for (int32_t j = cellStart[k]; j < cellStart[k + 1]; ++j) visit(cellItems[size_t(j)]);
        }
    for (int32_t i : oversize) visit(i);
    for (int32_t i : moved) visit(i);
    std::sort(out.begin(), out.end());
}

} // namespace kz
