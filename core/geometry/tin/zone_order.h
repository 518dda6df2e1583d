#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kz {

// The zones are the cells of a grid of `columns` x `rows`; an item works in the rectangle of
// columns first .. last and rows firstRow .. lastRow (within the grid), or in none when
// first > last or firstRow > lastRow.
struct ZoneSpan {
    int32_t first = 0, last = -1;
    int32_t firstRow = 0, lastRow = 0;
};

// Runs work(item, worker) for items 0 .. spans.size() - 1 on up to `threads` threads (the
// calling one is worker 0), so that two items sharing a zone always run one after the other
// in item order; items sharing none may run in any order or at once. Whatever the threads,
// the result is then that of running the items in order, provided each item touches only
// what lies in its zones. work returns false to stop: items not yet begun are skipped, and
// runInZoneOrder returns false. An exception from work stops the run too and is rethrown. While
// kz::passesLeftToHelpers() holds, the calling thread leaves every item to the others.
bool runInZoneOrder(const std::vector<ZoneSpan>& spans, int32_t columns, int32_t rows, unsigned threads,
                    const std::function<bool(size_t item, unsigned worker)>& work);

} // namespace kz
