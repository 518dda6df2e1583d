#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kz {

// The zones an item works in: first .. last (within 0 .. zones - 1), or none when first > last.
struct ZoneSpan {
    int32_t first = 0, last = -1;
};

// Runs work(item, worker) for items 0 .. spans.size() - 1 on up to `threads` threads (the
// calling one is worker 0), so that two items sharing a zone always run one after the other
// in item order; items sharing none may run in any order or at once. Whatever the threads,
// the result is then that of running the items in order, provided each item touches only
// what lies in its zones. work returns false to stop: items not yet begun are skipped, and
// runInZoneOrder returns false. An exception from work stops the run too and is rethrown.
bool runInZoneOrder(const std::vector<ZoneSpan>& spans, int32_t zones, unsigned threads,
                    const std::function<bool(size_t item, unsigned worker)>& work);

} // namespace kz
