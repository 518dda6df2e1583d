#include "core/paint/recording_diff.h"

#include <algorithm>

#include "core/geometry/base/fnv_hash.h"
#include "core/paint/recorded_extents.h"

namespace kz {

void drawnCalls(const std::vector<RecPainter::Op>& ops, const std::vector<Box>& boxes, size_t from, size_t to,
                DrawnCalls& out) {
    out.stamps.clear();
    out.boxes.clear();
    to = std::min({to, ops.size(), boxes.size()});
    // The state each call is drawn in, as a running stamp of the calls that set it.
    uint64_t pen = 0, bold = 0, clip = 0, smooth = 0;
    for (size_t i = from; i < to; ++i) {
        const RecPainter::Op& op = ops[i];
        FnvWords h;
        switch (op.kind) {
        case RecPainter::kSetPen:
            mixRecordedOp(h, op);
            pen = h.value;
            continue;
        case RecPainter::kSetBold: bold = op.flag; continue;
        case RecPainter::kPushClip:
            mixRecordedOp(h, op);
            clip = h.value;
            continue;
        case RecPainter::kPopClip: clip = 0; continue;
        case RecPainter::kSetAntialias: smooth = op.flag ? 1 : 2; continue;
        default: break;
        }
        if (!RecPainter::drawsPixels(op.kind) || !boxes[i].valid()) continue;
        mixRecordedOp(h, op);
        h.u64(pen);
        h.u64(bold);
        h.u64(clip);
        h.u64(smooth);
        out.stamps.push_back(h.value);
        out.boxes.push_back(boxes[i]);
    }
}

namespace {

// The length of the common head and where the common tail starts in each list.
void commonEnds(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b, size_t& head, size_t& tailA,
                size_t& tailB) {
    head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    tailA = a.size();
    tailB = b.size();
    while (tailA > head && tailB > head && a[tailA - 1] == b[tailB - 1]) {
        --tailA;
        --tailB;
    }
}

} // namespace

void changedSpan(const DrawnCalls& before, const DrawnCalls& after, std::vector<Box>& out) {
    size_t head = 0, tailA = 0, tailB = 0;
    commonEnds(before.stamps, after.stamps, head, tailA, tailB);
    for (size_t i = head; i < tailA && i < before.boxes.size(); ++i) out.push_back(before.boxes[i]);
    for (size_t i = head; i < tailB && i < after.boxes.size(); ++i) out.push_back(after.boxes[i]);
}

bool changedCalls(const DrawnCalls& before, const DrawnCalls& after, size_t maxEdits, std::vector<Box>& out) {
    const std::vector<uint64_t>& a = before.stamps;
    const std::vector<uint64_t>& b = after.stamps;
    // Common head and tail first: most changes sit in one place.
    size_t head = 0, tailA = 0, tailB = 0;
    commonEnds(a, b, head, tailA, tailB);
    const long n = long(tailA - head), m = long(tailB - head);
    if (n == 0 && m == 0) return true;
    const long limit = long(std::min(maxEdits, size_t(n + m)));
    // Shortest edit of the middle (Myers): v[k] is the furthest x on diagonal k = x - y.
    const long offset = limit + 1;
    std::vector<long> v(size_t(2 * limit + 3), 0);
    std::vector<std::vector<long>> trace;
    long found = -1;
    for (long d = 0; d <= limit && found < 0; ++d) {
        trace.push_back(v);
        for (long k = -d; k <= d; k += 2) {
            long x;
            if (k == -d || (k != d && v[size_t(k - 1 + offset)] < v[size_t(k + 1 + offset)]))
                x = v[size_t(k + 1 + offset)];
            else x = v[size_t(k - 1 + offset)] + 1;
            long y = x - k;
            while (x < n && y < m && a[head + size_t(x)] == b[head + size_t(y)]) {
                ++x;
                ++y;
            }
            v[size_t(k + offset)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    // Back from the end: each step of the trace is one call gone (x moved) or added (y moved).
    long x = n, y = m;
    for (long d = found; d > 0; --d) {
        const std::vector<long>& pv = trace[size_t(d)];
        const long k = x - y;
        long prevK;
        if (k == -d || (k != d && pv[size_t(k - 1 + offset)] < pv[size_t(k + 1 + offset)])) prevK = k + 1;
        else prevK = k - 1;
        const long prevX = pv[size_t(prevK + offset)], prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
        }
        if (prevK == k + 1) out.push_back(after.boxes[head + size_t(prevY)]); // added
        else out.push_back(before.boxes[head + size_t(prevX)]);               // gone
        x = prevX;
        y = prevY;
    }
    return true;
}

} // namespace kz
